#pragma once
// One card swipe of a student. attendance_name and swing_date read "没有信息" while empty;
// swing_date is given with every "T" replaced by a blank.
#include <QString>
#include <QVariant>
#include <QVariantMap>

class LatestSwipeModel
{
public:
    static LatestSwipeModel fromDictionary(const QVariantMap& dictionary);

    QString room_id;
    QString real_name;
    QString study_num;
    QString class_name;
    QString imei;
    QString grade_name;
    QVariant attendance_result;
    QVariant grade_id;
    QVariant dorm_id;
    QVariant attendance_id;
    QVariant class_id;

    QString attendance_name();
    void setAttendance_name(const QString& value) { m_attendance_name = value; }
    QString swing_date();
    void setSwing_date(const QString& value) { m_swing_date = value; }

private:
    QString m_attendance_name;
    QString m_swing_date;
};
