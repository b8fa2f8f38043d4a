/*
 * Turns a dictionary into a student by position, so the value order must match the struct's field
 * order.
 */
#include "attendance/LeaveStudentModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

LeaveStudentModel LeaveStudentModel::fromDictionary(const QVariantMap& d)
{
    return {qint32(number(d, "uid")),      text(d, "real_name"),  text(d, "study_num"),
            qint32(number(d, "class_id")), text(d, "class_name"), qint32(number(d, "grade_id")),
            text(d, "grade_name")};
}
