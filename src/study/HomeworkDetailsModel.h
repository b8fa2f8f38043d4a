#pragma once
// One homework as the detail screen shows it, filled by key from the 5/7 reply.
#include <QString>
#include <QVariantMap>

struct HomeworkDetailsModel {
    QString title;
    QString context;
    QString study_ids;
    QString study_names;
    QString class_ids;
    QString class_names;
    QString grade_ids;
    QString grade_names;
    QString group_ids;
    QString school_id;
    QString sender_name;
    QString plan_time;
    QString mes;
    QString mes_pic;
    QString mes_pic_thumbnail;
    QString status;
    QString message_type_name;
    int obj_type = 0;

    static HomeworkDetailsModel fromDictionary(const QVariantMap& dictionary);
};
