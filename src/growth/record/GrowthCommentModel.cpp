/*
 * Ties the comment's text fields to their keys in one static table, which fromReply uses to fill a
 * model from a reply row.
 */
#include "growth/record/GrowthCommentModel.h"

#include "growth/record/GrowthRecordModel.h"

namespace
{
using M = GrowthCommentModel;
// GROWTH_FIELD_ROW makes each key from the field's own name, so renaming a field also changes its
// key.
const RecordField<M> kFields[] = {
    GROWTH_FIELD_ROW(M, comment_id),   GROWTH_FIELD_ROW(M, comment_time),
    GROWTH_FIELD_ROW(M, comment),      GROWTH_FIELD_ROW(M, comment_uid),
    GROWTH_FIELD_ROW(M, comment_name), GROWTH_FIELD_ROW(M, img_thumbnail),
    GROWTH_FIELD_ROW(M, img)};
} // namespace

std::span<const RecordField<GrowthCommentModel>> GrowthCommentModel::fields()
{
    return kFields;
}

GrowthCommentModel GrowthCommentModel::fromReply(const QVariantMap& row)
{
    GrowthCommentModel model;
    RecordFields::fill<GrowthCommentModel>(
        model, fields(), GrowthText::renamedId(row, QStringLiteral("comment_id")), QString());
    return model;
}
