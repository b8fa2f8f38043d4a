/*
 * Takes two lists out of a reply map and keeps an absent list distinct from an empty one.
 */
#include "app/home/ExamCardModel.h"

namespace
{
std::optional<QVariantList> listOf(const QVariantMap& context, const QString& key)
{
    const QVariant value = context.value(key);
    // Tested by type because toList() would turn a missing key into an empty list.
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    return value.toList();
}
} // namespace

ExamCardModel ExamCardModel::fromDictionary(const QVariantMap& context)
{
    return {listOf(context, QStringLiteral("examParentGetListEntityResult")),
            listOf(context, QStringLiteral("examTeacherGetListEntityResult"))};
}
