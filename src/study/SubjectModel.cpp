/*
 * Reads a subject's id and name from a map, each empty when missing.
 */
#include "study/SubjectModel.h"

SubjectModel SubjectModel::fromDictionary(const QVariantMap& d)
{
    return {d.value(QStringLiteral("study_id")).toString(),
            d.value(QStringLiteral("study_name")).toString()};
}
