#pragma once
// One growth record as the service sends it: a text with pictures about children, its
// publisher, like and comment counts and its likers. Every field is text; a changed count is a
// new record, never an edit of the one a list holds.
#include "growth/record/GrowthField.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <span>

class GrowthRecordModel
{
public:
    GROWTH_TEXT_FIELD(view_count)
    GROWTH_TEXT_FIELD(uid_send)
    GROWTH_TEXT_FIELD(real_name)
    GROWTH_TEXT_FIELD(details_id)
    GROWTH_TEXT_FIELD(create_time)
    GROWTH_TEXT_FIELD(commentCount)
    GROWTH_TEXT_FIELD(context)
    GROWTH_TEXT_FIELD(status)
    GROWTH_TEXT_FIELD(amazeCount)
    GROWTH_TEXT_FIELD(pic_url)
    GROWTH_TEXT_FIELD(is_amaze)
    GROWTH_TEXT_FIELD(pic_thumbnail)
    GROWTH_TEXT_FIELD(img_thumbnail)
    GROWTH_TEXT_FIELD(img)
    GROWTH_TEXT_FIELD(amazing_img)
    GROWTH_TEXT_FIELD(amazing_img_thumbnail)
    GROWTH_TEXT_FIELD(amzing_name)

public:
    static std::span<const RecordField<GrowthRecordModel>> fields();

    // A reply row: its "id" becomes details_id (a row without "id" leaves it unset).
    static GrowthRecordModel fromReply(const QVariantMap& row);
    static GrowthRecordModel fromDictionary(const QVariantMap& dictionary);
    QVariantMap dictionary() const;

    // Keyed archive: every set field under "_<name>"; unset fields are not written.
    void encodeWithCoder(QVariantMap& coder) const;
    static GrowthRecordModel initWithCoder(const QVariantMap& coder);

    // The thumbnails and full pictures, empty pieces dropped.
    QStringList thumbnails() const;
    QStringList pictures() const;
    bool isLiked() const;
    bool isOwnedBy(const QString& uid) const { return !uid.isEmpty() && m_uid_send == uid; }

    // Copies after an accepted change: a like given or withdrawn, comments added or removed.
    GrowthRecordModel liked(bool liked) const;
    GrowthRecordModel withCommentsChangedBy(int delta) const;
};

namespace GrowthText
{
// A comma list split with empty pieces dropped.
QStringList pieces(const QString& list);
// A count text read as an integer (missing or not a number: 0).
int count(const QString& text);
// The record id an unread entry or a reply names, moved from "id" to key.
QVariantMap renamedId(QVariantMap row, const QString& key);
} // namespace GrowthText
