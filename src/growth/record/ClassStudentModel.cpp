#include "growth/record/ClassStudentModel.h"

#include "session/ReplyValue.h"

ClassStudentModel ClassStudentModel::fromDictionary(const QVariantMap& d)
{
    auto text = [&d](const char* key) { return ReplyValue::textFrom(d.value(QLatin1String(key))); };
    return {text("uid"),        text("real_name"), text("study_num"), text("class_id"),
            text("class_name"), text("grade_id"),  text("grade_name")};
}

bool ClassStudentModel::isSameStudent(const ClassStudentModel& other) const
{
    if (!study_num.isEmpty() && !other.study_num.isEmpty()) {
        return study_num == other.study_num;
    }
    return !uid.isEmpty() && uid == other.uid;
}
