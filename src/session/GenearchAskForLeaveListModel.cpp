/*
 * Builds a leave note by looking up each key by name and converting its value through ReplyValue,
 * as the reply's types may vary.
 */
#include "session/GenearchAskForLeaveListModel.h"

#include "session/ReplyValue.h"

GenearchAskForLeaveListModel GenearchAskForLeaveListModel::fromDictionary(const QVariantMap& d)
{
    // The lambdas borrow d, so they must not outlive this call. A missing key arrives as an
    // invalid variant.
    const auto number = [&d](const char* key) {
        return ReplyValue::int32From(d.value(QLatin1String(key)));
    };
    const auto text = [&d](const char* key) {
        return ReplyValue::textFrom(d.value(QLatin1String(key)));
    };
    GenearchAskForLeaveListModel m;
    m.student_name = text("student_name");
    m.class_id = number("class_id");
    m.remark = text("remark");
    m.id = number("id");
    m.status = number("status");
    m.uid_student = number("uid_student");
    m.uid_auditing = number("uid_auditing");
    m.auditer_name = text("auditer_name");
    m.start_time = text("start_time");
    m.end_time = text("end_time");
    m.leave_date = text("leave_date");
    m.tel = text("tel");
    return m;
}
