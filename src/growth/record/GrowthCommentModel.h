#pragma once
// One comment under a growth record; a reply to another comment reads "回复", the name
// replied to, a full-width colon and the text.
#include "growth/record/GrowthField.h"

#include <QVariantMap>
#include <span>

class GrowthCommentModel
{
    GROWTH_TEXT_FIELD(comment_id)
    GROWTH_TEXT_FIELD(comment_time)
    GROWTH_TEXT_FIELD(comment)
    GROWTH_TEXT_FIELD(comment_uid)
    GROWTH_TEXT_FIELD(comment_name)
    GROWTH_TEXT_FIELD(img_thumbnail)
    GROWTH_TEXT_FIELD(img)

public:
    static std::span<const RecordField<GrowthCommentModel>> fields();
    // A reply row: its "id" becomes comment_id.
    static GrowthCommentModel fromReply(const QVariantMap& row);
};
