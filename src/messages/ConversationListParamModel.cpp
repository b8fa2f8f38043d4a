/*
 * Gathers the values of a list request and writes them as a map. The constructor copies the
 * identity over the defaults, the caller then sets fields such as status, and toDictionary reads
 * the result.
 */
#include "messages/ConversationListParamModel.h"

#include "session/BaseUser.h"
#include "session/UserIdentity.h"

ConversationListParamModel::ConversationListParamModel()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return;
    }
    school_id = identity->school_id().toLongLong();
    uid = identity->uid();
    // An invalid value would convert to 0 and be sent as a child id; the check leaves the field
    // unset instead.
    if (identity->uid_child().isValid()) {
        uid_child = identity->uid_child().toLongLong();
    }
    if (identity->user_type().isValid()) {
        user_type = identity->user_type().toLongLong();
    }
}

QVariantMap ConversationListParamModel::toDictionary() const
{
    QVariantMap d;
    auto put = [&d](const char* key, const std::optional<qint64>& v) {
        if (v) {
            d.insert(QLatin1String(key), *v);
        }
    };
    put("pageindex", pageindex);
    put("pagesize", pagesize);
    put("school_id", school_id);
    // Tests for null, not for empty: an empty string that was set is still sent.
    if (!uid.isNull()) {
        d.insert("uid", uid);
    }
    put("uid_child", uid_child);
    put("user_type", user_type);
    if (!begintime.isNull()) {
        d.insert("begintime", begintime);
    }
    put("is_imei", is_imei);
    put("status", status);
    return d;
}
