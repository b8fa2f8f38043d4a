/*
 * Passes each call straight to gateframes, which holds the gate address, cached work server and
 * timeouts for the whole process, so no state lives here.
 */
#include "net/GateTransport.h"

#include "net/GateFrames.h"

void GateTransport::connectorSetGateServer(const QString& host, quint16 port)
{
    gateframes::setGateServer(host, port);
}

QByteArray GateTransport::connectorSendPacket(const QString& request)
{
    // With no keep callback, a reply wait that runs out closes the connection.
    return gateframes::SendPacket(request.toUtf8());
}

QByteArray GateTransport::connectorSendPacketData(const QByteArray& request,
                                                  const gateframes::KeepExchange& keep)
{
    return gateframes::SendPacket(request, keep);
}

void GateTransport::setTimeoutsForTesting(int connectMs, int replyMs)
{
    gateframes::setTimeouts(connectMs, replyMs);
}

void GateTransport::resetForTesting()
{
    gateframes::resetState();
}
