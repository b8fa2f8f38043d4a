/*
 * Holds sockets until a whole reply frame, the end of the connection or a deadline, then closes
 * each and runs its callback through finish(). keep() queues a connection in m_incoming under
 * m_mutex and writes a byte to a pipe; that wakes run() from poll(), which moves the queue into a
 * list of its own and reads the sockets with readFrom(). The mutex also guards m_count, m_keepMs
 * and m_stopping.
 */
#include "net/LateReplyListener.h"

#include "net/GateFrames.h"
#include "net/NetLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LateReplyListener::LateReplyListener()
{
    int ends[2] = {-1, -1};
    // Non-blocking at both ends, so that wake() cannot stall on a full pipe and the draining loop
    // in run() stops once it is empty. If this fails, keep() ends every exchange at once.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = ends[0];
        m_wakeWrite = ends[1];
    }
}

LateReplyListener::~LateReplyListener()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before the wake-up, so the woken thread finds it. The pipe is closed only after the
        // join, since run() polls it until then.
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (Kept& kept : m_incoming) {
        finish(kept, std::nullopt);
    }
    if (m_wakeRead >= 0) {
        ::close(m_wakeRead);
    }
    if (m_wakeWrite >= 0) {
        ::close(m_wakeWrite);
    }
}

void LateReplyListener::keep(int socket, QByteArray received, Ended ended)
{
    Kept kept{socket, std::move(received), std::move(ended), {}};
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_wakeRead < 0) {
            // Nowhere to wait: the exchange ends here, as it did before connections were kept.
            finish(kept, std::nullopt);
            return;
        }
        kept.deadline = Clock::now() + std::chrono::milliseconds(m_keepMs);
        m_incoming.push_back(std::move(kept));
        ++m_count;
        // Started by the first connection; the check is under the mutex, so two callers cannot
        // both start it.
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    // The byte stays in the pipe until read, so a wake-up sent before the thread reaches poll() is
    // not lost.
    wake();
}

std::size_t LateReplyListener::keptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

void LateReplyListener::setKeepForTesting(int ms)
{
    std::lock_guard lock(m_mutex);
    m_keepMs = ms > 0 ? ms : kDefaultKeepMs;
}

void LateReplyListener::wake()
{
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
    }
}

void LateReplyListener::finish(Kept& kept, std::optional<QByteArray> text)
{
    if (kept.socket >= 0) {
        ::close(kept.socket);
        kept.socket = -1;
    }
    // Emptied before the call, so finishing the same entry again does nothing.
    if (Ended ended = std::exchange(kept.ended, {})) {
        ended(std::move(text));
    }
}

bool LateReplyListener::readFrom(Kept& kept)
{
    char chunk[64 * 1024];
    for (;;) {
        // The socket has to be non-blocking: a blocking one would wait here and hold up all the
        // others.
        const ssize_t n = ::recv(kept.socket, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        }
        if (n <= 0) {
            LPLOG(lcNet) << "迟到的答复：连接已结束";
            finish(kept, std::nullopt);
            return true;
        }
        kept.received.append(chunk, n);
        QByteArray text;
        // A frame may come in several pieces, so everything received so far is parsed again after
        // each one.
        switch (gateframes::ReadReplyFrame(
            reinterpret_cast<const unsigned char*>(kept.received.constData()),
            std::size_t(kept.received.size()), &text)) {
        case gateframes::ReplyFrameState::NeedMore:
            continue;
        case gateframes::ReplyFrameState::Complete:
            LPLOG(lcNet) << "迟到的答复已收到";
            finish(kept, std::move(text));
            return true;
        default:
            finish(kept, std::nullopt);
            return true;
        }
    }
}

void LateReplyListener::run()
{
    std::vector<Kept> kept;
    std::vector<pollfd> watched;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            for (Kept& k : m_incoming) {
                kept.push_back(std::move(k));
            }
            m_incoming.clear();
            if (m_stopping) {
                for (Kept& k : kept) {
                    finish(k, std::nullopt);
                }
                m_count = 0;
                return;
            }
        }
        // The oldest go first when too many are kept.
        std::size_t ended = 0;
        // Handover order is kept in this list, so with 66 held the first two end.
        while (kept.size() > kMostKept) {
            finish(kept.front(), std::nullopt);
            kept.erase(kept.begin());
            ++ended;
        }

        watched.clear();
        // The pipe takes slot 0, so kept[i] is watched[i + 1]; `kept` must not change until the
        // events are read.
        watched.push_back({m_wakeRead, POLLIN, 0});
        Clock::time_point nearest = Clock::time_point::max();
        for (const Kept& k : kept) {
            watched.push_back({k.socket, POLLIN, 0});
            nearest = std::min(nearest, k.deadline);
        }
        int timeoutMs = -1;
        if (nearest != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(nearest - Clock::now())
                    .count();
            // The cast above drops fractions: 2.7 ms left counts as 2 and waits 3, rather than
            // waking early and spinning. A passed deadline gives 0.
            timeoutMs = int(std::clamp<decltype(left)>(left + 1, 0, 60 * 60 * 1000));
        }
        const int ready = ::poll(watched.data(), watched.size(), timeoutMs);
        if (ready < 0 && errno != EINTR) {
            LPLOG(lcNet) << "迟到答复的等待出错:" << errno;
        }
        if (ready > 0 && (watched[0].revents & POLLIN)) {
            char drain[64];
            // Left unread, the byte would make every later poll() return at once.
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        const Clock::time_point now = Clock::now();
        std::vector<Kept> still;
        still.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            Kept& k = kept[i];
            const short events = ready > 0 ? watched[i + 1].revents : short(0);
            // Reading comes before the deadline check, so a reply that is already here at the
            // deadline still counts. Hang-ups and errors go this way too, and recv() reports them.
            if (events != 0 && readFrom(k)) {
                ++ended;
                continue;
            }
            if (now >= k.deadline) {
                finish(k, std::nullopt);
                ++ended;
                continue;
            }
            still.push_back(std::move(k));
        }
        kept.swap(still);
        if (ended > 0) {
            std::lock_guard lock(m_mutex);
            // Subtracted rather than set from kept.size(), because keep() may have queued more
            // meanwhile.
            m_count -= std::min(m_count, ended);
        }
    }
}
