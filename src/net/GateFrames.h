#pragma once
// The gate protocol: frames (0x55 0xAA, type, big-endian body length, gzip body), the gzip
// functions, and the blocking exchange that finds the work server through the gate and sends
// one request per TCP connection. Pure readers of reply frames are exposed for tests and fuzzing.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

namespace gateframes
{

// The request compression area and the receive area kept between exchanges; a larger reply
// grows the receive area for its own exchange only.
inline constexpr std::size_t kAreaSize = 256000;
// A reply frame's body and its inflated text are refused beyond this, far above real replies,
// before anything of that size is allocated.
inline constexpr std::size_t kMaxReplyLength = std::size_t(16) * 1024 * 1024;
inline constexpr std::size_t kGateTextArea = 256; // the gate reply text, zero-terminated
inline constexpr std::size_t kHeaderSize = 7;
inline constexpr int kDefaultConnectTimeoutMs = 20000;
inline constexpr int kDefaultReplyTimeoutMs = 60000;
inline constexpr int kMaxGateQueries = 3;

// The texts returned in place of a reply.
inline constexpr char kGateFailedText[] = "Can not connect the gate server!";
inline constexpr char kWorkFailedText[] = "Can not connect the work server!";
inline constexpr char kBusyText[] = "work server busy!";
inline constexpr char kCompressErrorText[] = "compress error!";
inline constexpr char kInvalidText[] = "work server res invalid!";
inline constexpr char kTooLargeText[] = "work server res too large!";
inline constexpr char kTimeoutText[] = "work server res out time!";
inline constexpr char kSocketErrorText[] = "socket error";
inline constexpr char kDisconnectText[] = "socket disconnect";

// Failure codes of the connect step.
enum ConnectFailure {
    kConnectGateFailed = 0,
    kConnectWorkFailed = -1,
    kWorkServerBusy = -2,
    kCompressError = -3,
};

struct ConnectResult {
    int socket = -1; // a connected socket, or -1
    int failure = 0; // one of ConnectFailure when socket is -1
    bool ok() const { return socket >= 0; }
};

// Where a reply frame stands given the bytes received so far.
enum class ReplyFrameState {
    NeedMore,      // header or body still incomplete
    Invalid,       // wrong marker bytes or body length 0
    TooLarge,      // a body or its text beyond kMaxReplyLength
    CompressError, // the body is not a gzip stream
    Complete,      // text holds the inflated body
};

// What a gate reply frame, as far as it came, says.
enum class GateReplyState {
    WrongMarkers, // ask again on the same connection
    Busy,         // too short, or its text is not a usable address
    CompressError,
    Ok,
};

// Converts the frame-type-1 request body; see the implementation for the result codes.
int GzipCompress(const unsigned char* source, std::size_t sourceLength, unsigned char* dest,
                 std::size_t* destLength);
int GzipDecompress(const unsigned char* source, std::size_t sourceLength, unsigned char* dest,
                   std::size_t* destLength);
// Inflates source into *text, growing it as needed: 0 when done (a truncated stream gives the
// text so far), -1 when source is not a gzip stream, 1 when the text would exceed maxLength;
// no more than maxLength + 1 bytes are ever allocated for it.
int GzipInflate(const unsigned char* source, std::size_t sourceLength, std::size_t maxLength,
                QByteArray* text);

// Header + gzip body of text; empty when it cannot be compressed into kAreaSize.
QByteArray buildRequestFrame(const QByteArray& text, int type = 1);

ReplyFrameState ReadReplyFrame(const unsigned char* data, std::size_t received, QByteArray* text);
GateReplyState ParseGateReplyFrame(const unsigned char* data, std::size_t length,
                                   QByteArray* address, int* port);
// The text of the gate reply, up to its first zero byte: {"ip":"a.b.c.d","port":N}.
bool ParseGateReplyText(const QByteArray& text, QByteArray* address, int* port);

ConnectResult ConnectWorkServer();
ConnectResult ConnectGateServer();
// Takes over the connection of an exchange whose reply wait ran out after its request went out,
// with the reply bytes received so far, to wait on for a late answer; it closes the socket.
using KeepExchange = std::function<void(int socket, QByteArray received)>;
// The whole exchange for one request text; returns the reply text or one of the texts above.
// With keep, a reply wait that runs out hands the open connection to keep (and still returns the
// time-out text) instead of closing it.
QByteArray SendPacket(const QByteArray& request, const KeepExchange& keep = {});

// Process-wide client state.
void setGateServer(const QString& host, quint16 port); // first non-empty host wins
QString gateServerHost();
quint16 gateServerPort();
QByteArray cachedWorkAddress();
int cachedWorkPort();
void setTimeouts(int connectMs, int replyMs);
void resetState();

} // namespace gateframes
