#include "app/home/TerminalLookup.h"

#include "app/home/ParentHomeRequests.h"
#include "session/BaseUser.h"

void TerminalLookup::start(std::function<void(bool hasTerminals)> answer)
{
    if (isWaiting()) {
        return;
    }
    const int ticket = nextTicket();
    ParentHomeRequests::requestTerminals(
        owner(), BaseUser::shareInstance().userIdentity(),
        replyFor<Result<bool>>(ticket, [answer = std::move(answer)](const Result<bool>& listed) {
            // Only an answer that lists no terminal counts as none.
            answer(listed.value.value_or(true));
        }));
    show(QString());
}
