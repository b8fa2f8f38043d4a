#include "sandbox/PushSender.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

namespace sandbox
{

bool sendPush(const QString& socketName, const QVariantMap& payload)
{
    constexpr int kTimeoutMs = 2000;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    const QByteArray line =
        QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact) + '\n';
    if (socket.write(line) != line.size()) {
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace sandbox
