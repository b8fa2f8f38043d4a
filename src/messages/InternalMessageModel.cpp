/*
 * Converts a conversation to a string-keyed dictionary and back, using the same twelve keys in
 * both directions.
 */
#include "messages/InternalMessageModel.h"

InternalMessageModel InternalMessageModel::fromDictionary(const QVariantMap& d)
{
    InternalMessageModel m;
    // A missing key or a text that is not a number gives 0, which is also the field's default, so
    // absent and zero look alike afterwards.
    m.uid_send = d.value("uid_send").toLongLong();
    m.send_type = d.value("send_type").toLongLong();
    m.uid_child_send = d.value("uid_child_send").toLongLong();
    m.uid_get = d.value("uid_get").toLongLong();
    m.uid_child_get = d.value("uid_child_get").toLongLong();
    m.get_type = d.value("get_type").toLongLong();
    m.pager = d.value("pager").toLongLong();
    m.status = d.value("status").toLongLong();
    m.gen_id = d.value("gen_id").toLongLong();
    m.last_mes_time = d.value("last_mes_time").toString();
    m.to_uid_name = d.value("to_uid_name").toString();
    m.to_uid_child_name = d.value("to_uid_child_name").toString();
    return m;
}

QVariantMap InternalMessageModel::toDictionary() const
{
    // Zeros and empty strings are written too. A key renamed here must be renamed in
    // fromDictionary, or its value is lost on the way back.
    return {{"uid_send", uid_send},       {"send_type", send_type},
            {"uid_child_send", uid_child_send}, {"uid_get", uid_get},
            {"uid_child_get", uid_child_get}, {"get_type", get_type},
            {"pager", pager},             {"status", status},
            {"gen_id", gen_id},           {"last_mes_time", last_mes_time},
            {"to_uid_name", to_uid_name}, {"to_uid_child_name", to_uid_child_name}};
}
