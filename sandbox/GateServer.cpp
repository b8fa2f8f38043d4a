/*
 * Serves gate clients on sockets accepted by the listener, looping over fixed-size queries on each
 * connection. Every full query is recorded in the shared SandboxState, then compared with the
 * expected bytes; a match is answered with a gzip'd frame, either scripted through that state or
 * naming the work port. A mismatch, a failed read or write, a timeout or the stop descriptor ends
 * the loop.
 */
#include "sandbox/GateServer.h"

#include "sandbox/SandboxFrame.h"
#include "sandbox/SandboxLog.h"
#include "sandbox/SandboxState.h"
#include "sandbox/SocketIo.h"

namespace sandbox
{

namespace
{
constexpr int kGateIdleMs = 30000; // a gate client that stays silent this long is dropped
constexpr quint8 kWrongMarker0 = 0x12;
constexpr quint8 kWrongMarker1 = 0x34;
} // namespace

bool GateServer::start(int stopFd, quint16 workPort)
{
    // Both members are set before the listener starts, because serve reads them for its
    // connections.
    stopFd_ = stopFd;
    workPort_ = workPort;
    return listener_.start(stopFd, [this](int fd) { serve(fd); });
}

QByteArray GateServer::replyText(quint16 workPort)
{
    return QByteArray("{\"ip\":\"127.0.0.1\",\"port\":") + QByteArray::number(workPort) + '}';
}

void GateServer::serve(int fd)
{
    const QByteArray expected = SandboxFrame::gateQuery();
    for (;;) {
        QByteArray query(SandboxFrame::kHeaderSize, '\0');
        if (SocketIo::readExact(fd, query.data(), static_cast<std::size_t>(query.size()), stopFd_,
                                kGateIdleMs) != IoResult::Ok) {
            return; // the client closed (the normal end), went silent, or we are stopping
        }
        // Recorded before the check, so that refused queries show up in the state too.
        state_.recordGateQuery(query);
        if (query != expected) {
            qCDebug(lcSandbox) << "gate: not a gate query, closing:" << query.toHex();
            SocketIo::closeGracefully(fd, stopFd_, 1000);
            return;
        }
        QByteArray frame;
        // A scripted reply replaces the normal text for this query. With wrongMarkers, only the
        // header's marker bytes differ; the length still matches the gzip'd body, so a client has
        // just the markers to reject.
        if (const auto scripted = state_.takeGateReply()) {
            const QByteArray body = SandboxFrame::gzip(scripted->text);
            frame = scripted->wrongMarkers ? SandboxFrame::header(SandboxFrame::kTypeGate,
                                                                  static_cast<quint32>(body.size()),
                                                                  kWrongMarker0, kWrongMarker1) +
                                                 body
                                           : SandboxFrame::frame(SandboxFrame::kTypeGate, body);
        } else {
            frame = SandboxFrame::frame(SandboxFrame::kTypeGate,
                                        SandboxFrame::gzip(replyText(workPort_)));
        }
        // One write: clients expect the whole gate reply in a single read.
        if (SocketIo::writeAll(fd, frame.constData(), static_cast<std::size_t>(frame.size()),
                               stopFd_, kGateIdleMs) != IoResult::Ok) {
            return;
        }
    }
}

} // namespace sandbox
