/*
 * Turns the reply context of a day's homework into a list of entries, kept in the reply's order.
 * Each entry takes its two texts by position, so they must follow the struct's field order.
 */
#include "app/summary/TeacherDayHomeworkListModel.h"

#include "session/ReplyValue.h"

TeacherDayHomeworkModel TeacherDayHomeworkModel::fromDictionary(const QVariantMap& d)
{
    return {ReplyValue::textFrom(d.value(QStringLiteral("study_names"))),
            ReplyValue::textFrom(d.value(QStringLiteral("context")))};
}

TeacherDayHomeworkListModel TeacherDayHomeworkListModel::fromDictionary(const QVariantMap& context)
{
    TeacherDayHomeworkListModel model;
    // A context without this key gives an empty list, and so a model without entries.
    const QVariantList list =
        context.value(QStringLiteral("homeworkTeacherGetEntityResult")).toList();
    for (const QVariant& element : list) {
        if (element.typeId() == QMetaType::QVariantMap) {
            model.homeworkTeacherGetEntityResult.append(
                TeacherDayHomeworkModel::fromDictionary(element.toMap()));
        }
    }
    return model;
}
