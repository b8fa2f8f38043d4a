#include "session/UnitStudentSwipeModel.h"

#include "session/ReplyValue.h"

namespace
{

qint64 number(const QVariantMap& d, const char* key)
{
    return ReplyValue::numberFrom(d.value(QLatin1String(key))).toLongLong();
}

QString text(const QVariantMap& d, const char* key)
{
    return ReplyValue::textFrom(d.value(QLatin1String(key)));
}

} // namespace

UnitStudentSwipeModel UnitStudentSwipeModel::fromDictionary(const QVariantMap& d)
{
    UnitStudentSwipeModel m;
    m.swing_date = text(d, "swing_date");
    m.attendance_id = qint32(number(d, "attendance_id"));
    m.attendance_name = text(d, "attendance_name");
    m.class_id = qint32(number(d, "class_id"));
    m.class_name = text(d, "class_name");
    m.grade_id = text(d, "grade_id");
    m.grade_name = text(d, "grade_name");
    m.student_uid = qint32(number(d, "student_uid"));
    m.real_name = text(d, "real_name");
    m.attendance_result = qint32(number(d, "attendance_result"));
    m.result = qint32(number(d, "result"));
    m.IMEI = number(d, "IMEI");
    m.tel = text(d, "tel");
    return m;
}
