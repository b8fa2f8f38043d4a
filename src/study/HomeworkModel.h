#pragma once
// One row of a class's homework day list (the day-and-month screen); every field is text,
// filled by key.
#include <QString>
#include <QVariantMap>

struct HomeworkModel {
    QString mes_send_id;
    QString message_type_name;
    QString pic_mes;
    QString school_id;
    QString school_name;
    QString context;
    QString study_names;
    QString plan_time;
    QString message_type_id;
    QString title;
    QString uid_send;
    QString status_name;
    QString study_ids;
    QString get_count;
    QString class_names;
    QString study_name;
    QString row_id;

    static HomeworkModel fromDictionary(const QVariantMap& dictionary);
};
