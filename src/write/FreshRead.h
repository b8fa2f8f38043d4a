#pragma once
// A read of what writes change (a terminal's lists, an activity's likes) while a write to the
// same thing may still land: a service runs requests side by side, so a read asked while a
// write to the thing was open, or before one that went after it, may be answered with the state
// before that write, and shown over what the user pressed. Such an answer is not shown over what
// the page shows already, and the read is asked again once the writes to that thing have ended;
// a page that shows nothing yet shows it at once (a page never waits on a write, blank), and is
// read again all the same. Main thread.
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
        // True when the answer is to be shown: no write to the subject (or a thing under it)
        // was open when it was asked, nor listed since; or the page it fills shows nothing yet.
        // Where such a write was, the read is asked again once those writes have ended (while
        // its context lives). Taken once.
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
    // it reads, as the writes to it name it (WriteSubject), or a thing above them. showsNothing:
    // the page it fills shows nothing yet, and takes even an answer older than a write.
    static void ask(QObject* context, const QString& subject, Send send, bool showsNothing = false);
    // Whether a read of subject asked now would be answered with writes still open.
    static bool writesOpen(const QString& subject);

private:
    static void askAgain(QObject* context, const QString& subject, std::shared_ptr<Send> send,
                         bool again, bool showsNothing);
};
