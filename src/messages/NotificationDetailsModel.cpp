/*
 * Turns a reply's map into a notice whose fields are all text. A table pairs each key with a
 * pointer to the member it fills, and one loop looks up each key and writes through that pointer,
 * so keys outside the table are ignored. A new field needs a member, a table entry and a larger
 * array size; without the entry it stays null.
 */
#include "messages/NotificationDetailsModel.h"

#include "session/ReplyValue.h"

#include <array>
#include <utility>

namespace
{
using Field = QString NotificationDetailsModel::*;

// Kept as a table so that the key names are written once, next to the members they fill.
const std::array<std::pair<const char*, Field>, 31> kFields{{
    {"title", &NotificationDetailsModel::title},
    {"send_name", &NotificationDetailsModel::send_name},
    {"get_date", &NotificationDetailsModel::get_date},
    {"plan_time", &NotificationDetailsModel::plan_time},
    {"context", &NotificationDetailsModel::context},
    {"mes_pic", &NotificationDetailsModel::mes_pic},
    {"mes_pic_thumbnail", &NotificationDetailsModel::mes_pic_thumbnail},
    {"notiID", &NotificationDetailsModel::notiID},
    {"source", &NotificationDetailsModel::source},
    {"tui_status", &NotificationDetailsModel::tui_status},
    {"mes_date", &NotificationDetailsModel::mes_date},
    {"study_names", &NotificationDetailsModel::study_names},
    {"senderid", &NotificationDetailsModel::senderid},
    {"gettername", &NotificationDetailsModel::gettername},
    {"getterid", &NotificationDetailsModel::getterid},
    {"message_type_name", &NotificationDetailsModel::message_type_name},
    {"read_status", &NotificationDetailsModel::read_status},
    {"mes_ids", &NotificationDetailsModel::mes_ids},
    {"class_ids", &NotificationDetailsModel::class_ids},
    {"receiver_name_str", &NotificationDetailsModel::receiver_name_str},
    {"grade_ids", &NotificationDetailsModel::grade_ids},
    {"class_names", &NotificationDetailsModel::class_names},
    {"mes_pic_id", &NotificationDetailsModel::mes_pic_id},
    {"mes", &NotificationDetailsModel::mes},
    {"obj_type_en", &NotificationDetailsModel::obj_type_en},
    {"obj_type", &NotificationDetailsModel::obj_type},
    {"grade_names", &NotificationDetailsModel::grade_names},
    {"obj_type_str", &NotificationDetailsModel::obj_type_str},
    {"study_ids", &NotificationDetailsModel::study_ids},
    {"group_ids", &NotificationDetailsModel::group_ids},
    {"status", &NotificationDetailsModel::status},
}};
} // namespace

NotificationDetailsModel NotificationDetailsModel::fromDictionary(const QVariantMap& dictionary)
{
    NotificationDetailsModel model;
    for (const auto& [key, field] : kFields) {
        // constFind tells a missing key from a present one in a single lookup and inserts nothing
        // into the map.
        const auto it = dictionary.constFind(QLatin1String(key));
        // The end test has to stand first, since the end iterator must not be dereferenced.
        if (it != dictionary.constEnd() && !ReplyValue::isNone(*it)) {
            // The member pointer picks the target: for the "title" entry this line assigns
            // model.title. A skipped key leaves the null QString the model was built with.
            model.*field = ReplyValue::textFrom(*it);
        }
    }
    return model;
}
