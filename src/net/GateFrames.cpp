#include "net/GateFrames.h"

#include "net/NetLog.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>

namespace gateframes
{

namespace
{

struct ClientState {
    QMutex mutex;
    QString gateHost;
    quint16 gatePort = 0;
    // The work server named by the gate; written by a gate query while other exchanges read it.
    QByteArray workAddress;
    int workPort = 0;
};

ClientState& state()
{
    static ClientState* s = new ClientState(); // lives for the process
    return *s;
}

std::atomic<int> g_connectTimeoutMs{kDefaultConnectTimeoutMs};
std::atomic<int> g_replyTimeoutMs{kDefaultReplyTimeoutMs};

const unsigned char kGateQuery[kHeaderSize] = {0x55, 0xAA, 0x02, 0x00, 0x00, 0x00, 0x00};

// A byte area that keeps its size between exchanges and grows for one large reply.
class Area
{
public:
    explicit Area(std::size_t size) : m_bytes(new unsigned char[size]), m_size(size) {}
    unsigned char* data() { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    // At least size bytes, keeping the first used ones.
    void grow(std::size_t size, std::size_t used)
    {
        if (size <= m_size) {
            return;
        }
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
        std::memcpy(bytes.get(), m_bytes.get(), std::min(used, m_size));
        m_bytes = std::move(bytes);
        m_size = size;
    }
    // Back to size bytes when a large reply grew it, so idle workers do not hold megabytes.
    void shrink(std::size_t size)
    {
        if (m_size > size) {
            m_bytes.reset(new unsigned char[size]);
            m_size = size;
        }
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_size;
};

// Each worker thread keeps its zlib streams and its receive area: set up once and reset per
// use, so an exchange does not pay for allocating and freeing them.
struct Scratch {
    Scratch()
    {
        deflateOk = deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
        inflateOk = inflateInit2(&inflater, 31) == Z_OK;
    }
    ~Scratch()
    {
        if (deflateOk) {
            deflateEnd(&deflater);
        }
        if (inflateOk) {
            inflateEnd(&inflater);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    z_stream deflater{};
    z_stream inflater{};
    bool deflateOk = false;
    bool inflateOk = false;
    Area receiveArea{kAreaSize};
};

Scratch& scratch()
{
    thread_local Scratch s;
    return s;
}

quint32 bodyLengthOf(const unsigned char* header)
{
    return (quint32(header[3]) << 24) | (quint32(header[4]) << 16) | (quint32(header[5]) << 8) |
           quint32(header[6]);
}

class SocketCloser
{
public:
    explicit SocketCloser(int fd) : m_fd(fd) {}
    ~SocketCloser()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Waits until fd is ready for events; 1 ready, 0 timed out, -1 error. Interruptions do not
// restart the clock.
int waitFor(int fd, short events, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, left > 0 ? int(left) : 0);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        return r < 0 ? -1 : (r == 0 ? 0 : 1);
    }
}

int newSocket()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Connects the non-blocking socket fd, waiting at most timeoutMs for the connection.
bool connectWithin(int fd, const sockaddr_in& addr, int timeoutMs)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EINTR) {
        return false;
    }
    if (waitFor(fd, POLLOUT, timeoutMs) != 1) {
        return false;
    }
    int error = 0;
    socklen_t len = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

// Hands all of data to the socket, waiting for writability within timeoutMs per wait.
bool sendAll(int fd, const unsigned char* data, std::size_t length, int timeoutMs)
{
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitFor(fd, POLLOUT, timeoutMs) != 1) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

bool workAddress(sockaddr_in* addr)
{
    QByteArray address;
    int port = 0;
    {
        ClientState& s = state();
        QMutexLocker lock(&s.mutex);
        address = s.workAddress;
        port = s.workPort;
    }
    std::memset(addr, 0, sizeof *addr);
    addr->sin_family = AF_INET;
    addr->sin_port = htons(quint16(port));
    return ::inet_pton(AF_INET, address.constData(), &addr->sin_addr) == 1;
}

// Reads the gate's reply frame into area, as many reads as it takes: a stream socket may hand
// an honest reply over in pieces. Reading stops once the header and the body it announces are
// in, the header's markers are wrong (the caller asks again), the body announced would not fit
// the area (what came is judged as it stands), or the gate closes the connection or fails; the
// caller judges what came. The whole reply must arrive within timeoutMs: a gate that drips its
// answer is given up there, as one that stays silent is.
struct GateRead {
    std::size_t received = 0;
    bool timedOut = false;
};

GateRead readGateReply(int fd, unsigned char* area, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    GateRead read;
    for (;;) {
        if (read.received >= kHeaderSize) {
            if (area[0] != 0x55 || area[1] != 0xAA) {
                return read;
            }
            const std::size_t frameLength = kHeaderSize + bodyLengthOf(area);
            if (read.received >= frameLength || frameLength > kAreaSize) {
                return read;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || waitFor(fd, POLLIN, int(left)) != 1) {
            read.timedOut = true;
            return read;
        }
        const ssize_t n = ::recv(fd, area + read.received, kAreaSize - read.received, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        if (n <= 0) {
            return read; // closed or failed: judged as far as it came
        }
        read.received += std::size_t(n);
    }
}

} // namespace

int GzipCompress(const unsigned char* source, std::size_t sourceLength, unsigned char* dest,
                 std::size_t* destLength)
{
    if (source == nullptr || sourceLength == 0 || dest == nullptr || destLength == nullptr ||
        sourceLength > UINT_MAX || *destLength > UINT_MAX) {
        return -1;
    }
    Scratch& scratchArea = scratch();
    z_stream& s = scratchArea.deflater;
    if (!scratchArea.deflateOk || deflateReset(&s) != Z_OK) {
        return -1;
    }
    s.next_in = const_cast<Bytef*>(source);
    s.avail_in = uInt(sourceLength);
    s.next_out = dest;
    s.avail_out = uInt(*destLength);
    while (s.avail_in != 0 && s.total_out < *destLength) {
        if (deflate(&s, Z_NO_FLUSH) != Z_OK) {
            return -1;
        }
    }
    if (s.avail_in != 0) {
        return int(s.avail_in);
    }
    int ret = Z_OK;
    while ((ret = deflate(&s, Z_FINISH)) == Z_OK) {
    }
    if (ret != Z_STREAM_END) {
        return -1;
    }
    *destLength = s.total_out;
    return 0;
}

int GzipDecompress(const unsigned char* source, std::size_t sourceLength, unsigned char* dest,
                   std::size_t* destLength)
{
    if (dest == nullptr || destLength == nullptr || (source == nullptr && sourceLength != 0) ||
        sourceLength > UINT_MAX || *destLength > UINT_MAX) {
        return -1;
    }
    Scratch& scratchArea = scratch();
    z_stream& s = scratchArea.inflater;
    if (!scratchArea.inflateOk || inflateReset(&s) != Z_OK) {
        return -1;
    }
    s.next_in = const_cast<Bytef*>(source);
    s.avail_in = uInt(sourceLength);
    s.next_out = dest;
    s.avail_out = uInt(*destLength);
    // A truncated stream gives the text so far and an over-long one is cut at the capacity.
    for (;;) {
        if (s.avail_in == 0 || s.avail_out == 0) {
            break;
        }
        const uInt inBefore = s.avail_in;
        const uInt outBefore = s.avail_out;
        const int ret = inflate(&s, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            return -1;
        }
        if (s.avail_in == inBefore && s.avail_out == outBefore) {
            if (ret == Z_BUF_ERROR) {
                break;
            }
            return -1;
        }
    }
    *destLength = s.total_out;
    return 0;
}

int GzipInflate(const unsigned char* source, std::size_t sourceLength, std::size_t maxLength,
                QByteArray* text)
{
    if (text == nullptr || (source == nullptr && sourceLength != 0) || sourceLength > UINT_MAX ||
        maxLength >= std::size_t(std::numeric_limits<qsizetype>::max())) {
        return -1;
    }
    Scratch& scratchArea = scratch();
    z_stream& s = scratchArea.inflater;
    if (!scratchArea.inflateOk || inflateReset(&s) != Z_OK) {
        return -1;
    }
    // One byte past the bound tells an over-long text from one of exactly maxLength bytes.
    const std::size_t limit = maxLength + 1;
    // The gzip trailer states the text's length (modulo 4 GiB): trusted only as a first size,
    // within what deflate can reach from this many bytes and within the bound.
    std::size_t capacity = std::max<std::size_t>(sourceLength * 4, 4096);
    if (sourceLength >= 18) {
        const unsigned char* t = source + sourceLength - 4;
        const std::size_t stated = std::size_t(t[0]) | (std::size_t(t[1]) << 8) |
                                   (std::size_t(t[2]) << 16) | (std::size_t(t[3]) << 24);
        if (stated <= sourceLength * 1032) {
            capacity = std::max<std::size_t>(stated + 1, 64);
        }
    }
    capacity = std::min(capacity, limit);
    text->resize(qsizetype(capacity));
    s.next_in = const_cast<Bytef*>(source);
    s.avail_in = uInt(sourceLength);
    std::size_t produced = 0;
    for (;;) {
        if (produced == capacity) {
            if (capacity == limit) {
                text->clear();
                return 1;
            }
            capacity = std::min(capacity * 2, limit);
            text->resize(qsizetype(capacity));
        }
        const std::size_t room = std::min<std::size_t>(capacity - produced, UINT_MAX);
        s.next_out = reinterpret_cast<Bytef*>(text->data()) + produced;
        s.avail_out = uInt(room);
        const uInt inBefore = s.avail_in;
        const int ret = inflate(&s, Z_NO_FLUSH);
        const std::size_t made = room - s.avail_out;
        produced += made;
        if (ret == Z_STREAM_END) {
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            text->clear();
            return -1;
        }
        if (made == 0 && s.avail_in == inBefore) {
            // All input used without the end of the stream: the text so far.
            break;
        }
    }
    if (produced > maxLength) {
        text->clear();
        return 1;
    }
    text->resize(qsizetype(produced));
    return 0;
}

QByteArray buildRequestFrame(const QByteArray& text, int type)
{
    // Compressed straight into the frame, sized by what deflate can need at most.
    Scratch& scratchArea = scratch();
    std::size_t length = kAreaSize;
    // Reset first: a finished stream's state understates the gzip wrapper in the bound.
    if (scratchArea.deflateOk && text.size() > 0 && std::size_t(text.size()) <= UINT_MAX &&
        deflateReset(&scratchArea.deflater) == Z_OK) {
        length = std::min<std::size_t>(deflateBound(&scratchArea.deflater, uLong(text.size())),
                                       kAreaSize);
    }
    QByteArray frame(qsizetype(kHeaderSize + length), Qt::Uninitialized);
    auto* area = reinterpret_cast<unsigned char*>(frame.data());
    if (GzipCompress(reinterpret_cast<const unsigned char*>(text.constData()),
                     std::size_t(text.size()), area + kHeaderSize, &length) != 0) {
        return {};
    }
    area[0] = 0x55;
    area[1] = 0xAA;
    area[2] = static_cast<unsigned char>(type);
    area[3] = static_cast<unsigned char>(length >> 24);
    area[4] = static_cast<unsigned char>(length >> 16);
    area[5] = static_cast<unsigned char>(length >> 8);
    area[6] = static_cast<unsigned char>(length);
    frame.truncate(qsizetype(kHeaderSize + length));
    return frame;
}

ReplyFrameState ReadReplyFrame(const unsigned char* data, std::size_t received, QByteArray* text)
{
    if (received < kHeaderSize) {
        return ReplyFrameState::NeedMore;
    }
    if (data[0] != 0x55 || data[1] != 0xAA) {
        return ReplyFrameState::Invalid;
    }
    const std::size_t bodyLength = bodyLengthOf(data);
    // A frame beyond the bound is refused before anything beyond its header is read.
    if (bodyLength == 0) {
        return ReplyFrameState::Invalid;
    }
    if (bodyLength > kMaxReplyLength) {
        return ReplyFrameState::TooLarge;
    }
    if (received < kHeaderSize + bodyLength) {
        return ReplyFrameState::NeedMore;
    }
    QByteArray inflated;
    switch (GzipInflate(data + kHeaderSize, bodyLength, kMaxReplyLength, &inflated)) {
    case 0:
        break;
    case 1:
        return ReplyFrameState::TooLarge;
    default:
        return ReplyFrameState::CompressError;
    }
    if (text != nullptr) {
        *text = std::move(inflated);
    }
    return ReplyFrameState::Complete;
}

bool ParseGateReplyText(const QByteArray& text, QByteArray* address, int* port)
{
    if (text.isEmpty() || text.size() >= qsizetype(kGateTextArea) || text.contains("null")) {
        return false;
    }
    const qsizetype i = text.indexOf("ip");
    const qsizetype p = text.indexOf("port");
    const qsizetype close = text.lastIndexOf('}');
    if (i < 0 || p < 0) {
        return false;
    }
    // The copy is positional; refuse positions that do not frame an address and a port.
    const qsizetype addressStart = i + 5;
    const qsizetype addressEnd = p - 3;
    const qsizetype portStart = p + 6;
    if (addressEnd <= addressStart || close < portStart) {
        return false;
    }
    const QByteArray addressText = text.mid(addressStart, addressEnd - addressStart);
    // Decimal value: leading white space skipped, reading stops at the first non-digit.
    const QByteArray portText = text.mid(portStart, close - portStart);
    qsizetype k = 0;
    while (k < portText.size() &&
           (portText[k] == ' ' || (portText[k] >= '\t' && portText[k] <= '\r'))) {
        ++k;
    }
    bool negative = false;
    if (k < portText.size() && (portText[k] == '-' || portText[k] == '+')) {
        negative = portText[k] == '-';
        ++k;
    }
    long value = 0;
    for (; k < portText.size() && portText[k] >= '0' && portText[k] <= '9'; ++k) {
        value = value * 10 + (portText[k] - '0');
        if (value > 65535) {
            return false;
        }
    }
    if (negative && value != 0) {
        return false;
    }
    if (address != nullptr) {
        *address = addressText;
    }
    if (port != nullptr) {
        *port = int(value);
    }
    return true;
}

GateReplyState ParseGateReplyFrame(const unsigned char* data, std::size_t length,
                                   QByteArray* address, int* port)
{
    if (length < kHeaderSize) {
        return GateReplyState::Busy;
    }
    if (data[0] != 0x55 || data[1] != 0xAA) {
        return GateReplyState::WrongMarkers;
    }
    // Only the bytes actually received are inflated, whatever the header announces.
    const std::size_t bodyLength = std::min<std::size_t>(bodyLengthOf(data), length - kHeaderSize);
    unsigned char textArea[kGateTextArea] = {};
    std::size_t textLength = kGateTextArea;
    if (GzipDecompress(data + kHeaderSize, bodyLength, textArea, &textLength) != 0) {
        return GateReplyState::CompressError;
    }
    const auto* end = static_cast<const unsigned char*>(std::memchr(textArea, 0, kGateTextArea));
    if (end == nullptr) {
        return GateReplyState::Busy; // 256 bytes or more: no room for the address text
    }
    const QByteArray text(reinterpret_cast<const char*>(textArea), end - textArea);
    return ParseGateReplyText(text, address, port) ? GateReplyState::Ok : GateReplyState::Busy;
}

ConnectResult ConnectWorkServer()
{
    sockaddr_in addr;
    if (!workAddress(&addr)) {
        return {-1, kConnectWorkFailed};
    }
    const int fd = newSocket();
    if (fd < 0) {
        return {-1, kConnectWorkFailed};
    }
    SocketCloser closer(fd);
    if (!connectWithin(fd, addr, g_connectTimeoutMs.load())) {
        return {-1, kConnectWorkFailed};
    }
    return {closer.release(), 0};
}

ConnectResult ConnectGateServer()
{
    const int connectMs = g_connectTimeoutMs.load();
    const int gateFd = newSocket();
    if (gateFd < 0) {
        return {-1, kConnectGateFailed};
    }
    SocketCloser gateCloser(gateFd);

    const QByteArray host = gateServerHost().toUtf8();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.isEmpty() || ::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        return {-1, kConnectGateFailed};
    }
    sockaddr_in gateAddr;
    std::memcpy(&gateAddr, found->ai_addr, sizeof gateAddr);
    ::freeaddrinfo(found);
    gateAddr.sin_port = htons(gateServerPort());
    if (!connectWithin(gateFd, gateAddr, connectMs)) {
        return {-1, kConnectGateFailed};
    }

    unsigned char* area = scratch().receiveArea.data();
    QByteArray address;
    int port = 0;
    for (int attempt = 1;; ++attempt) {
        if (attempt > kMaxGateQueries) {
            return {-1, kWorkServerBusy};
        }
        const ssize_t sent = ::send(gateFd, kGateQuery, sizeof kGateQuery, MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return {-1, kConnectGateFailed};
        }
        const GateRead read = readGateReply(gateFd, area, connectMs);
        if (read.timedOut) {
            return {-1, kConnectGateFailed};
        }
        if (read.received < kHeaderSize) {
            return {-1, kWorkServerBusy};
        }
        const GateReplyState st = ParseGateReplyFrame(area, read.received, &address, &port);
        if (st == GateReplyState::WrongMarkers) {
            continue;
        }
        if (st == GateReplyState::CompressError) {
            return {-1, kCompressError};
        }
        if (st == GateReplyState::Busy) {
            return {-1, kWorkServerBusy};
        }
        break;
    }
    ::close(gateCloser.release());

    sockaddr_in workAddr{};
    workAddr.sin_family = AF_INET;
    workAddr.sin_port = htons(quint16(port));
    if (::inet_pton(AF_INET, address.constData(), &workAddr.sin_addr) != 1) {
        return {-1, kConnectGateFailed};
    }
    const int workFd = newSocket();
    if (workFd < 0) {
        return {-1, kConnectGateFailed};
    }
    SocketCloser workCloser(workFd);
    if (!connectWithin(workFd, workAddr, connectMs)) {
        return {-1, kConnectGateFailed};
    }
    {
        ClientState& s = state();
        QMutexLocker lock(&s.mutex);
        s.workAddress = address;
        s.workPort = port;
    }
    return {workCloser.release(), 0};
}

QByteArray SendPacket(const QByteArray& request, const KeepExchange& keep)
{
    const bool cached = !cachedWorkAddress().isEmpty();
    const ConnectResult connected = cached ? ConnectWorkServer() : ConnectGateServer();
    if (!connected.ok()) {
        LPLOG(lcNet) << "=====_gateServerIP:" << gateServerHost()
                     << "= _workServerIP:" << QString::fromLatin1(cachedWorkAddress()) << "======";
        switch (connected.failure) {
        case kConnectWorkFailed:
            return kWorkFailedText;
        case kWorkServerBusy:
            return kBusyText;
        case kCompressError:
            return kCompressErrorText;
        default:
            return kGateFailedText;
        }
    }
    SocketCloser closer(connected.socket);
    const int fd = connected.socket;
    const int replyMs = g_replyTimeoutMs.load();
    // The reply wait bounds the whole exchange too, not only each silence: a peer that drips
    // its answer a byte at a time would otherwise hold the request for as long as it likes.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(replyMs);
    const auto left = [deadline] {
        return int(std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                   .count()));
    };

    const QByteArray frame = buildRequestFrame(request);
    if (frame.isEmpty()) {
        return kCompressErrorText;
    }
    if (!sendAll(fd, reinterpret_cast<const unsigned char*>(frame.constData()),
                 std::size_t(frame.size()), replyMs)) {
        return kSocketErrorText;
    }
    LPLOG(lcNet) << "设置成功 send";

    Area& area = scratch().receiveArea;
    // A large reply's area goes when its exchange ends, however it ends.
    struct AreaShrinker {
        Area& area;
        ~AreaShrinker() { area.shrink(kAreaSize); }
    } shrinker{area};
    std::size_t received = 0;
    for (;;) {
        const int ready = waitFor(fd, POLLIN, left());
        if (ready == 0 && keep) {
            // The service holds the request: its answer may come yet, on this connection.
            keep(closer.release(),
                 QByteArray(reinterpret_cast<const char*>(area.data()), qsizetype(received)));
            return kTimeoutText;
        }
        if (ready != 1) {
            return kTimeoutText;
        }
        const ssize_t n = ::recv(fd, area.data() + received, area.size() - received, 0);
        LPLOG(lcNet) << "接受 receive";
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return kSocketErrorText;
        }
        if (n == 0) {
            return kDisconnectText;
        }
        received += std::size_t(n);
        QByteArray text;
        switch (ReadReplyFrame(area.data(), received, &text)) {
        case ReplyFrameState::NeedMore:
            // The header has passed the reader's bound check once it is complete.
            if (received >= kHeaderSize) {
                area.grow(kHeaderSize + bodyLengthOf(area.data()), received);
            }
            continue;
        case ReplyFrameState::Invalid:
            return kInvalidText;
        case ReplyFrameState::TooLarge:
            return kTooLargeText;
        case ReplyFrameState::CompressError:
            return kCompressErrorText;
        case ReplyFrameState::Complete:
            return text;
        }
    }
}

void setGateServer(const QString& host, quint16 port)
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.gateHost.isEmpty() && !host.isEmpty()) {
        s.gateHost = host;
        s.gatePort = port;
    }
}

QString gateServerHost()
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.gateHost;
}

quint16 gateServerPort()
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.gatePort;
}

QByteArray cachedWorkAddress()
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.workAddress;
}

int cachedWorkPort()
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.workPort;
}

void setTimeouts(int connectMs, int replyMs)
{
    g_connectTimeoutMs.store(connectMs);
    g_replyTimeoutMs.store(replyMs);
}

void resetState()
{
    ClientState& s = state();
    QMutexLocker lock(&s.mutex);
    s.gateHost.clear();
    s.gatePort = 0;
    s.workAddress.clear();
    s.workPort = 0;
    g_connectTimeoutMs.store(kDefaultConnectTimeoutMs);
    g_replyTimeoutMs.store(kDefaultReplyTimeoutMs);
}

} // namespace gateframes
