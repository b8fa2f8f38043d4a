/*
 * Passes server, timeout and send calls on to gateframes, which does the work; a text request is
 * turned into UTF-8 bytes first, a byte request goes as it is.
 */
#include "net/NetWorkImp.h"

#include "net/GateFrames.h"

void NetWorkImp::connectorSetGateServer(const QString& host, quint16 port)
{
    gateframes::setGateServer(host, port);
}

QByteArray NetWorkImp::connectorSendPacket(const QString& request)
{
    return gateframes::SendPacket(request.toUtf8());
}

QByteArray NetWorkImp::connectorSendPacketData(const QByteArray& request)
{
    return gateframes::SendPacket(request);
}

void NetWorkImp::setTimeoutsForTesting(int connectMs, int replyMs)
{
    gateframes::setTimeouts(connectMs, replyMs);
}

void NetWorkImp::resetForTesting()
{
    gateframes::resetState();
}
