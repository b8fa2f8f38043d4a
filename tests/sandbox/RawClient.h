#pragma once
// A raw loopback socket client and zlib helpers of the tests' own, so the sandbox is held
// against bytes built by hand rather than against its own frame code.
#include <QByteArray>
#include <QtGlobal>

namespace sandboxtest
{

class RawClient
{
public:
    explicit RawClient(quint16 port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool isConnected() const { return fd_ >= 0; }
    bool send(const QByteArray& bytes);
    void closeWrite(); // half-close: the server sees end of input
    // Reads until `size` bytes are in, the peer closes, or timeoutMs passes. The caps only end
    // a run where the peer never answers: a first request that makes a feature's records can
    // take seconds on a loaded machine under the sanitizers.
    QByteArray readAtLeast(qsizetype size, int timeoutMs = 30000);
    // Reads until the peer closes or timeoutMs passes.
    QByteArray readUntilClosed(int timeoutMs = 30000);
    bool peerClosed() const { return peerClosed_; }
    int readsWithData() const { return reads_; }

private:
    int fd_ = -1;
    QByteArray buffer_;
    bool peerClosed_ = false;
    int reads_ = 0;
};

struct Inflated {
    QByteArray text;
    int zlibResult = 0; // Z_STREAM_END when the stream was whole
};

QByteArray gzipText(const QByteArray& text);
Inflated inflateBody(const QByteArray& body);
// 0x55 0xAA 0x01, big-endian length, gzip of text.
QByteArray requestFrame(const QByteArray& text);
quint32 announcedLength(const QByteArray& frame); // bytes 3..6, big-endian
// Sends a request frame and returns the whole reply frame (read until the server closes).
QByteArray exchange(quint16 workPort, const QByteArray& requestText);
// The decompressed body of a well-formed reply frame (empty when it is not one).
QByteArray replyText(const QByteArray& frame);

} // namespace sandboxtest
