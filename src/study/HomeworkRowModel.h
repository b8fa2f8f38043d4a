#pragma once
// The homework area's all-purpose row: a list row, a detail, a subject or a recipient group,
// and the list's filter selection (the select_ fields). Filled by key from a reply entry.
#include <QString>
#include <QVariantMap>

struct HomeworkRowModel {
    QString homework_id;
    QString study_names;
    QString plan_time;
    QString title;
    QString context;
    QString mes_pic;
    QString mes_pic_thumbnail;
    QString className;
    QString classIDs;
    QString status_name;
    QString mes_send_id;
    QString uid_send;
    QString subjectName;
    QString subjectID;
    QString select_subjectIDs;
    QString select_classNames;
    QString select_classIDs;
    QString select_date;
    QString object_id;
    QString name;
    QString message_type_name;
    QString grade_ids;
    QString class_names;
    QString school_id;
    QString group_ids;
    int obj_type = 0;
    QString class_ids;
    QString mes;
    QString study_ids;
    QString status;
    QString grade_names;
    QString sender_name;

    // Numbers become their decimal text; keys the model lacks are ignored, missing keys stay
    // empty (obj_type 0).
    static HomeworkRowModel fromDictionary(const QVariantMap& dictionary);
};
