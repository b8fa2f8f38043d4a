#pragma once
// Blocking-style reads and writes on a non-blocking socket, each wait bounded by an idle
// time and cut short by the server's stop signal, so no connection thread can hang stop().
#include <cstddef>

namespace sandbox
{

enum class IoResult { Ok, Closed, Stopped, TimedOut, Failed };

class SocketIo
{
public:
    static IoResult readExact(int fd, char* buffer, std::size_t size, int stopFd, int idleMs);
    static IoResult writeAll(int fd, const char* data, std::size_t size, int stopFd, int idleMs);
    // Sleeps for ms unless the stop signal fires first; false when it fired.
    static bool pause(int stopFd, int ms);
    // Waits until the peer closes (or sends more; that is discarded) or the server stops.
    static void waitForCloseOrStop(int fd, int stopFd);
    // Ends our side first and drains what the peer still sends, so a close never turns into a
    // reset that could destroy a reply the peer has not read yet.
    static void closeGracefully(int fd, int stopFd, int lingerMs);
    static void setNonBlocking(int fd);
};

} // namespace sandbox
