/*
 * Builds the attendance model from a reply context, passing each object in its list to
 * TeacherPeriodCountsModel and keeping the reply's order.
 */
#include "app/summary/LatestAttendanceModel.h"

#include "session/ReplyValue.h"

LatestAttendanceModel LatestAttendanceModel::fromDictionary(const QVariantMap& context)
{
    LatestAttendanceModel model;
    model.att_name = ReplyValue::textFrom(context.value(QStringLiteral("att_name")));
    // A missing "list" converts to an empty one, so the loop is skipped and the model has no
    // counts.
    for (const QVariant& element : context.value(QStringLiteral("list")).toList()) {
        if (element.typeId() == QMetaType::QVariantMap) {
            model.list.append(TeacherPeriodCountsModel::fromDictionary(element.toMap()));
        }
    }
    model.attendance_type =
        ReplyValue::numberFrom(context.value(QStringLiteral("attendance_type")));
    model.normal_attendance_id =
        ReplyValue::numberFrom(context.value(QStringLiteral("normal_attendance_id")));
    return model;
}
