/*
 * Reads five counts from a reply's map; they fill the struct by position, so the order must match
 * its declaration.
 */
#include "app/summary/TeacherMainAttendenceModel.h"

#include "session/ReplyValue.h"

TeacherMainAttendenceModel TeacherMainAttendenceModel::fromDictionary(const QVariantMap& d)
{
    auto number = [&d](const char* key) {
        return ReplyValue::numberFrom(d.value(QLatin1String(key)));
    };
    return {number("be_late"), number("leave_early"), number("normal"), number("missing_card"),
            number("ask_for_leave")};
}
