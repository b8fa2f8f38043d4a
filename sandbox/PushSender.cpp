/*
 * Builds a push notification and writes it to a client's local socket. The profile folder
 * determines the socket name, so sender and client must start from the same folder. The
 * PushMessage overload of sendPush builds the payload and passes it to the map overload, which
 * does the blocking socket work and reports failure as false.
 */
#include "sandbox/PushSender.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>

namespace sandbox
{

qint64 firstSeededRecordId(int msgType)
{
    switch (msgType) {
    case 2: // notices
    case 3: // homework
        return 5001;
    case 4: // exams
        return 300;
    default:
        return 1;
    }
}

QVariantMap pushNotification(const PushMessage& message)
{
    // The fields are read by position, so their order must stay. A default PushMessage gives
    // "2,1,1,1002,2001,1,1".
    const QStringList fields{QString::number(message.msgType),     QString::number(message.msgId),
                             QString::number(message.schoolId),    QString::number(message.uidGet),
                             QString::number(message.uidChildGet), QString::number(message.getType),
                             QString::number(message.originalId)};
    return {
        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), message.alert},
                                            {QStringLiteral("badge"), 1},
                                            {QStringLiteral("sound"), QStringLiteral("default")}}},
        {QStringLiteral("xg"),
         QVariantMap{{QStringLiteral("bid"), message.msgId},
                     {QStringLiteral("ts"), QDateTime::currentSecsSinceEpoch()}}},
        {QStringLiteral("mes"), fields.join(QLatin1Char(','))}};
}

QString pushSocketName(const QString& profileFolder)
{
    // The client's rule: a hash of the canonical profile path, so that one name belongs to
    // one profile whatever path spelling reached it.
    const QByteArray folder = QDir(profileFolder).canonicalPath().toUtf8();
    // Sixteen hex digits are the first 8 bytes of the hash. For a folder that does not exist
    // canonicalPath() is empty, so all such folders would share one name.
    return QStringLiteral("lumapost-push-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

QString sandboxProfileFolder()
{
    const QString home = qEnvironmentVariable("LUMAPOST_HOME");
    // A variable set to an empty text counts as unset.
    if (!home.isEmpty()) {
        return home;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lumapost-sandbox");
}

bool sendPush(const QString& socketName, const QVariantMap& payload, bool opened)
{
    // The client's envelope of an opened notification: the one key around the notification.
    const QVariantMap object =
        opened ? QVariantMap{{QStringLiteral("lumapost.openedNotification"), payload}} : payload;
    constexpr int kTimeoutMs = 2000;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    // Compact JSON has no raw line breaks, since those inside texts are escaped, so the added one
    // marks the end of the message.
    const QByteArray line =
        QJsonDocument(QJsonObject::fromVariantMap(object)).toJson(QJsonDocument::Compact) + '\n';
    if (socket.write(line) != line.size()) {
        return false;
    }
    // write() may only queue the bytes, so they are drained before success is reported. The
    // timeout applies to each wait, not to the whole loop.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

bool sendPush(const QString& socketName, const PushMessage& message, bool opened)
{
    return sendPush(socketName, pushNotification(message), opened);
}

} // namespace sandbox
