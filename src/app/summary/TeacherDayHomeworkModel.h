#pragma once
// One homework of the teacher's homework list (reply 5/2).
#include <QString>
#include <QVariantMap>

struct TeacherDayHomeworkModel {
    QString study_names;
    QString context;

    static TeacherDayHomeworkModel fromDictionary(const QVariantMap& dictionary);
};
