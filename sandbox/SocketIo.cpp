/*
 * Socket reads, writes, sleeps and closes built on one poll helper, waitFor, which watches the
 * socket and the stop descriptor together. Each operation loops: wait, do one recv or send, then
 * go back to waiting if the call moved only part of the data or would have blocked. Nothing here
 * reads from the stop descriptor, so once signalled it also ends later waits. The caller keeps
 * ownership of both descriptors.
 */
#include "sandbox/SocketIo.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox
{

namespace
{

enum class Wait { Ready, Stopped, TimedOut, Failed };

// Waits for `events` on fd, or the stop signal, for at most timeoutMs (-1: no bound).
Wait waitFor(int fd, short events, int stopFd, int timeoutMs)
{
    // A negative fd means there is no socket to watch: set then starts at the second entry, and
    // only stopFd is polled.
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    pollfd* set = fd >= 0 ? fds : fds + 1;
    for (;;) {
        const int n = poll(set, count, timeoutMs);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wait::Failed;
        }
        if (n == 0) {
            return Wait::TimedOut;
        }
        // Checked before the socket, so stop wins when both are ready. Any event counts, including
        // a hang-up on stopFd.
        if (fds[1].revents != 0) {
            return Wait::Stopped;
        }
        // Also reached when poll reports an error or hang-up on fd; the caller's next recv or send
        // then shows which it was.
        return Wait::Ready;
    }
}

// Meant for outcomes other than Ready, which would come out as Failed.
IoResult fromWait(Wait w)
{
    switch (w) {
    case Wait::Stopped:
        return IoResult::Stopped;
    case Wait::TimedOut:
        return IoResult::TimedOut;
    default:
        return IoResult::Failed;
    }
}

} // namespace

// idleMs bounds each wait, not the whole read, so every arriving piece starts a new allowance. On
// any result but Ok the buffer may be partly filled, and the number of bytes received is not
// reported.
IoResult SocketIo::readExact(int fd, char* buffer, std::size_t size, int stopFd, int idleMs)
{
    std::size_t done = 0;
    while (done < size) {
        const Wait w = waitFor(fd, POLLIN, stopFd, idleMs);
        if (w != Wait::Ready) {
            return fromWait(w);
        }
        const ssize_t n = recv(fd, buffer + done, size - done, 0);
        if (n == 0) {
            return IoResult::Closed;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return IoResult::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    return IoResult::Ok;
}

// send may take only part of the data: of 10 bytes it may accept 4, and the next round offers the
// 6 from data + 4. Ok means the kernel took everything, not that the peer has read it.
IoResult SocketIo::writeAll(int fd, const char* data, std::size_t size, int stopFd, int idleMs)
{
    std::size_t done = 0;
    while (done < size) {
        const Wait w = waitFor(fd, POLLOUT, stopFd, idleMs);
        if (w != Wait::Ready) {
            return fromWait(w);
        }
        // MSG_NOSIGNAL: a peer that has gone away must give EPIPE, not kill the process.
        const ssize_t n = send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return errno == EPIPE || errno == ECONNRESET ? IoResult::Closed : IoResult::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    return IoResult::Ok;
}

bool SocketIo::pause(int stopFd, int ms)
{
    // A fixed deadline on the steady clock, so repeated waits do not add up to more and changes to
    // the system time have no effect.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return true;
        }
        const Wait w = waitFor(-1, 0, stopFd, static_cast<int>(left));
        if (w == Wait::Stopped) {
            return false;
        }
        // A failed poll ends the pause early but counts as not stopped, so the caller carries on.
        if (w == Wait::Failed) {
            return true;
        }
    }
}

// Has no time limit of its own: a silent peer holds the thread until it closes or stopFd fires.
void SocketIo::waitForCloseOrStop(int fd, int stopFd)
{
    char sink[4096];
    for (;;) {
        const Wait w = waitFor(fd, POLLIN, stopFd, -1);
        if (w != Wait::Ready) {
            return;
        }
        const ssize_t n = recv(fd, sink, sizeof sink, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return;
        }
    }
}

void SocketIo::closeGracefully(int fd, int stopFd, int lingerMs)
{
    shutdown(fd, SHUT_WR);
    // One deadline for the whole drain, so a peer that keeps sending cannot prolong it. The
    // descriptor itself stays open for the caller to close.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lingerMs);
    char sink[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || waitFor(fd, POLLIN, stopFd, static_cast<int>(left)) != Wait::Ready) {
            return;
        }
        const ssize_t n = recv(fd, sink, sizeof sink, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return;
        }
    }
}

void SocketIo::setNonBlocking(int fd)
{
    // The existing flags are read first so that adding O_NONBLOCK keeps them; if reading fails,
    // they are left alone.
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    const int one = 1;
    // Small pieces of a split reply must leave as separate segments, not be coalesced.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

} // namespace sandbox
