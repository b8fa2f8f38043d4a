#include "app/home/TerminalLookup.h"

#include "app/home/ParentHomeRequests.h"
#include "session/BaseUser.h"

void TerminalLookup::start(std::function<void(bool hasTerminals)> answer)
{
    if (isWaiting()) {
        return;
    }
    const int serial = ++m_serial;
    ParentHomeRequests::requestTerminals(
        m_owner, BaseUser::shareInstance().userIdentity(),
        [this, serial, answer = std::move(answer)](const Result<bool>& listed) {
            if (serial != m_serial) {
                return; // left meanwhile
            }
            // A wait whose overlay went with its screen (covered, popped) was left too.
            const bool shown = ProgressOverlay::isShown(m_wait);
            end();
            if (shown) {
                // Only an answer that lists no terminal counts as none.
                answer(listed.value.value_or(true));
            }
        });
    m_wait = ProgressOverlay::start(QString());
    if (waitingChanged) {
        waitingChanged(true);
    }
}

void TerminalLookup::leave()
{
    if (!isWaiting()) {
        return;
    }
    ++m_serial;
    end();
}

void TerminalLookup::end()
{
    const bool was = isWaiting();
    ProgressOverlay::stop(m_wait);
    m_wait = 0;
    if (was && waitingChanged) {
        waitingChanged(false);
    }
}
