#pragma once
// Waits, on one thread of its own, on the connections of writes whose reply wait ran out, for
// the answer the service may still give on them. A kept connection holds no worker of the
// request queue, so a few lost writes do not hold every other request. Each ends once: with the
// reply text when a whole reply frame arrives, else without one when the service closes the
// connection, sends what is no reply, or the keeping bound passes.
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class LateReplyListener
{
public:
    // Runs once, on the listener's thread.
    using Ended = std::function<void(std::optional<QByteArray> text)>;

    // How long a connection is kept after its reply wait ran out.
    static constexpr int kDefaultKeepMs = 5 * 60 * 1000;
    // Connections kept at once; a further one ends the one kept longest.
    static constexpr std::size_t kMostKept = 64;

    LateReplyListener();
    ~LateReplyListener();
    LateReplyListener(const LateReplyListener&) = delete;
    LateReplyListener& operator=(const LateReplyListener&) = delete;

    // Takes over socket, a connected socket of an exchange whose request went out, with the
    // bytes of its reply received so far.
    void keep(int socket, QByteArray received, Ended ended);

    // Connections kept now.
    std::size_t keptCount() const;

    // Tests only: another keeping bound for connections taken from now on; 0 restores it.
    void setKeepForTesting(int ms);

private:
    using Clock = std::chrono::steady_clock;
    struct Kept {
        int socket = -1;
        QByteArray received;
        Ended ended;
        Clock::time_point deadline;
    };

    void run();
    // Reads what socket k has; true when the connection has ended (ended was run).
    bool readFrom(Kept& kept);
    void wake();
    static void finish(Kept& kept, std::optional<QByteArray> text);

    mutable std::mutex m_mutex;
    std::vector<Kept> m_incoming; // handed over, not yet taken by the thread
    std::size_t m_count = 0;      // kept and incoming
    int m_keepMs = kDefaultKeepMs;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    bool m_stopping = false;
    std::thread m_thread;
};
