#pragma once
// A write's exchange as its sender follows it. A service runs requests side by side, so a write
// it held may land after the reply wait ran out and after it answered the loads sent later; the
// exchange of a write is therefore kept open past that wait (its answer still arrives), and only
// its end, answered or not, tells that the service will do nothing more with it. Requests sent
// while a Scope stands are such writes.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class OpenExchange : public std::enable_shared_from_this<OpenExchange>
{
public:
    enum class State {
        Running,    // the request is out, within its reply wait
        Kept,       // the reply wait ran out; the connection stays open for a late answer
        Answered,   // the service answered (in time or late)
        Unanswered, // the exchange ended without an answer
        Unsent,     // it stood for a press that waited, and that press was not sent
    };

    // Stands on the main thread around the sending of a write: every request sent meanwhile is
    // listed, and its exchange is kept past the reply wait. Scopes nest: a request sent under an
    // inner scope is listed in every scope standing, and its sender tells a lost answer when
    // any of theirs does.
    class Scope
    {
    public:
        // senderTellsLostAnswer: the sender tells the user itself when the reply wait runs out
        // (the outcome is unknown); the request layer's own alert would say it twice.
        // deliversLateAnswer: a late answer reaches the request's reply block as a second call,
        // after the time-out's; only for senders whose blocks expect it.
        explicit Scope(bool senderTellsLostAnswer = false, bool deliversLateAnswer = false);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        const QList<std::shared_ptr<OpenExchange>>& exchanges() const { return m_exchanges; }

    private:
        friend class OpenExchange;
        Scope* m_outer = nullptr;
        bool m_senderTellsLostAnswer = false;
        bool m_deliversLateAnswer = false;
        QList<std::shared_ptr<OpenExchange>> m_exchanges;
    };

    // A new exchange listed in the scopes standing; none when no scope stands or off the main
    // thread (a request sent from a worker is no write of a screen's).
    static std::shared_ptr<OpenExchange> enlist();

    // An open exchange that stands for a write not sent yet: a press waiting for the writes
    // before it (so that a later press waits for it in turn), or a write of the last run whose
    // late answer may still come. Main thread.
    static std::shared_ptr<OpenExchange> placeholder();
    bool isPlaceholder() const { return m_placeholder; }
    // A write of the last run, sent at sentAtMs and sending print (hashed), whose answer may still
    // come to nobody: it ends when its bound passes, or when what the service shows tells it
    // landed (settle).
    static std::shared_ptr<OpenExchange> lastRun(qint64 sentAtMs, const QString& print);
    bool isFromLastRun() const { return m_fromLastRun; }
    // When the write went out (ms since the epoch): a record it made is no older.
    qint64 sentAtMs() const { return m_sentAtMs; }
    // The press it stood for is sent (its own exchanges stand for it now) or not sent at all.
    void withdraw();

    // What its sender made of its answer (done or refused, the words it has, whether the user
    // has been told them), for a press of the same write from another screen that waited for
    // it; and what the write sends, as its sender tells presses apart. Main thread.
    struct Verdict {
        bool done = false;
        QString message;
        bool told = false;
    };
    void setVerdict(const Verdict& verdict) { m_verdict = verdict; }
    const std::optional<Verdict>& verdict() const { return m_verdict; }
    void setPrint(const QString& print) { m_print = print; }
    const QString& print() const { return m_print; }

    // Main thread.
    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Running || m_state == State::Kept; }
    // Whether the reply wait ran out before the exchange ended (it was kept for a late answer).
    bool wasKept() const { return m_wasKept; }
    // Whether its sender tells a lost answer itself (see Scope); any thread.
    bool senderTellsLostAnswer() const { return m_senderTellsLostAnswer; }
    // Whether its late answer is handed to the reply block (see Scope); any thread.
    bool deliversLateAnswer() const { return m_deliversLateAnswer; }

    // Runs ended once, on the main thread, when the exchange ends (later, also when it has ended
    // already); with a context, only while the context lives.
    void whenEnded(QObject* context, std::function<void(const OpenExchange& exchange)> ended);

    // The request layer's side, from any thread; the change is made on the main thread.
    void markKept();
    void markEnded(bool answered);
    // The request will do nothing more: an exchange not kept for a late answer ends unanswered.
    void markDropped();
    // Main thread: ends it now (a write of the last run that showed as landed, or whose bound
    // passed).
    void endHere(bool answered) { end(answered); }
    // Main thread: ends it now and tells its watchers later, once what runs now (the answer's
    // block) has run.
    void endTellingLater(bool answered);

private:
    struct Watcher {
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void(const OpenExchange&)> ended;
    };
    void end(bool answered);
    void tell();

    bool m_senderTellsLostAnswer = false;
    bool m_deliversLateAnswer = false;
    bool m_placeholder = false;
    bool m_fromLastRun = false;
    qint64 m_sentAtMs = 0;
    std::optional<Verdict> m_verdict;
    QString m_print;
    State m_state = State::Running;
    bool m_wasKept = false;
    QList<Watcher> m_watchers;
};
