/*
 * Turns a dictionary into a swipe by position, so the value order must follow the struct's fields.
 */
#include "attendance/ParentSwipeModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

ParentSwipeModel ParentSwipeModel::fromDictionary(const QVariantMap& d)
{
    return {text(d, "swing_date"), text(d, "attendance_name"),
            qint32(number(d, "attendance_result")), qint32(number(d, "attendance_id"))};
}
