/*
 * Converts one class's counts between a string-keyed map and a struct. Decoding and encoding use
 * the same ten keys, and an archived map is read back through the ordinary decoder. A key renamed
 * in one of the two functions must therefore be renamed in the other, or that field is lost on a
 * round trip.
 */
#include "attendance/ClassCountsModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

ClassCountsModel ClassCountsModel::fromDictionary(const QVariantMap& d)
{
    ClassCountsModel m;
    m.grade_id = text(d, "grade_id");
    m.grade_name = text(d, "grade_name");
    // The class id, the counts and the grade type are cast to 32 bits, while grade_id stays text.
    m.class_id = qint32(number(d, "class_id"));
    m.class_name = text(d, "class_name");
    m.normal = qint32(number(d, "normal"));
    m.be_late = qint32(number(d, "be_late"));
    m.leave_early = qint32(number(d, "leave_early"));
    m.ask_for_leave = qint32(number(d, "ask_for_leave"));
    m.missing_card = qint32(number(d, "missing_card"));
    m.grade_type_id = qint32(number(d, "grade_type_id"));
    return m;
}

QVariantMap ClassCountsModel::encodeWithCoder() const
{
    return {{QStringLiteral("grade_id"), grade_id},
            {QStringLiteral("grade_name"), grade_name},
            {QStringLiteral("class_id"), class_id},
            {QStringLiteral("class_name"), class_name},
            {QStringLiteral("normal"), normal},
            {QStringLiteral("be_late"), be_late},
            {QStringLiteral("leave_early"), leave_early},
            {QStringLiteral("ask_for_leave"), ask_for_leave},
            {QStringLiteral("missing_card"), missing_card},
            {QStringLiteral("grade_type_id"), grade_type_id}};
}

ClassCountsModel ClassCountsModel::initWithCoder(const QVariantMap& coder)
{
    return fromDictionary(coder);
}
