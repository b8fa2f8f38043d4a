/*
 * Converts a growth record between its text fields and the maps that carry it: a service reply, a
 * plain dictionary and a keyed archive. One field table drives every conversion, so reading and
 * writing cover the same fields. Changed copies take the same route: the record is written to a
 * map, one or two entries are replaced, and a new record is filled from it.
 */
#include "growth/record/GrowthRecordModel.h"

namespace
{
using F = RecordField<GrowthRecordModel>;
using M = GrowthRecordModel;
#define TEXT(name) GROWTH_FIELD_ROW(M, name)
// A field declared in the header but missing here would be skipped by every conversion, and so
// lost in the copies liked() and withCommentsChangedBy() make.
const F kFields[] = {
    TEXT(view_count),    TEXT(uid_send),     TEXT(real_name),   TEXT(details_id),
    TEXT(create_time),   TEXT(commentCount), TEXT(context),     TEXT(status),
    TEXT(amazeCount),    TEXT(pic_url),      TEXT(is_amaze),    TEXT(pic_thumbnail),
    TEXT(img_thumbnail), TEXT(img),          TEXT(amazing_img), TEXT(amazing_img_thumbnail),
    TEXT(amzing_name)};
#undef TEXT
} // namespace

std::span<const RecordField<GrowthRecordModel>> GrowthRecordModel::fields()
{
    return kFields;
}

GrowthRecordModel GrowthRecordModel::fromReply(const QVariantMap& row)
{
    return fromDictionary(GrowthText::renamedId(row, QStringLiteral("details_id")));
}

GrowthRecordModel GrowthRecordModel::fromDictionary(const QVariantMap& dictionary)
{
    GrowthRecordModel model;
    RecordFields::fill<GrowthRecordModel>(model, fields(), dictionary, QString());
    return model;
}

QVariantMap GrowthRecordModel::dictionary() const
{
    return RecordFields::dictionary<GrowthRecordModel>(*this, fields());
}

void GrowthRecordModel::encodeWithCoder(QVariantMap& coder) const
{
    RecordFields::encode<GrowthRecordModel>(*this, fields(), coder);
}

GrowthRecordModel GrowthRecordModel::initWithCoder(const QVariantMap& coder)
{
    GrowthRecordModel model;
    RecordFields::fill<GrowthRecordModel>(model, fields(), coder, QStringLiteral("_"));
    return model;
}

QStringList GrowthRecordModel::thumbnails() const
{
    return GrowthText::pieces(m_pic_thumbnail);
}

QStringList GrowthRecordModel::pictures() const
{
    return GrowthText::pieces(m_pic_url);
}

bool GrowthRecordModel::isLiked() const
{
    // "1" and " 1 " count as liked; a missing, "0" or non-numeric text does not.
    return GrowthText::count(m_is_amaze) == 1;
}

GrowthRecordModel GrowthRecordModel::liked(bool liked) const
{
    // From a count of "3", true gives "4" and "1", false gives "2" and "0". The current state is
    // not checked, so call this only for a real change.
    QVariantMap map = dictionary();
    map.insert(QStringLiteral("amazeCount"),
               QString::number(GrowthText::count(m_amazeCount) + (liked ? 1 : -1)));
    map.insert(QStringLiteral("is_amaze"), liked ? QStringLiteral("1") : QStringLiteral("0"));
    return fromDictionary(map);
}

GrowthRecordModel GrowthRecordModel::withCommentsChangedBy(int delta) const
{
    QVariantMap map = dictionary();
    map.insert(QStringLiteral("commentCount"),
               QString::number(GrowthText::count(m_commentCount) + delta));
    return fromDictionary(map);
}

namespace GrowthText
{

QStringList pieces(const QString& list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int count(const QString& text)
{
    return text.trimmed().toInt();
}

QVariantMap renamedId(QVariantMap row, const QString& key)
{
    // When the row holds both keys, the value of "id" replaces the one under key.
    if (row.contains(QStringLiteral("id"))) {
        row.insert(key, row.take(QStringLiteral("id")));
    }
    return row;
}

} // namespace GrowthText
