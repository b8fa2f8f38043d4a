// What the video platform server sends, as it arrives on the socket: the reader must stop at
// the header's limit, take or discard bodies by their length and never read past the buffer,
// and the parser must accept any bytes.
#include "videoclient/LibConnection.h"
#include "videoclient/LibMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The parser on the bytes as one text.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    auto message = std::make_unique<LibMessage>();
    Lib_ParseMessage(text.data(), message.get());
    if (std::strlen(message->command) > kLibCommandMax) {
        __builtin_trap();
    }

    // The reader on the bytes as a stream; a small buffer makes large bodies take the discard
    // path. The stream is bounded so that the socket pair never blocks the writer.
    if (size > 200000) {
        return 0;
    }
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        return 0;
    }
    int buffer = 262144;
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    if (size > 0 && ::write(fds[1], data, size) != static_cast<ssize_t>(size)) {
        ::close(fds[0]);
        ::close(fds[1]);
        return 0;
    }
    ::shutdown(fds[1], SHUT_WR);
    LibConnection connection;
    connection.socket = fds[0];
    std::vector<char> out(2048);
    for (int i = 0; i < 64; ++i) {
        const int length = Lib_ReadMessage(&connection, out.data(), out.size(), 5);
        if (length < 0) {
            break;
        }
        if (static_cast<std::size_t>(length) >= out.size() ||
            std::strlen(out.data()) != static_cast<std::size_t>(length)) {
            __builtin_trap();
        }
        Lib_ParseMessage(out.data(), message.get());
        if (length == 0) {
            break;
        }
    }
    Lib_CloseSocket(&connection);
    ::close(fds[1]);
    return 0;
}
