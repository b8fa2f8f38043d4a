/*
 * Reads one framed, gzip-compressed JSON request from a connection, records it and writes one
 * answer. serve() checks the header, collects the body and passes the parsed map to answer(),
 * which takes the next scripted reply or else asks normalReplyText() for the handler's. A scripted
 * misbehaviour goes through misbehave(), which sends a deliberately damaged, slow or missing
 * reply. The reads, writes and pauses take stopFd_, so start() stores it before the listener
 * begins to serve. The scripted replies, handlers and recorded requests live in the shared
 * SandboxState.
 */
#include "sandbox/WorkServer.h"
#include "sandbox/KeyTypes.h"

#include "sandbox/SandboxFrame.h"
#include "sandbox/SandboxLog.h"
#include "sandbox/SandboxState.h"
#include "sandbox/SocketIo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sandbox
{

namespace
{
constexpr int kWorkIdleMs = 30000; // a client silent this long in mid-request is dropped
constexpr int kLingerMs = 2000;    // how long a closing connection waits for the client's close
constexpr int kOverlongText = WorkServer::kClientReplyBound + 1024;
constexpr int kOversizedAnnounced = WorkServer::kClientReplyBound + 1;
constexpr int kOversizedSent = 1000;
constexpr int kPieceSize = 3;
constexpr qsizetype kReadChunk = 64 * 1024;
constexpr int kPieceGapMs = 3;
constexpr int kDripGapMs = 20;
constexpr quint8 kWrongMarker0 = 0x12;
constexpr quint8 kWrongMarker1 = 0x34;

// Picks one of three forms by the map's lone key: a list under kListContextKey becomes a JSON
// array, a string under kTextContextKey is written bare, and anything else becomes a JSON object.
// A second key beside either one makes the map a plain object.
QByteArray toJsonText(const QVariantMap& map)
{
    const QVariant list = map.value(QString::fromLatin1(SandboxServer::kListContextKey));
    if (map.size() == 1 && list.typeId() == QMetaType::QVariantList) {
        return QJsonDocument(QJsonArray::fromVariantList(list.toList()))
            .toJson(QJsonDocument::Compact);
    }
    const QVariant text = map.value(QString::fromLatin1(SandboxServer::kTextContextKey));
    if (map.size() == 1 && text.typeId() == QMetaType::QString) {
        return text.toString().toUtf8();
    }
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

QByteArray replyFrame(const QByteArray& text)
{
    return SandboxFrame::frame(SandboxFrame::kTypeRequest, SandboxFrame::gzip(text));
}
} // namespace

bool WorkServer::start(int stopFd)
{
    stopFd_ = stopFd;
    return listener_.start(stopFd, [this](int fd) { serve(fd); });
}

QByteArray WorkServer::normalReplyText(const QVariantMap& request) const
{
    const int command = request.value(QStringLiteral("command")).toInt();
    const int command2 = request.value(QStringLiteral("command2")).toInt();
    QVariantMap context;
    // Wrongly typed keys are looked for before the handler lookup, so a handler does not see a
    // request that has them; the client gets the refusal instead.
    if (const QStringList faults = KeyTypes::faults(request); !faults.isEmpty()) {
        state_.recordKeyTypeFaults(faults);
        context = KeyTypes::refusal(faults);
    } else if (const SandboxServer::Handler handler = state_.handler(command, command2)) {
        QVariantMap withBase = request;
        withBase.insert(QString::fromLatin1(SandboxServer::kWebBaseKey), state_.webBase());
        context = handler(withBase);
        // A handler asks for silence with a map holding kNoReplyKey alone, set to true. The empty
        // text returned here makes answer() close without a reply; other results carry at least
        // the command fields, so they are not empty.
        if (context.size() == 1 &&
            context.value(QString::fromLatin1(SandboxServer::kNoReplyKey)).toBool()) {
            return {};
        }
    } else {
        context = {{QStringLiteral("res"), -1}, {QStringLiteral("message"), "no handler"}};
    }
    QJsonObject reply;
    reply.insert(QStringLiteral("command"), command);
    reply.insert(QStringLiteral("command2"), command2);
    // The service nests the context as JSON text inside the JSON reply.
    reply.insert(QStringLiteral("context"), QString::fromUtf8(toJsonText(context)));
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

void WorkServer::serve(int fd)
{
    char headerBytes[SandboxFrame::kHeaderSize];
    if (SocketIo::readExact(fd, headerBytes, sizeof headerBytes, stopFd_, kWorkIdleMs) !=
        IoResult::Ok) {
        return;
    }
    const SandboxFrame::Header header = SandboxFrame::parseHeader(headerBytes);
    if (!header.markersOk || header.type != SandboxFrame::kTypeRequest ||
        header.length > kMaxRequestSize) {
        qCDebug(lcSandbox) << "work: refused frame header"
                           << QByteArray(headerBytes, sizeof headerBytes).toHex();
        SocketIo::closeGracefully(fd, stopFd_, kLingerMs);
        return;
    }
    // Grown as the bytes arrive, so an announced length alone costs no memory.
    QByteArray body;
    while (body.size() < static_cast<qsizetype>(header.length)) {
        const qsizetype at = body.size();
        // At most 64 KiB at a time: a body of 150000 bytes arrives as 65536, 65536 and 18928, and
        // the buffer grows by as much before each read.
        const qsizetype chunk = std::min<qsizetype>(header.length - at, kReadChunk);
        body.resize(at + chunk);
        if (SocketIo::readExact(fd, body.data() + at, static_cast<std::size_t>(chunk), stopFd_,
                                kWorkIdleMs) != IoResult::Ok) {
            return;
        }
    }
    RecordedRequest record;
    record.frame = QByteArray(headerBytes, sizeof headerBytes) + body;
    const auto text = SandboxFrame::gunzip(body, kMaxRequestSize);
    if (text) {
        record.text = *text;
        const QJsonDocument doc = QJsonDocument::fromJson(*text);
        if (doc.isObject()) {
            record.json = doc.object().toVariantMap();
        }
    }
    // Copied out before record is moved away. It stays empty when the text is not a JSON object,
    // and command and command2 then read as 0.
    const QVariantMap request = record.json;
    // Recorded before the gzip check, so a request with an unreadable body is on record too, with
    // its raw frame and no text.
    state_.recordRequest(std::move(record));
    if (!text) {
        qCDebug(lcSandbox) << "work: request body is not gzip, closing";
        SocketIo::closeGracefully(fd, stopFd_, kLingerMs);
        return;
    }
    answer(fd, request);
}

void WorkServer::answer(int fd, const QVariantMap& request)
{
    const std::optional<ScriptedReply> scripted = state_.takeReply();
    if (scripted && scripted->misbehaves) {
        // The handler runs even when the reply is then damaged or withheld, so its changes to the
        // sandbox's data still take place.
        misbehave(fd, scripted->misbehaviour, normalReplyText(request));
        return;
    }
    const QByteArray text = scripted ? scripted->text : normalReplyText(request);
    // Emptiness means a dropped request just for handler replies: a scripted empty text is still
    // framed and sent.
    if (!scripted && text.isEmpty()) {
        misbehave(fd, Misbehaviour::CloseEarly, text); // the handler drops the request
        return;
    }
    const QByteArray frame = replyFrame(text);
    state_.replyWriting(request);
    if (send(fd, frame)) {
        SocketIo::closeGracefully(fd, stopFd_, kLingerMs);
    }
}

void WorkServer::misbehave(int fd, Misbehaviour m, const QByteArray& normalText)
{
    const auto typed = [](quint8 m0, quint8 m1, const QByteArray& body) {
        return SandboxFrame::header(SandboxFrame::kTypeRequest, static_cast<quint32>(body.size()),
                                    m0, m1) +
               body;
    };
    bool sent = true;
    switch (m) {
    case Misbehaviour::CloseEarly:
        break;
    case Misbehaviour::Stall:
        // Holds the connection open without sending a byte, and returns past the graceful close
        // because the wait itself lasts until the client's close or a stop.
        SocketIo::waitForCloseOrStop(fd, stopFd_);
        return;
    case Misbehaviour::WrongMarkers:
        sent = send(fd, typed(kWrongMarker0, kWrongMarker1, SandboxFrame::gzip(normalText)));
        break;
    case Misbehaviour::ZeroLength:
        sent = send(fd, SandboxFrame::header(SandboxFrame::kTypeRequest, 0));
        break;
    case Misbehaviour::OversizedLength:
        sent = send(fd, SandboxFrame::header(SandboxFrame::kTypeRequest, kOversizedAnnounced) +
                            QByteArray(kOversizedSent, 'x'));
        break;
    case Misbehaviour::SplitReply:
        sent = sendInPieces(fd, replyFrame(normalText), kPieceSize, kPieceGapMs);
        break;
    case Misbehaviour::Drip:
        sent = sendInPieces(fd, replyFrame(normalText), 1, kDripGapMs);
        break;
    case Misbehaviour::TruncatedGzip: {
        const QByteArray gz = SandboxFrame::gzip(normalText);
        // Half the gzip stream under a header that announces that half: the frame is complete, the
        // stream is not.
        sent =
            send(fd, typed(SandboxFrame::kMarker0, SandboxFrame::kMarker1, gz.left(gz.size() / 2)));
        break;
    }
    case Misbehaviour::CorruptGzip:
        sent = send(fd, typed(SandboxFrame::kMarker0, SandboxFrame::kMarker1,
                              QByteArray("this body is not a gzip stream")));
        break;
    case Misbehaviour::OverlongGzip: {
        // Trailing spaces keep the text valid JSON while pushing it past the client's bound.
        QByteArray text = normalText;
        // A text of 40 bytes gets 16778200 spaces. The lower limit of 0 keeps the count from going
        // negative for a text that is already longer.
        text.append(QByteArray(std::max<qsizetype>(kOverlongText - text.size(), 0), ' '));
        sent = send(fd, replyFrame(text));
        break;
    }
    }
    if (sent) {
        SocketIo::closeGracefully(fd, stopFd_, kLingerMs);
    }
}

bool WorkServer::send(int fd, const QByteArray& bytes)
{
    return SocketIo::writeAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                              stopFd_, kWorkIdleMs) == IoResult::Ok;
}

// Cuts without regard to the header, so that can be split as well. Ten bytes with pieceSize 3 go
// as 3, 3, 3 and 1 with three pauses; a failed write or a pause that returns false ends it early.
bool WorkServer::sendInPieces(int fd, const QByteArray& bytes, int pieceSize, int gapMs)
{
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        if (at > 0 && !SocketIo::pause(stopFd_, gapMs)) {
            return false;
        }
        if (!send(fd, bytes.mid(at, pieceSize))) {
            return false;
        }
    }
    return true;
}

} // namespace sandbox
