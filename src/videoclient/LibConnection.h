#pragma once
// One TCP connection to the video platform server: its address, a send lock that keeps frames
// whole, connecting with a time-out, and reading one message at a time.
#include <atomic>
#include <cstddef>
#include <mutex>

struct LibConnection {
    std::atomic<int> socket{-1};
    char address[128] = {};
    int port = 0;
    std::mutex addressMutex;
    std::mutex sendMutex;
    // Guards shutting down, closing and replacing the socket, so that no thread shuts down or
    // writes to a descriptor number that a close has already handed back to the system.
    std::mutex socketMutex;
};

// A new connection with a fresh socket (SO_REUSEADDR on); nullptr when the socket cannot be
// made.
LibConnection* Lib_NewConnection();
// Closes an open socket and frees the connection.
void Lib_FreeConnection(LibConnection* connection);
// A fresh socket in an existing connection (after a close); 0 or -1.
int Lib_RenewSocket(LibConnection* connection);
// Shuts the socket down, which wakes any thread blocked reading it, without releasing its
// number; the owner closes it once no reader can still use it.
void Lib_ShutdownSocket(LibConnection* connection);
// Shuts down and closes the socket; it reads -1 afterwards.
void Lib_CloseSocket(LibConnection* connection);

int Lib_SetAddress(LibConnection* connection, const char* address, int port);
// Copies the address into out (capacity bytes) and answers the port, or -1.
int Lib_GetAddress(LibConnection* connection, char* out, std::size_t capacity);

// Sends every byte; the length, or -1.
int Lib_SendAll(LibConnection* connection, const char* bytes, std::size_t length);

// Reads one message into buffer (NUL-terminated): its length; 0 when nothing came within
// timeoutMs, the header did not end within its limit, or the body did not come; -1 on a read
// error or a closed connection. The header and body have an overall deadline of timeoutMs
// after the first byte, and a body larger than the buffer is read and thrown away so that it
// is never taken for the next header.
int Lib_ReadMessage(LibConnection* connection, char* buffer, std::size_t capacity, int timeoutMs);

// 0; -8 without a connection; -9 when the connect fails at once; -10 no answer in time; -11
// the socket's error status cannot be read.
int Lib_ConnectWithTimeout(LibConnection* connection, int timeoutMs);

// A dotted IPv4 address for a host name or address text (out holds at least 16 bytes); 0 or -1.
int Lib_ResolveHost(const char* host, char* out, std::size_t capacity);
