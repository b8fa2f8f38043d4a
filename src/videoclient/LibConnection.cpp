/*
 * Wraps one IPv4 TCP socket with blocking sends, timed reads and a timed connect. A caller
 * resolves the host, stores the dotted address, connects, and then exchanges messages; after a
 * close, Lib_RenewSocket() supplies a new descriptor and the connect is repeated. Senders share
 * sendMutex, which closing takes too, so a descriptor cannot be closed in the middle of a frame.
 * Reading takes no lock, so the caller must keep the socket from being closed or replaced while
 * Lib_ReadMessage() runs.
 */
#include "videoclient/LibConnection.h"

#include "videoclient/LibMessage.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

int newSocket()
{
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        std::fputs("st net  userLogin setsockopt\n", stderr);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Never answers a negative number, because poll() takes that as "wait for ever". A deadline 1500
// ms ahead gives 1500, one passed 3 ms ago gives 0.
int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// 1 readable, 0 time-out, -1 error.
int waitReadable(int fd, int timeoutMs)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return -1;
        }
        // A hang-up or socket error also counts as ready here; the recv() that follows then
        // reports what happened.
        return ready > 0 ? 1 : 0;
    }
}

// Reads up to size bytes once the socket is readable: the count, 0 closed, -1 error, -2 time-out.
long readSome(int fd, char* into, std::size_t size, Clock::time_point deadline)
{
    // The remaining time is worked out again on each round, so retries do not extend the deadline.
    for (;;) {
        const int ready = waitReadable(fd, remainingMs(deadline));
        if (ready < 0) {
            return -1;
        }
        if (ready == 0) {
            return -2;
        }
        const ssize_t n = ::recv(fd, into, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

} // namespace

LibConnection* Lib_NewConnection()
{
    const int fd = newSocket();
    if (fd < 0) {
        return nullptr;
    }
    auto* connection = new LibConnection;
    connection->socket = fd;
    return connection;
}

void Lib_FreeConnection(LibConnection* connection)
{
    if (!connection) {
        return;
    }
    Lib_CloseSocket(connection);
    delete connection;
}

int Lib_RenewSocket(LibConnection* connection)
{
    if (!connection) {
        return -1;
    }
    // Closing comes before the lock below because Lib_CloseSocket() takes socketMutex itself, and
    // a std::mutex cannot be locked twice by one thread. If no new socket can be made, the
    // connection is left at -1.
    Lib_CloseSocket(connection);
    const int fd = newSocket();
    if (fd < 0) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(connection->socketMutex);
    connection->socket = fd;
    return 0;
}

void Lib_ShutdownSocket(LibConnection* connection)
{
    if (!connection) {
        return;
    }
    // sendMutex is deliberately not needed: a thread blocked in send() holds it, and waiting for
    // it here would keep the shutdown from waking that thread.
    std::lock_guard<std::mutex> lock(connection->socketMutex);
    if (connection->socket >= 0) {
        ::shutdown(connection->socket, SHUT_RDWR);
    }
}

void Lib_CloseSocket(LibConnection* connection)
{
    if (!connection) {
        return;
    }
    // Both mutexes are taken together without a deadlock risk. Holding sendMutex means waiting
    // until a frame being sent is finished or has failed.
    std::scoped_lock lock(connection->sendMutex, connection->socketMutex);
    // The exchange makes a repeated close harmless: the second caller gets -1 and does nothing.
    const int fd = connection->socket.exchange(-1);
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

int Lib_SetAddress(LibConnection* connection, const char* address, int port)
{
    if (!connection || !address) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(connection->addressMutex);
    // An address longer than 127 characters is cut to fit the field with its terminating NUL.
    std::snprintf(connection->address, sizeof connection->address, "%s", address);
    connection->port = port;
    return 0;
}

int Lib_GetAddress(LibConnection* connection, char* out, std::size_t capacity)
{
    if (!connection || !out || capacity == 0) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(connection->addressMutex);
    std::snprintf(out, capacity, "%s", connection->address);
    return connection->port;
}

int Lib_SendAll(LibConnection* connection, const char* bytes, std::size_t length)
{
    if (!connection || !bytes) {
        return -1;
    }
    // Held for the whole frame, since send() may take only part of it and another thread's bytes
    // must not land in between.
    std::lock_guard<std::mutex> lock(connection->sendMutex);
    std::size_t sent = 0;
    while (sent < length) {
        const int fd = connection->socket;
        if (fd < 0) {
            return -1;
        }
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            return -1;
        }
        // If send() accepts 120 of 300 bytes, the next round starts at offset 120 with 180 left.
        sent += static_cast<std::size_t>(n);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return static_cast<int>(length);
}

int Lib_ReadMessage(LibConnection* connection, char* buffer, std::size_t capacity, int timeoutMs)
{
    if (!connection || !buffer || capacity < 2) {
        return -1;
    }
    // The descriptor is read once and used for the whole message.
    const int fd = connection->socket;
    if (fd < 0) {
        return -1;
    }
    buffer[0] = '\0';
    const int first = waitReadable(fd, timeoutMs);
    if (first < 0) {
        return -1;
    }
    if (first == 0) {
        return 0;
    }
    // Once the first byte is there, the rest of the message has the same time again, in all.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One byte is kept back for the NUL, so every exit can leave the buffer terminated.
    const std::size_t headerCapacity = capacity - 1 < kLibHeaderMax ? capacity - 1 : kLibHeaderMax;
    std::size_t length = 0;
    for (;;) {
        if (length == headerCapacity) {
            buffer[0] = '\0'; // a header past the limit is no message
            return 0;
        }
        // One byte at a time, so that the read stops exactly at the blank line.
        const long n = readSome(fd, buffer + length, 1, deadline);
        if (n == -2) {
            buffer[0] = '\0'; // a message cut off by the deadline is none
            return 0;
        }
        // A peer that closes during the header counts as an error, just as a failed read does.
        if (n <= 0) {
            buffer[length] = '\0';
            return -1;
        }
        ++length;
        if (length >= 4 && std::memcmp(buffer + length - 4, "\r\n\r\n", 4) == 0) {
            break;
        }
    }
    buffer[length] = '\0';
    const std::size_t headerLength = length;
    long contentLength = 0;
    if (const char* field = std::strstr(buffer, "Content-Length:")) {
        // 15 is the length of "Content-Length:", and strtol skips the blanks after it:
        // "Content-Length: 42" gives 42. A value that is not a number gives 0, so the header alone
        // is the message.
        contentLength = std::strtol(field + 15, nullptr, 10);
        if (contentLength < 0) {
            contentLength = 0;
        }
    }
    // A message is text: one holding a NUL byte would be read cut short, so it is taken off
    // the socket whole and dropped.
    const auto text = [buffer](std::size_t size) {
        if (std::memchr(buffer, '\0', size)) {
            buffer[0] = '\0';
            return 0;
        }
        return static_cast<int>(size);
    };
    if (contentLength == 0) {
        return text(headerLength);
    }
    const std::size_t bodyLength = static_cast<std::size_t>(contentLength);
    // The strict comparison leaves room for the NUL. With a capacity of 1000 and a header of 200,
    // a body of 799 is stored and one of 800 goes to the sink below.
    if (headerLength + bodyLength < capacity) {
        std::size_t got = 0;
        while (got < bodyLength) {
            // Asks for no more than the missing bytes, so the start of the next message stays in
            // the socket.
            const long n = readSome(fd, buffer + headerLength + got, bodyLength - got, deadline);
            // A close in mid-body also answers 0 here; the next call finds the closed socket and
            // answers -1.
            if (n == -2 || n == 0) {
                buffer[0] = '\0'; // a body cut off is no message either
                return 0;
            }
            if (n < 0) {
                buffer[headerLength] = '\0';
                return -1;
            }
            got += static_cast<std::size_t>(n);
        }
        buffer[headerLength + bodyLength] = '\0';
        return text(headerLength + bodyLength);
    }
    // Too large for the buffer: the body is read and dropped, so the next read starts at the
    // next header; the header alone is the message.
    char sink[4096];
    std::size_t left = bodyLength;
    while (left > 0) {
        const long n = readSome(fd, sink, left < sizeof sink ? left : sizeof sink, deadline);
        if (n == -2 || n == 0) {
            buffer[0] = '\0';
            return 0;
        }
        if (n < 0) {
            return -1;
        }
        left -= static_cast<std::size_t>(n);
    }
    return text(headerLength);
}

int Lib_ConnectWithTimeout(LibConnection* connection, int timeoutMs)
{
    if (!connection) {
        return -8;
    }
    const int fd = connection->socket;
    if (fd < 0) {
        return -9;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    {
        std::lock_guard<std::mutex> lock(connection->addressMutex);
        address.sin_port = htons(static_cast<uint16_t>(connection->port));
        // Accepts dotted addresses only, so host names must have gone through Lib_ResolveHost()
        // before.
        if (::inet_pton(AF_INET, connection->address, &address.sin_addr) != 1) {
            return -9;
        }
    }
    // Non-blocking mode makes connect() return at once, which lets poll() below apply the
    // time-out. The old flags are put back at the end, since sending and reading expect the
    // socket's usual mode.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int result = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            result = -9;
        } else {
            pollfd p{fd, POLLIN | POLLOUT, 0};
            int ready = 0;
            do {
                ready = ::poll(&p, 1, timeoutMs);
            } while (ready < 0 && errno == EINTR);
            // A time-out and a failing poll() share the same result.
            if (ready <= 0) {
                result = -10;
            } else {
                int error = 0;
                socklen_t size = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                    result = -11;
                }
                // A refused connection shows only when the first request is sent or awaited.
            }
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    return result;
}

int Lib_ResolveHost(const char* host, char* out, std::size_t capacity)
{
    if (!host || !out || capacity < 16 || host[0] == '\0' || std::strcmp(host, "NULL") == 0) {
        return -1;
    }
    in_addr parsed{};
    // An address already in dotted form is copied as it is, without a name lookup.
    if (::inet_pton(AF_INET, host, &parsed) == 1) {
        std::snprintf(out, capacity < 128 ? capacity : 128, "%s", host);
        return 0;
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid. The first
    // address found is the one used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
        return -1;
    }
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const char* text = ::inet_ntop(AF_INET, &ipv4->sin_addr, out, static_cast<socklen_t>(capacity));
    ::freeaddrinfo(found);
    return text ? 0 : -1;
}
