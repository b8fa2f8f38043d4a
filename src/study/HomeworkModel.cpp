/*
 * Copies a homework row's dictionary into a struct of strings, each field read from the key of its
 * own name, with an absent or null value becoming an empty string.
 */
#include "study/HomeworkModel.h"

namespace
{
QString textOf(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QLatin1String(key));
    // An absent key yields an invalid variant, which also counts as null. A number comes out as
    // its digits, so 12 is stored as "12".
    return v.isNull() ? QString() : v.toString();
}
} // namespace

HomeworkModel HomeworkModel::fromDictionary(const QVariantMap& d)
{
    HomeworkModel m;
    m.mes_send_id = textOf(d, "mes_send_id");
    m.message_type_name = textOf(d, "message_type_name");
    m.pic_mes = textOf(d, "pic_mes");
    m.school_id = textOf(d, "school_id");
    m.school_name = textOf(d, "school_name");
    m.context = textOf(d, "context");
    m.study_names = textOf(d, "study_names");
    m.plan_time = textOf(d, "plan_time");
    m.message_type_id = textOf(d, "message_type_id");
    m.title = textOf(d, "title");
    m.uid_send = textOf(d, "uid_send");
    m.status_name = textOf(d, "status_name");
    m.study_ids = textOf(d, "study_ids");
    m.get_count = textOf(d, "get_count");
    m.class_names = textOf(d, "class_names");
    m.study_name = textOf(d, "study_name");
    m.row_id = textOf(d, "row_id");
    return m;
}
