/*
 * Turns a reply's dictionary into counts by key; the braced values must follow the struct's field
 * order, being unnamed.
 */
#include "app/summary/TeacherPeriodCountsModel.h"

#include "session/ReplyValue.h"

TeacherPeriodCountsModel TeacherPeriodCountsModel::fromDictionary(const QVariantMap& d)
{
    auto number = [&d](const char* key) {
        return ReplyValue::numberFrom(d.value(QLatin1String(key)));
    };
    return {number("be_late"), number("leave_early"), number("normal"), number("missing_card"),
            number("ask_for_leave")};
}
