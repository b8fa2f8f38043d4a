/*
 * Copies a reply dictionary into a row's text fields through a table that pairs each key with a
 * member pointer.
 */
#include "session/NotificationListModel.h"

#include "session/ReplyValue.h"

#include <array>
#include <utility>

NotificationListModel NotificationListModel::fromDictionary(const QVariantMap& dictionary)
{
    using Field = QString NotificationListModel::*;
    // The array size is part of the type, so a new field needs its pair here and a larger count.
    static const std::array<std::pair<const char*, Field>, 9> kFields{{
        {"notiID", &NotificationListModel::notiID},
        {"sortid", &NotificationListModel::sortid},
        {"send_name", &NotificationListModel::send_name},
        {"message_type_name", &NotificationListModel::message_type_name},
        {"status", &NotificationListModel::status},
        {"status_name", &NotificationListModel::status_name},
        {"get_date", &NotificationListModel::get_date},
        {"plan_time", &NotificationListModel::plan_time},
        {"hasimage", &NotificationListModel::hasimage},
    }};
    NotificationListModel model;
    for (const auto& [key, field] : kFields) {
        const auto it = dictionary.constFind(QLatin1String(key));
        // A missing key or a null leaves the field a null string, so a row without status is not
        // unread, while a numeric 0 becomes "0" and is.
        if (it != dictionary.constEnd() && !ReplyValue::isNone(*it)) {
            model.*field = ReplyValue::textFrom(*it);
        }
    }
    return model;
}
