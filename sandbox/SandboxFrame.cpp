/*
 * Builds and reads the frames exchanged over the sockets: compressed bodies, the 7 header bytes in
 * front of them, and the inverse of each. An outgoing body goes through gzip() and then frame(),
 * which puts header() before it. An incoming one takes parseHeader() first, whose length tells how
 * many body bytes follow, and then gunzip(). The functions share no state, so they can run on
 * several threads at once.
 */
#include "sandbox/SandboxFrame.h"

#include <zlib.h>

#include <algorithm>

namespace sandbox
{

namespace
{
constexpr int kGzipWindowBits = 31; // 32 KB window with the gzip wrapper
constexpr int kChunk = 64 * 1024;
} // namespace

QByteArray SandboxFrame::gzip(const QByteArray& text)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    QByteArray out;
    const auto* in = reinterpret_cast<const Bytef*>(text.constData());
    qsizetype consumed = 0;
    int result = Z_OK;
    char buffer[kChunk];
    // Input and output move in pieces of at most 64 KB, so 100,000 bytes go in as 65,536 and then
    // 34,464. Only the second piece is passed with Z_FINISH, which must then be repeated until
    // Z_STREAM_END. Empty text finishes at once and still gives a valid gzip stream.
    do {
        if (zs.avail_in == 0 && consumed < text.size()) {
            const auto take =
                static_cast<uInt>(std::min<qsizetype>(text.size() - consumed, kChunk));
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = take;
            consumed += take;
        }
        const int flush = consumed == text.size() ? Z_FINISH : Z_NO_FLUSH;
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = kChunk;
        result = deflate(&zs, flush);
        out.append(buffer, kChunk - static_cast<qsizetype>(zs.avail_out));
    } while (result == Z_OK || result == Z_BUF_ERROR);
    deflateEnd(&zs);
    return result == Z_STREAM_END ? out : QByteArray();
}

std::optional<QByteArray> SandboxFrame::gunzip(const QByteArray& body, qsizetype maxSize)
{
    if (body.isEmpty()) {
        return std::nullopt;
    }
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) {
        return std::nullopt;
    }
    QByteArray out;
    const auto* in = reinterpret_cast<const Bytef*>(body.constData());
    qsizetype consumed = 0;
    int result = Z_OK;
    char buffer[kChunk];
    while (result == Z_OK) {
        if (zs.avail_in == 0) {
            if (consumed == body.size()) {
                break; // input ran out before the stream ended: truncated
            }
            const auto take =
                static_cast<uInt>(std::min<qsizetype>(body.size() - consumed, kChunk));
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = take;
            consumed += take;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = kChunk;
        result = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, kChunk - static_cast<qsizetype>(zs.avail_out));
        // Checked after each piece, so a small body that inflates enormously is given up at most
        // one chunk past the limit. The error code also replaces a Z_STREAM_END from the same
        // call, so a stream that ends over the limit is refused too.
        if (out.size() > maxSize) {
            result = Z_MEM_ERROR;
        }
    }
    inflateEnd(&zs);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

QByteArray SandboxFrame::header(quint8 type, quint32 length, quint8 marker0, quint8 marker1)
{
    QByteArray h(kHeaderSize, '\0');
    h[0] = static_cast<char>(marker0);
    h[1] = static_cast<char>(marker1);
    h[2] = static_cast<char>(type);
    // Most significant byte first: a length of 300 (0x12C) becomes 0, 0, 1, 44.
    h[3] = static_cast<char>((length >> 24) & 0xFF);
    h[4] = static_cast<char>((length >> 16) & 0xFF);
    h[5] = static_cast<char>((length >> 8) & 0xFF);
    h[6] = static_cast<char>(length & 0xFF);
    return h;
}

QByteArray SandboxFrame::frame(quint8 type, const QByteArray& body)
{
    return header(type, static_cast<quint32>(body.size())) + body;
}

SandboxFrame::Header SandboxFrame::parseHeader(const char* bytes)
{
    // Plain char may be signed, and 0xAA would then read as a negative number and never equal the
    // marker.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    Header h;
    h.markersOk = b[0] == kMarker0 && b[1] == kMarker1;
    h.type = b[2];
    h.length = (quint32(b[3]) << 24) | (quint32(b[4]) << 16) | (quint32(b[5]) << 8) | quint32(b[6]);
    return h;
}

QByteArray SandboxFrame::gateQuery()
{
    return header(kTypeGate, 0);
}

} // namespace sandbox
