/*
 * Turns one class record's key-value map into a HomeworkClassModel; a missing or null value gives
 * a null QString, others go through QVariant's text conversion.
 */
#include "study/HomeworkClassModel.h"

namespace
{
QString textOf(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

HomeworkClassModel HomeworkClassModel::fromDictionary(const QVariantMap& d)
{
    return {textOf(d, "class_id"),   textOf(d, "class_name"),    textOf(d, "grade_id"),
            textOf(d, "grade_name"), textOf(d, "grade_type_id"), textOf(d, "school_id"),
            textOf(d, "remark")};
}
