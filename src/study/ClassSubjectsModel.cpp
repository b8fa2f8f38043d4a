/*
 * Reads one class's subject entry from a reply dictionary into text fields, with missing or null
 * values becoming empty strings.
 */
#include "study/ClassSubjectsModel.h"

namespace
{
QString textOf(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

ClassSubjectsModel ClassSubjectsModel::fromDictionary(const QVariantMap& d)
{
    return {textOf(d, "class_id"), textOf(d, "study_ids"), textOf(d, "class_uids"),
            textOf(d, "grade_uids")};
}
