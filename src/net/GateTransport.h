#pragma once
// The request layer's door to the gate protocol: sets the gate server once per process and
// runs one blocking exchange per request text.
#include "net/GateFrames.h"

#include <QByteArray>
#include <QString>

class GateTransport
{
public:
    GateTransport() = delete;

    // Sets the gate host and port only while no gate host is set yet: the first call wins.
    static void connectorSetGateServer(const QString& host, quint16 port);
    // The reply text for request, or one of the exchange's error texts.
    static QByteArray connectorSendPacket(const QString& request);
    // The same for a request already in UTF-8, which is sent as it is; keep, when given, takes
    // over a connection whose reply wait ran out (gateframes::SendPacket).
    static QByteArray connectorSendPacketData(const QByteArray& request,
                                              const gateframes::KeepExchange& keep = {});

    // Tests only: shorter connect/gate waits and reply waits than 20 s and 60 s.
    static void setTimeoutsForTesting(int connectMs, int replyMs);
    // Tests only: forgets the gate server and the cached work server, restores the timeouts.
    static void resetForTesting();
};
