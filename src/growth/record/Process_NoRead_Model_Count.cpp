/*
 * Reads and archives one unread entry of the growth record through a table of its fields. Rows
 * from a list first have their "id" renamed and then take the same path as any dictionary, and so
 * does an archive, because it is written under the plain field names. The field table thus settles
 * what is read and what is stored.
 */
#include "growth/record/Process_NoRead_Model_Count.h"

#include "growth/record/ProcessDetailsModel.h"

namespace
{
using M = Process_NoRead_Model_Count;
// Reading and archiving both walk this table, and an archive is keyed by these names: renaming one
// makes older archives lose that value.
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

std::span<const RecordField<Process_NoRead_Model_Count>> Process_NoRead_Model_Count::fields()
{
    return kFields;
}

Process_NoRead_Model_Count Process_NoRead_Model_Count::fromDictionary(const QVariantMap& dictionary)
{
    Process_NoRead_Model_Count model;
    RecordFields::fill<M>(model, fields(), dictionary, QString());
    return model;
}

Process_NoRead_Model_Count Process_NoRead_Model_Count::fromListEntry(const QVariantMap& entry)
{
    // The row's "id" becomes noRead_id, the name the field table knows; a row without "id" is read
    // as it is.
    return fromDictionary(GrowthText::renamedId(entry, QStringLiteral("noRead_id")));
}

void Process_NoRead_Model_Count::encodeWithCoder(QVariantMap& coder) const
{
    for (const auto& field : fields()) {
        const QVariant value = field.get(*this);
        // Fields without a valid value are left out of the archive, so they keep the model's
        // defaults when it is read back.
        if (value.isValid()) {
            coder.insert(QLatin1String(field.name), value);
        }
    }
}

Process_NoRead_Model_Count Process_NoRead_Model_Count::initWithCoder(const QVariantMap& coder)
{
    // The archive holds every field that was set under its own name: read as the reply is.
    return fromDictionary(coder);
}

QString Process_NoRead_Model_Count::firstPicture() const
{
    // value(0) gives an empty string when there are no pictures, where at(0) would be out of
    // range: "a.jpg,b.jpg" gives a.jpg, and empty text gives an empty string.
    return GrowthText::pieces(m_pic_thumbnail).value(0);
}
