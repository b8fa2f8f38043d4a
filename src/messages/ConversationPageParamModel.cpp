/*
 * Builds the map of a page request, entering numbers that hold a value and strings that are not
 * null.
 */
#include "messages/ConversationPageParamModel.h"

QVariantMap ConversationPageParamModel::toDictionary() const
{
    QVariantMap d;
    auto put = [&d](const char* key, const std::optional<qint64>& v) {
        // Asks whether a value is present, not whether it is non-zero: isforward 0 means newer
        // messages and has to be sent.
        if (v) {
            d.insert(QLatin1String(key), *v);
        }
    };
    put("pageindex", pageindex);
    put("pagesize", pagesize);
    put("uid_get", uid_get);
    put("uid_send", uid_send);
    put("uid_child_get", uid_child_get);
    put("uid_child_send", uid_child_send);
    put("get_type", get_type);
    put("send_type", send_type);
    put("isforward", isforward);
    put("school_id", school_id);
    if (!toname.isNull()) {
        d.insert("toname", toname);
    }
    if (!begintime.isNull()) {
        d.insert("begintime", begintime);
    }
    return d;
}
