#pragma once
// Delivers a push payload to a running client: one JSON object per line over the client's
// local socket (PushClient::socketName() of its profile). Also builds the notification the
// push service sends for a message: the alert part, the service's own part and the "mes"
// text of seven comma-separated fields.
#include <QString>
#include <QVariantMap>

namespace sandbox
{

// One message as the push service carries it. The defaults are a message for the sandbox's
// "parent" account about its first child.
struct PushMessage {
    int msgType = 2;
    qint64 msgId = 1;
    qint64 schoolId = 1;
    qint64 uidGet = 1002;
    qint64 uidChildGet = 2001;
    int getType = 1; // 0 a teacher, otherwise a parent
    qint64 originalId = 1;
    QString alert = QStringLiteral("您有一条新消息");
};

// The id of the first record the seed makes of a message type's kind: notices and homework are
// numbered from 5001, exams from 300; 1 for the other kinds.
qint64 firstSeededRecordId(int msgType);

// The notification of message: {"aps": {...}, "xg": {...}, "mes": "type,id,school,..."}.
QVariantMap pushNotification(const PushMessage& message);

// The local socket a client with that profile folder listens on (the folder must exist).
QString pushSocketName(const QString& profileFolder);
// The profile folder of "lumapost --sandbox": LUMAPOST_HOME when set, else its own folder.
QString sandboxProfileFolder();

// True when the whole line was written to a listening client. opened: the user opened the
// notification from outside the program (a tap on it while the program was in the background),
// so the client routes it to its screens; otherwise it arrives in whatever state the client is.
bool sendPush(const QString& socketName, const QVariantMap& payload, bool opened = false);
bool sendPush(const QString& socketName, const PushMessage& message, bool opened = false);

} // namespace sandbox
