/*
 * Fills and stores the record model of one growth entry through a single table of its text fields.
 * Server rows, plain dictionaries and archives are read by the same fill routine walking that
 * table, and the dictionary and archive are written from it too. Changed copies are made by going
 * through the dictionary form, so the model they start from stays as it was. The text helpers at
 * the end split comma lists, read counts and rename a row's id, and are shared with other record
 * models.
 */
#include "growth/record/ProcessDetailsModel.h"

namespace
{
using F = RecordField<ProcessDetailsModel>;
using M = ProcessDetailsModel;
#define TEXT(name) GROWTH_FIELD_ROW(M, name)
// A field missing from this table is neither read nor written, so liked() and
// withCommentsChangedBy() would lose it as well.
const F kFields[] = {
    TEXT(view_count),    TEXT(uid_send),     TEXT(real_name),   TEXT(details_id),
    TEXT(create_time),   TEXT(commentCount), TEXT(context),     TEXT(status),
    TEXT(amazeCount),    TEXT(pic_url),      TEXT(is_amaze),    TEXT(pic_thumbnail),
    TEXT(img_thumbnail), TEXT(img),          TEXT(amazing_img), TEXT(amazing_img_thumbnail),
    TEXT(amzing_name)};
#undef TEXT
} // namespace

std::span<const RecordField<ProcessDetailsModel>> ProcessDetailsModel::fields()
{
    // The span points at a static table, so callers may keep it.
    return kFields;
}

ProcessDetailsModel ProcessDetailsModel::fromReply(const QVariantMap& row)
{
    return fromDictionary(GrowthText::renamedId(row, QStringLiteral("details_id")));
}

ProcessDetailsModel ProcessDetailsModel::fromDictionary(const QVariantMap& dictionary)
{
    ProcessDetailsModel model;
    RecordFields::fill<ProcessDetailsModel>(model, fields(), dictionary, QString());
    return model;
}

QVariantMap ProcessDetailsModel::dictionary() const
{
    return RecordFields::dictionary<ProcessDetailsModel>(*this, fields());
}

void ProcessDetailsModel::encodeWithCoder(QVariantMap& coder) const
{
    RecordFields::encode<ProcessDetailsModel>(*this, fields(), coder);
}

ProcessDetailsModel ProcessDetailsModel::initWithCoder(const QVariantMap& coder)
{
    ProcessDetailsModel model;
    // Reads the same fields as fromDictionary, but passes "_" where that passes an empty string.
    RecordFields::fill<ProcessDetailsModel>(model, fields(), coder, QStringLiteral("_"));
    return model;
}

QStringList ProcessDetailsModel::thumbnails() const
{
    return GrowthText::pieces(m_pic_thumbnail);
}

QStringList ProcessDetailsModel::pictures() const
{
    return GrowthText::pieces(m_pic_url);
}

// Only a value that reads as 1 counts as liked; empty text reads as 0 and gives false.
bool ProcessDetailsModel::isLiked() const
{
    return GrowthText::count(m_is_amaze) == 1;
}

// Returns a changed copy: from amazeCount "4", liked(true) gives "5" with is_amaze "1", and
// liked(false) gives "3" with "0".
ProcessDetailsModel ProcessDetailsModel::liked(bool liked) const
{
    QVariantMap map = dictionary();
    map.insert(QStringLiteral("amazeCount"),
               QString::number(GrowthText::count(m_amazeCount) + (liked ? 1 : -1)));
    map.insert(QStringLiteral("is_amaze"), liked ? QStringLiteral("1") : QStringLiteral("0"));
    return fromDictionary(map);
}

ProcessDetailsModel ProcessDetailsModel::withCommentsChangedBy(int delta) const
{
    QVariantMap map = dictionary();
    // An empty count reads as 0, so a delta of 1 makes it "1".
    map.insert(QStringLiteral("commentCount"),
               QString::number(GrowthText::count(m_commentCount) + delta));
    return fromDictionary(map);
}

namespace GrowthText
{

QStringList pieces(const QString& list)
{
    // Empty parts are dropped: "a,,b," gives a and b, and empty text gives an empty list rather
    // than one blank entry.
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int count(const QString& text)
{
    // Blanks around the number are ignored, and text that is no number gives 0.
    return text.trimmed().toInt();
}

QVariantMap renamedId(QVariantMap row, const QString& key)
{
    if (row.contains(QStringLiteral("id"))) {
        // take() removes "id" while handing over its value, so {id: 7} becomes {details_id: 7}; a
        // value already under the key is replaced. A row without "id" comes back unchanged.
        row.insert(key, row.take(QStringLiteral("id")));
    }
    return row;
}

} // namespace GrowthText
