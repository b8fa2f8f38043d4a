/*
 * Turns SIGTERM and SIGINT into a normal quit of the event loop. The handler writes one byte into
 * a socket pair, a notifier on the other end wakes the event loop, and its slot empties the socket
 * and quits the application.
 */
#include "platform/TerminationSignals.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// The handler only writes a byte; the event loop reads it and quits.
int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read, so it is put
    // back.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void TerminationSignals::install()
{
    if (g_pipe[0] >= 0 || !QCoreApplication::instance()) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        LPLOG(lcPlatform) << "no termination signal handling: " << std::strerror(errno);
        // Back to -1, so that a later call tries again instead of taking the pair as made.
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Unread bytes would make the notifier fire again, so the non-blocking socket is read
        // until empty.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        LPLOG(lcPlatform) << "termination signal: quitting";
        QCoreApplication::quit();
    });
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT}) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            LPLOG(lcPlatform) << "sigaction(" << sig << ") failed: " << std::strerror(errno);
        }
    }
}
