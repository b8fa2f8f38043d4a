/*
 * Builds the attendance result that TeacherMainVCConnector hands to its caller, converting each
 * object in the context's list with TeacherMainAttendenceModel.
 */
#include "app/summary/MainVCAttendenceResultModel.h"

#include "session/ReplyValue.h"

MainVCAttendenceResultModel MainVCAttendenceResultModel::fromDictionary(const QVariantMap& context)
{
    MainVCAttendenceResultModel model;
    model.att_name = ReplyValue::textFrom(context.value(QStringLiteral("att_name")));
    // With no "list" in the context, as when the reply is absent, nothing is appended and the
    // result stays empty.
    for (const QVariant& element : context.value(QStringLiteral("list")).toList()) {
        if (element.typeId() == QMetaType::QVariantMap) {
            model.list.append(TeacherMainAttendenceModel::fromDictionary(element.toMap()));
        }
    }
    model.attendance_type =
        ReplyValue::numberFrom(context.value(QStringLiteral("attendance_type")));
    model.normal_attendance_id =
        ReplyValue::numberFrom(context.value(QStringLiteral("normal_attendance_id")));
    return model;
}
