/*
 * Binds a loopback socket, accepts on one thread and runs the handler for each connection on a
 * thread of its own. Calls go listen(), start(), then join() once the stop descriptor has fired.
 * The accept loop adds to workers_ and removes entries whose done flag is set, and join() takes
 * whatever is left; workersMutex_ guards that list.
 */
#include "sandbox/TcpListener.h"

#include "sandbox/SandboxLog.h"
#include "sandbox/SocketIo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace sandbox
{

namespace
{
// A flood of connections must not exhaust threads; beyond this they are refused at once.
constexpr std::size_t kMaxConnections = 256;
} // namespace

TcpListener::~TcpListener()
{
    join();
}

bool TcpListener::listen(quint16 port)
{
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        return false;
    }
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // getsockname() overwrites addr with the bound address, so that port 0 yields the port the
    // system chose.
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    return true;
}

bool TcpListener::start(int stopFd, ConnectionHandler handler)
{
    if (listenFd_ < 0 || acceptThread_.joinable()) {
        return false;
    }
    // Set before the thread exists, because the accept loop reads both without a lock.
    stopFd_ = stopFd;
    handler_ = std::move(handler);
    try {
        acceptThread_ = std::thread([this] { acceptLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The accept thread goes first: once it has ended nobody adds workers, so the swapped-out list is
// complete. If the stop descriptor has not fired, this can block forever.
void TcpListener::join()
{
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    std::list<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) {
        w.thread.join();
    }
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
}

// A set flag means the handler has returned and the descriptor is closed, so the join here waits
// only for the thread's last instructions.
void TcpListener::reapFinished()
{
    std::lock_guard lock(workersMutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void TcpListener::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        const int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            qCWarning(lcSandbox) << "poll on listener failed, errno" << errno;
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        // The listener is non-blocking, so a connection that vanished after poll() gives an error
        // here instead of a wait that the stop signal could not end.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // The peer went away before accept, or descriptors ran out: let the shortage
            // pass instead of spinning on a listener that stays readable.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED &&
                !SocketIo::pause(stopFd_, 10)) {
                return;
            }
            continue;
        }
        reapFinished();
        SocketIo::setNonBlocking(fd);
        std::lock_guard lock(workersMutex_);
        // Finished workers were removed just above; with 256 still listed, the new connection is
        // closed without reaching the handler.
        if (workers_.size() >= kMaxConnections) {
            qCWarning(lcSandbox) << "too many connections on port" << port_;
            close(fd);
            continue;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            std::thread t([this, fd, done] {
                handler_(fd);
                close(fd);
                done->store(true);
            });
            workers_.push_back({std::move(t), done});
        } catch (const std::system_error&) {
            close(fd);
        }
    }
}

} // namespace sandbox
