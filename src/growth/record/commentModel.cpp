#include "growth/record/commentModel.h"

#include "growth/record/ProcessDetailsModel.h"

namespace
{
using M = commentModel;
const RecordField<M> kFields[] = {
    GROWTH_FIELD_ROW(M, comment_id),   GROWTH_FIELD_ROW(M, comment_time),
    GROWTH_FIELD_ROW(M, comment),      GROWTH_FIELD_ROW(M, comment_uid),
    GROWTH_FIELD_ROW(M, comment_name), GROWTH_FIELD_ROW(M, img_thumbnail),
    GROWTH_FIELD_ROW(M, img)};
} // namespace

std::span<const RecordField<commentModel>> commentModel::fields()
{
    return kFields;
}

commentModel commentModel::fromReply(const QVariantMap& row)
{
    commentModel model;
    RecordFields::fill<commentModel>(
        model, fields(), GrowthText::renamedId(row, QStringLiteral("comment_id")), QString());
    return model;
}
