#pragma once
// The teacher's latest homework (reply context of 5/9); title, context and study_name are the
// empty text when the reply has none.
#include <QString>
#include <QVariantMap>

struct TeacherLatestHomeworkModel {
    QString title;
    QString context;
    QString study_name;
    QString plan_time;

    static TeacherLatestHomeworkModel fromDictionary(const QVariantMap& dictionary);
};
