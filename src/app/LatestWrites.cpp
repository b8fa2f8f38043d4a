/*
 * Keeps writes to one subject from overlapping: a write goes at once when the subject is free,
 * otherwise it waits in the session's writes until the open exchanges end.
 */
#include "app/LatestWrites.h"

#include "session/BaseUser.h"

namespace
{

void sendWaitingWhenFree(const QString& subject)
{
    // Looked up afresh after each end, since another exchange may have opened meanwhile.
    const WriteExchanges open = WriteExchanges::openTo(subject);
    if (open.isOpen()) {
        open.whenEnded(nullptr, [subject] { sendWaitingWhenFree(subject); });
        return;
    }
    if (const std::function<void()> send =
            BaseUser::shareInstance().writes().takeWaiting(subject)) {
        send();
    }
}

} // namespace

void LatestWrites::send(const QString& subject, SendNow sendNow, WriteExchanges::Options options)
{
    options.subject = subject;
    auto go = [sendNow = std::move(sendNow), options] {
        // sendNow receives this holder before it is filled; the exchanges are assigned when
        // WriteExchanges::send returns.
        auto sent = std::make_shared<WriteExchanges>();
        *sent = WriteExchanges::send([&] { sendNow(sent); }, options);
    };
    SessionWrites& writes = BaseUser::shareInstance().writes();
    // Read before wait() changes it. With A open, B waits and starts the watch; C finds one
    // waiting and starts no second watch.
    const bool armed = writes.isWaiting(subject);
    if (subject.isEmpty() || (!armed && !WriteExchanges::openTo(subject).isOpen())) {
        go();
        return;
    }
    writes.wait(subject, std::move(go));
    if (!armed) {
        sendWaitingWhenFree(subject);
    }
}

bool LatestWrites::isBusy(const QString& subject)
{
    return BaseUser::shareInstance().writes().isWaiting(subject) ||
           WriteExchanges::openTo(subject).isOpen();
}
