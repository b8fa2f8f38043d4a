#pragma once
// A read of what writes change (a terminal's lists, an activity's likes) while a write to the
// same thing may still land: a service runs requests side by side, so a read asked while a
// write to the thing was open, or before one that went after it, may be answered with the state
// before that write. Such an answer is shown all the same (a page never waits on a write), and
// the read is asked again once the writes to that thing have ended, so that the page then shows
// what the service holds. Main thread.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class FreshRead
{
public:
    // Hands the answer of one asking to the screen: take() says whether to show it.
    class Answer
    {
    public:
        // True when the answer is to be shown: the first time it is asked. Where a write to the
        // subject (or a thing under it) was open when it was asked, or listed since, the read is
        // asked again once those writes have ended (while its context lives).
        bool take() const;
        // This answer is that of a read asked again after writes ended: a page that the user has
        // changed since it was filled keeps the change.
        bool isAgain() const;

    private:
        friend class FreshRead;
        struct Asking;
        std::shared_ptr<Asking> m_asking;
    };
    using Send = std::function<void(Answer answer)>;

    FreshRead() = delete;

    // Sends the read (send runs now, and again for each asking again); subject names what
    // it reads, as the writes to it name it (WriteSubject), or a thing above them.
    static void ask(QObject* context, const QString& subject, Send send);
    // Whether a read of subject asked now would be answered with writes still open.
    static bool writesOpen(const QString& subject);

private:
    static void askAgain(QObject* context, const QString& subject, std::shared_ptr<Send> send,
                         bool again);
};
