#pragma once
// One student's swipe in a list of students (4/8, 4/12) or of a student's day (4/5).
#include <QString>
#include <QVariantMap>

struct StudentSwipeModel {
    qint32 student_uid = 0;
    QString real_name;
    QString grade_id;
    QString grade_name;
    qint32 class_id = 0;
    QString class_name;
    QString dorm_id;
    QString dorm_name;
    QString room_id;
    QString room_name;
    QString attendance_name;
    QString swing_date;
    qint32 attendance_result = 0;
    qint64 IMEI = 0;
    qint64 imei = 0;
    QString tel; // several numbers separated by ","
    bool open = false;

    bool isOpen() const { return open; }

    static StudentSwipeModel fromDictionary(const QVariantMap& d);
};
