/*
 * Copies one reply entry into a row by exact, case-sensitive keys, so classIDs and class_ids stay
 * separate fields. The select_ fields are not read from the reply and start empty.
 */
#include "study/HomeworkRowModel.h"

HomeworkRowModel HomeworkRowModel::fromDictionary(const QVariantMap& d)
{
    // A missing key and a null value both give an empty string, so callers cannot tell them apart.
    auto text = [&d](const char* key) {
        const QVariant v = d.value(QLatin1String(key));
        return v.isNull() ? QString() : v.toString();
    };
    HomeworkRowModel m;
    m.homework_id = text("homework_id");
    m.study_names = text("study_names");
    m.plan_time = text("plan_time");
    m.title = text("title");
    m.context = text("context");
    m.mes_pic = text("mes_pic");
    m.mes_pic_thumbnail = text("mes_pic_thumbnail");
    m.className = text("className");
    m.classIDs = text("classIDs");
    m.status_name = text("status_name");
    m.mes_send_id = text("mes_send_id");
    m.uid_send = text("uid_send");
    m.subjectName = text("subjectName");
    m.subjectID = text("subjectID");
    m.object_id = text("object_id");
    m.name = text("name");
    m.message_type_name = text("message_type_name");
    m.grade_ids = text("grade_ids");
    m.class_names = text("class_names");
    m.school_id = text("school_id");
    m.group_ids = text("group_ids");
    // The one number among the fields: a missing or non-numeric value becomes 0, the same as a
    // real 0.
    m.obj_type = d.value(QStringLiteral("obj_type")).toInt();
    m.class_ids = text("class_ids");
    m.mes = text("mes");
    m.study_ids = text("study_ids");
    m.status = text("status");
    m.grade_names = text("grade_names");
    m.sender_name = text("sender_name");
    return m;
}
