#pragma once
// One student's swipe among the students of one class (4/18) or one room (4/19).
#include <QString>
#include <QVariantMap>

struct UnitStudentSwipeModel {
    QString swing_date;
    qint32 attendance_id = 0;
    QString attendance_name;
    qint32 class_id = 0;
    QString class_name;
    QString grade_id;
    QString grade_name;
    qint32 student_uid = 0;
    QString real_name;
    qint32 attendance_result = 0; // result code of the daily lists
    qint32 result = 0;            // result code of the room lists
    qint64 IMEI = 0;
    QString tel; // contacts' numbers separated by ","

    static UnitStudentSwipeModel fromDictionary(const QVariantMap& d);
};
