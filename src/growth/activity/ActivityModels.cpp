/*
 * Turns reply dictionaries into the activity structs by table. Each table pairs a reply key with a
 * pointer to the member it fills, and one template walks the table, so list rows, comments and
 * details share the same handling of absent values and of number and text conversion. The detail
 * goes further: the same dictionary also feeds the shared composing model. Two small text helpers
 * split the comma-separated picture lists that the replies carry.
 */
#include "growth/activity/ActivityModels.h"

#include "session/ReplyValue.h"

#include <array>

namespace
{

// One model field filled from the reply key of its name: a text or a whole number.
template <class Model> struct Field {
    const char* key;
    // An entry sets one of the two pointers. fill tests text first, and without it writes through
    // number, so an entry with neither would dereference a null member pointer.
    QString Model::*text = nullptr;
    int Model::*number = nullptr;
};

template <class Model, std::size_t N>
Model fill(const std::array<Field<Model>, N>& fields, const QVariantMap& dictionary)
{
    // The model starts from its struct's defaults, so a key that is absent or counts as none
    // leaves 0 or an empty text behind.
    Model model;
    for (const Field<Model>& field : fields) {
        const QVariant value = dictionary.value(QLatin1String(field.key));
        if (ReplyValue::isNone(value)) {
            continue;
        }
        if (field.text) {
            model.*field.text = ReplyValue::textFrom(value);
        } else {
            // An id wider than the service's is refused as a missing one, never cut to
            // another activity's.
            model.*field.number = ReplyValue::int32From(value);
        }
    }
    return model;
}

using ListField = Field<ActivityListModel>;
// The entries fill Field by position: key, text member, number member. A number entry therefore
// needs the explicit nullptr in the middle, while a text entry simply stops after its second
// value.
const std::array kListFields = {
    ListField{"mes_send_id", nullptr, &ActivityListModel::mes_send_id},
    ListField{"id", nullptr, &ActivityListModel::id},
    ListField{"sortid", nullptr, &ActivityListModel::sortid},
    ListField{"status", nullptr, &ActivityListModel::status},
    ListField{"title", &ActivityListModel::title},
    ListField{"mes_date", &ActivityListModel::mes_date},
    ListField{"mes_pic", &ActivityListModel::mes_pic},
    ListField{"mes_pic_thumbnail", &ActivityListModel::mes_pic_thumbnail},
    ListField{"pic_id", nullptr, &ActivityListModel::pic_id},
};

using CommentField = Field<ActivityCommentModel>;
const std::array kCommentFields = {
    CommentField{"comment", &ActivityCommentModel::comment},
    CommentField{"comment_name", &ActivityCommentModel::comment_name},
    CommentField{"comment_date", &ActivityCommentModel::comment_date},
    CommentField{"img", &ActivityCommentModel::img},
    CommentField{"img_thumbnail", &ActivityCommentModel::img_thumbnail},
    CommentField{"mes_send_id", nullptr, &ActivityCommentModel::mes_send_id},
    CommentField{"uid", nullptr, &ActivityCommentModel::uid},
    CommentField{"user_type", nullptr, &ActivityCommentModel::user_type},
    CommentField{"uid_child", nullptr, &ActivityCommentModel::uid_child},
    CommentField{"par_id", nullptr, &ActivityCommentModel::par_id},
    CommentField{"status", nullptr, &ActivityCommentModel::status},
};

using DetailField = Field<ActivityDetail>;
const std::array kDetailFields = {
    DetailField{"id", nullptr, &ActivityDetail::id},
    DetailField{"uid", nullptr, &ActivityDetail::uid},
    DetailField{"real_name", &ActivityDetail::real_name},
    DetailField{"pub_time", &ActivityDetail::pub_time},
    DetailField{"mes_pic_thumbnail", &ActivityDetail::mes_pic_thumbnail},
};

} // namespace

ActivityListModel ActivityListModel::fromDictionary(const QVariantMap& dictionary)
{
    return fill(kListFields, dictionary);
}

ActivityCommentModel ActivityCommentModel::fromDictionary(const QVariantMap& dictionary)
{
    return fill(kCommentFields, dictionary);
}

ActivityDetail ActivityDetail::fromDictionary(const QVariantMap& dictionary)
{
    ActivityDetail detail = fill(kDetailFields, dictionary);
    detail.model = DetailActivityModel::fromDictionary(dictionary);
    // Tests the presence of the key, not its content, because an empty picture text still gives
    // the header its photo strip.
    detail.hasPictureList = !ReplyValue::isNone(dictionary.value(QStringLiteral("mes_pic")));
    return detail;
}

QStringList ActivityPictures::addresses(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(','));
    // The lists end with a comma: "a,b," splits into "a", "b" and "", and dropping the last part
    // leaves both addresses, while "a,b" keeps only "a". Splitting an empty text still gives one
    // empty part, so removeLast has something to remove.
    parts.removeLast();
    parts.removeAll(QString());
    return parts;
}

QString ActivityPictures::firstAddress(const QString& text)
{
    return text.section(QLatin1Char(','), 0, 0).trimmed();
}
