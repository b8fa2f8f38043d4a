#pragma once
// The unread summary of the growth timeline (18/11) and one entry of the unread likes and
// comments (18/12): who liked or commented on which record, and when.
#include "growth/record/GrowthField.h"

#include <QVariantMap>
#include <span>

class GrowthUnreadModel
{
    GROWTH_TEXT_FIELD(no_read)
    GROWTH_TEXT_FIELD(noRead_id)
    GROWTH_TEXT_FIELD(grow_up_id)
    GROWTH_TEXT_FIELD(grow_up_context)
    GROWTH_TEXT_FIELD(pic_thumbnail)
    GROWTH_TEXT_FIELD(pic_url)
    GROWTH_TEXT_FIELD(message_type_id)
    GROWTH_TEXT_FIELD(mes_push_context)
    GROWTH_TEXT_FIELD(real_name)
    GROWTH_TEXT_FIELD(img_thumbnail)
    GROWTH_TEXT_FIELD(img)
    GROWTH_TEXT_FIELD(do_time)
    GROWTH_TEXT_FIELD(uid)
    GROWTH_TEXT_FIELD(uid_send)
    GROWTH_TEXT_FIELD(img_uid)
    GROWTH_TEXT_FIELD(school_id)
    GROWTH_TEXT_FIELD(title)

public:
    static std::span<const RecordField<GrowthUnreadModel>> fields();
    static GrowthUnreadModel fromDictionary(const QVariantMap& dictionary);
    // A list entry: its "id" becomes noRead_id.
    static GrowthUnreadModel fromListEntry(const QVariantMap& entry);
    // Archived under the fields' own names; read back from such an archive.
    void encodeWithCoder(QVariantMap& coder) const;
    static GrowthUnreadModel initWithCoder(const QVariantMap& coder);

    bool isLike() const { return m_message_type_id.trimmed().toInt() == 0; }
    // The record's first small picture: the list may name several, the cell shows one.
    QString firstPicture() const;
};
