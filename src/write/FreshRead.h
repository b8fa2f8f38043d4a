#pragma once
// A read of what writes change (an activity's likes, a terminal's lists) whose answer may be
// older than a write: a service runs requests side by side, so a read asked while a write to
// the same thing was open, or before one that went after it, may be answered with the state
// before that write, and shown over it. Such an answer is not taken: the read is asked again
// once the writes to that thing have ended. Main thread.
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
        // True when the answer may be shown: no write to the subject (or a thing under it) was
        // open when it was asked, nor listed since. Otherwise false, and the read is asked again
        // once those writes have ended (while its context lives).
        bool take() const;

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
};
