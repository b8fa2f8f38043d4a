/*
 * Builds a student record from one reply row, reading each field under its own key.
 */
#include "attendance/StudentSwipeModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

StudentSwipeModel StudentSwipeModel::fromDictionary(const QVariantMap& d)
{
    StudentSwipeModel m;
    m.student_uid = qint32(number(d, "student_uid"));
    m.real_name = text(d, "real_name");
    m.grade_id = text(d, "grade_id");
    m.grade_name = text(d, "grade_name");
    m.class_id = qint32(number(d, "class_id"));
    m.class_name = text(d, "class_name");
    m.dorm_id = text(d, "dorm_id");
    m.dorm_name = text(d, "dorm_name");
    m.room_id = text(d, "room_id");
    m.room_name = text(d, "room_name");
    m.attendance_name = text(d, "attendance_name");
    m.swing_date = text(d, "swing_date");
    m.attendance_result = qint32(number(d, "attendance_result"));
    // Map keys are case-sensitive, so both spellings are read and kept apart, in 64 bits because a
    // 15-digit IMEI overflows 32.
    m.IMEI = number(d, "IMEI");
    m.imei = number(d, "imei");
    m.tel = text(d, "tel");
    // open is not read from the row, so a new record starts closed.
    return m;
}
