#pragma once
// One conversation as the client holds it: the own side (the user) and the other side (the
// person talked to). The chat screen keeps one; the contact screens make one for a new chat.
#include <QString>
#include <QVariantMap>

class InternalMessageModel
{
public:
    static InternalMessageModel fromDictionary(const QVariantMap& dictionary);
    QVariantMap toDictionary() const;

    qint64 uid_send = 0;
    qint64 send_type = 0;
    qint64 uid_child_send = 0;
    qint64 uid_get = 0;
    qint64 uid_child_get = 0;
    qint64 get_type = 0;
    qint64 pager = 0;
    qint64 status = 0;
    qint64 gen_id = 0;
    QString last_mes_time;
    QString to_uid_name;
    QString to_uid_child_name;
};
