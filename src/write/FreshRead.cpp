/*
 * Sends a read and judges its answer by the writes made to the same subject meanwhile. Each asking
 * notes the journal's listing count and whether a write is open, and only then calls the sender
 * with an Answer whose copies share those notes. The repeat is queued by take(), so an answer that
 * is never taken leads to no further asking.
 */
#include "write/FreshRead.h"

#include "write/PressJournal.h"
#include "write/WriteExchanges.h"

struct FreshRead::Answer::Asking {
    QPointer<QObject> context;
    bool hasContext = false;
    QString subject;
    std::shared_ptr<Send> send;
    // Listings are numbered upwards: with 7 noted here, a write to the subject listed as 8 makes
    // the answer stale.
    quint64 listedAtAsk = 0;
    bool openAtAsk = false;
    bool taken = false;
    bool again = false;
    bool showsNothing = false;
};

namespace
{
// A null QPointer alone can't tell a destroyed context from one never given; a read without a
// context is still repeated.
bool contextGone(const QPointer<QObject>& context, bool hasContext)
{
    return hasContext && !context;
}
} // namespace

void FreshRead::ask(QObject* context, const QString& subject, Send send, bool showsNothing)
{
    if (!send) {
        return;
    }
    askAgain(context, subject, std::make_shared<Send>(std::move(send)), false, showsNothing);
}

void FreshRead::askAgain(QObject* context, const QString& subject, std::shared_ptr<Send> send,
                         bool again, bool showsNothing)
{
    Answer answer;
    answer.m_asking = std::make_shared<Answer::Asking>();
    Answer::Asking& asking = *answer.m_asking;
    asking.context = context;
    asking.hasContext = context != nullptr;
    asking.subject = subject;
    asking.send = std::move(send);
    asking.listedAtAsk = PressJournal::shared().listedCount();
    asking.openAtAsk = writesOpen(subject);
    asking.again = again;
    asking.showsNothing = showsNothing;
    (*asking.send)(answer);
}

bool FreshRead::writesOpen(const QString& subject)
{
    return !subject.isEmpty() && WriteExchanges::openUnder(subject).isOpen();
}

bool FreshRead::Answer::isAgain() const
{
    return m_asking && m_asking->again;
}

bool FreshRead::Answer::take() const
{
    // The flag is shared by all copies, so a second take() returns false and queues no second
    // repeat.
    if (!m_asking || m_asking->taken) {
        return false;
    }
    Asking& asking = *m_asking;
    asking.taken = true;
    if (asking.subject.isEmpty()) {
        return true;
    }
    const bool listedSince =
        PressJournal::shared().lastListedUnder(asking.subject) > asking.listedAtAsk;
    if (!asking.openAtAsk && !listedSince) {
        return true;
    }
    // Asked again once every write to the thing has ended, and then judged as any asking.
    const QPointer<QObject> context = asking.context;
    const bool hasContext = asking.hasContext;
    const QString subject = asking.subject;
    const std::shared_ptr<Send> send = asking.send;
    WriteExchanges::openUnder(subject).whenEnded(
        context.data(), [context, hasContext, subject, send] {
            if (contextGone(context, hasContext)) {
                return;
            }
            // The repeat passes false for showsNothing: if another write overtakes it, its answer
            // is withheld and the read goes out again.
            FreshRead::askAgain(context.data(), subject, send, true, false);
        });
    return asking.showsNothing;
}
