/*
 * Gives the tests a blocking TCP connection to a local port, and builds and takes apart frames
 * with zlib alone. A connection keeps every byte it has received, so successive reads return one
 * growing buffer that callers cut by offset. For a single request, exchange sends what
 * requestFrame built and reads until the server closes; replyText then checks the length and
 * unpacks the body.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <limits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace sandboxtest
{

RawClient::RawClient(quint16 port)
{
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect leaves fd_ at -1, which send and readAtLeast test before they touch the
    // socket.
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool RawClient::send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL a peer
        // that has already closed would end the test process with SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        done += n;
    }
    return fd_ >= 0;
}

void RawClient::closeWrite()
{
    shutdown(fd_, SHUT_WR);
}

QByteArray RawClient::readAtLeast(qsizetype size, int timeoutMs)
{
    // The deadline is fixed once, so interrupted or partial reads do not extend it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && !peerClosed_ && buffer_.size() < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            break;
        }
        pollfd p{fd_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char chunk[65536];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer_.append(chunk, n);
            ++reads_;
        } else if (n == 0 || errno != EINTR) {
            // A connection reset counts as closed, just as an orderly end does.
            peerClosed_ = true;
        }
    }
    return buffer_;
}

QByteArray RawClient::readUntilClosed(int timeoutMs)
{
    return readAtLeast(std::numeric_limits<qsizetype>::max(), timeoutMs);
}

QByteArray gzipText(const QByteArray& text)
{
    z_stream zs{};
    // 31 is the largest window, 15, plus 16 to ask for a gzip wrapper.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(text.size()))),
                   '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

Inflated inflateBody(const QByteArray& body)
{
    Inflated result;
    z_stream zs{};
    inflateInit2(&zs, 31);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    zs.avail_in = static_cast<uInt>(body.size());
    char chunk[65536];
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        result.zlibResult = inflate(&zs, Z_NO_FLUSH);
        result.text.append(chunk, static_cast<qsizetype>(sizeof chunk - zs.avail_out));
        // A full chunk may mean more output is waiting even with no input left: 70000 bytes of
        // text come out as 65536, then 4464.
        if (result.zlibResult != Z_OK || (zs.avail_in == 0 && zs.avail_out != 0)) {
            break; // the end, an error, or the input ran out (a truncated stream)
        }
    }
    inflateEnd(&zs);
    return result;
}

QByteArray requestFrame(const QByteArray& text)
{
    const QByteArray body = gzipText(text);
    const auto n = static_cast<quint32>(body.size());
    QByteArray frame("\x55\xAA\x01", 3);
    // A body of 300 bytes, 0x12C, is announced as 00 00 01 2C.
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return frame + body;
}

quint32 announcedLength(const QByteArray& frame)
{
    if (frame.size() < 7) {
        return 0;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(frame.constData());
    return (quint32(b[3]) << 24) | (quint32(b[4]) << 16) | (quint32(b[5]) << 8) | quint32(b[6]);
}

QByteArray exchange(quint16 workPort, const QByteArray& requestText)
{
    RawClient client(workPort);
    client.send(requestFrame(requestText));
    return client.readUntilClosed();
}

QByteArray replyText(const QByteArray& frame)
{
    if (frame.size() < 7 || !frame.startsWith("\x55\xAA") ||
        qsizetype(announcedLength(frame)) != frame.size() - 7) {
        return {};
    }
    const Inflated in = inflateBody(frame.mid(7));
    // Text from a stream that did not reach its end is dropped, so a caller never takes a partial
    // reply for a whole one.
    return in.zlibResult == Z_STREAM_END ? in.text : QByteArray();
}

} // namespace sandboxtest
