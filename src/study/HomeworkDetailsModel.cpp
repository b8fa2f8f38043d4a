/*
 * Turns the reply's map into a HomeworkDetailsModel by copying each value from the key of the same
 * name, with no error for a key that is absent.
 */
#include "study/HomeworkDetailsModel.h"

HomeworkDetailsModel HomeworkDetailsModel::fromDictionary(const QVariantMap& d)
{
    // A missing key gives an invalid QVariant, which counts as null, so absent and null values
    // both become an empty string.
    auto text = [&d](const char* key) {
        const QVariant v = d.value(QLatin1String(key));
        return v.isNull() ? QString() : v.toString();
    };
    HomeworkDetailsModel m;
    m.title = text("title");
    m.context = text("context");
    m.study_ids = text("study_ids");
    m.study_names = text("study_names");
    m.class_ids = text("class_ids");
    m.class_names = text("class_names");
    m.grade_ids = text("grade_ids");
    m.grade_names = text("grade_names");
    m.group_ids = text("group_ids");
    m.school_id = text("school_id");
    m.sender_name = text("sender_name");
    m.plan_time = text("plan_time");
    m.mes = text("mes");
    m.mes_pic = text("mes_pic");
    m.mes_pic_thumbnail = text("mes_pic_thumbnail");
    m.status = text("status");
    m.message_type_name = text("message_type_name");
    // A missing or non-numeric value becomes 0.
    m.obj_type = d.value(QStringLiteral("obj_type")).toInt();
    return m;
}
