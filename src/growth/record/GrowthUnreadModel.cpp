#include "growth/record/GrowthUnreadModel.h"

#include "growth/record/GrowthRecordModel.h"

namespace
{
using M = GrowthUnreadModel;
const RecordField<M> kFields[] = {GROWTH_FIELD_ROW(M, no_read),
                                  GROWTH_FIELD_ROW(M, noRead_id),
                                  GROWTH_FIELD_ROW(M, grow_up_id),
                                  GROWTH_FIELD_ROW(M, grow_up_context),
                                  GROWTH_FIELD_ROW(M, pic_thumbnail),
                                  GROWTH_FIELD_ROW(M, pic_url),
                                  GROWTH_FIELD_ROW(M, message_type_id),
                                  GROWTH_FIELD_ROW(M, mes_push_context),
                                  GROWTH_FIELD_ROW(M, real_name),
                                  GROWTH_FIELD_ROW(M, img_thumbnail),
                                  GROWTH_FIELD_ROW(M, img),
                                  GROWTH_FIELD_ROW(M, do_time),
                                  GROWTH_FIELD_ROW(M, uid),
                                  GROWTH_FIELD_ROW(M, uid_send),
                                  GROWTH_FIELD_ROW(M, img_uid),
                                  GROWTH_FIELD_ROW(M, school_id),
                                  GROWTH_FIELD_ROW(M, title)};
} // namespace

std::span<const RecordField<GrowthUnreadModel>> GrowthUnreadModel::fields()
{
    return kFields;
}

GrowthUnreadModel GrowthUnreadModel::fromDictionary(const QVariantMap& dictionary)
{
    GrowthUnreadModel model;
    RecordFields::fill<M>(model, fields(), dictionary, QString());
    return model;
}

GrowthUnreadModel GrowthUnreadModel::fromListEntry(const QVariantMap& entry)
{
    return fromDictionary(GrowthText::renamedId(entry, QStringLiteral("noRead_id")));
}

void GrowthUnreadModel::encodeWithCoder(QVariantMap& coder) const
{
    for (const auto& field : fields()) {
        const QVariant value = field.get(*this);
        if (value.isValid()) {
            coder.insert(QLatin1String(field.name), value);
        }
    }
}

GrowthUnreadModel GrowthUnreadModel::initWithCoder(const QVariantMap& coder)
{
    // The archive holds every field that was set under its own name: read as the reply is.
    return fromDictionary(coder);
}

QString GrowthUnreadModel::firstPicture() const
{
    return GrowthText::pieces(m_pic_thumbnail).value(0);
}
