/*
 * Fills the struct by position from a reply map, so the values must stay in the order its fields
 * are declared.
 */
#include "attendance/ChildDormitoryPlaceModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

ChildDormitoryPlaceModel ChildDormitoryPlaceModel::fromDictionary(const QVariantMap& d)
{
    return {qint32(number(d, "uid")), text(d, "real_name"),         qint32(number(d, "dom_id")),
            text(d, "dom_name"),      qint32(number(d, "room_id")), text(d, "room_name"),
            number(d, "tel")};
}
