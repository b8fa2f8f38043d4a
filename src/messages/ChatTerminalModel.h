#pragma once
// One terminal row of the conversation list: a child's terminal that exchanges voice
// messages with the user.
#include <QString>
#include <QVariantMap>

struct ChatTerminalModel {
    QString imei;
    QString terminal_name;
    QString bind_child_name;
    QString last_voice_date;
    qint64 type = 0;
    qint64 tel = 0;
    qint64 bind_child_uid = 0;
    qint64 bat = 0;

    static ChatTerminalModel fromDictionary(const QVariantMap& d)
    {
        ChatTerminalModel r;
        r.imei = d.value("imei").toString();
        r.terminal_name = d.value("terminal_name").toString();
        r.bind_child_name = d.value("bind_child_name").toString();
        r.last_voice_date = d.value("last_voice_date").toString();
        r.type = d.value("type").toLongLong();
        r.tel = d.value("tel").toLongLong();
        r.bind_child_uid = d.value("bind_child_uid").toLongLong();
        r.bat = d.value("bat").toLongLong();
        return r;
    }
};
