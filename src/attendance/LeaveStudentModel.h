#pragma once
// One student of a class (16/5), offered when a teacher writes a leave note.
#include <QString>
#include <QVariantMap>

struct LeaveStudentModel {
    qint32 uid = 0;
    QString real_name;
    QString study_num;
    qint32 class_id = 0;
    QString class_name;
    qint32 grade_id = 0;
    QString grade_name;

    static LeaveStudentModel fromDictionary(const QVariantMap& d);
};
