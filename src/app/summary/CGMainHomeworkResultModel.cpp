/*
 * Turns the reply's homework list into typed models, keeping the reply's order; a missing list
 * gives an empty result.
 */
#include "app/summary/CGMainHomeworkResultModel.h"

#include "session/ReplyValue.h"

CGMainHomeworkModel CGMainHomeworkModel::fromDictionary(const QVariantMap& d)
{
    // Aggregate initialisation goes by position, so these two values must stay in the order the
    // struct declares its fields.
    return {ReplyValue::textFrom(d.value(QStringLiteral("study_names"))),
            ReplyValue::textFrom(d.value(QStringLiteral("context")))};
}

CGMainHomeworkResultModel CGMainHomeworkResultModel::fromDictionary(const QVariantMap& context)
{
    CGMainHomeworkResultModel model;
    const QVariantList list =
        context.value(QStringLiteral("homeworkTeacherGetEntityResult")).toList();
    for (const QVariant& element : list) {
        if (element.typeId() == QMetaType::QVariantMap) {
            model.homeworkTeacherGetEntityResult.append(
                CGMainHomeworkModel::fromDictionary(element.toMap()));
        }
    }
    return model;
}
