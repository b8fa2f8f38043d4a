#include "app/home/UnreadCountRequests.h"

#include "app/AppLog.h"
#include "net/Request.h"
#include "net/RequestPresenter.h"
#include "session/BaseUser.h"

namespace
{
// The identity's fields as the requests send them; an app without a chosen identity sends
// the unset values rather than nothing, as the service expects every key.
struct IdentityFields {
    QVariant uid;
    QVariant schoolId;
    QVariant uidChild;
    QVariant userType;
};

IdentityFields currentIdentity()
{
    IdentityFields fields;
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        fields.uid = identity->uid();
        fields.schoolId = identity->school_id();
        fields.uidChild = identity->uid_child();
        fields.userType = identity->user_type();
    }
    // QVariantMaps with invalid values are not valid JSON objects for the request layer.
    for (QVariant* v : {&fields.uid, &fields.schoolId, &fields.uidChild, &fields.userType}) {
        if (!v->isValid()) {
            *v = QVariant::fromValue(nullptr);
        }
    }
    return fields;
}
} // namespace

void UnreadCountRequests::getNotReadGroupCountWithBlock(QObject* owner, CountBlock block,
                                                        bool useIndicator)
{
    const IdentityFields identity = currentIdentity();
    const QVariantMap context{{QStringLiteral("school_id"), identity.schoolId},
                              {QStringLiteral("uid"), identity.uid},
                              {QStringLiteral("uid_child"), identity.uidChild},
                              {QStringLiteral("identity_type"), identity.userType}};
    RequestOptions options;
    options.useIndicator = useIndicator;
    options.useErrorAlertView = false;
    Request::send(owner, Request::make(7, 48, context), options,
                  [block = std::move(block)](const Reply& reply) {
                      std::optional<UnreadCountDictionary> counts;
                      if (reply.reply && !reply.failed()) {
                          counts = countsFromContext(reply.context());
                      }
                      if (block) {
                          block({counts, reply.error});
                      }
                  });
}

void UnreadCountRequests::tellFailure(const std::optional<Error>& error)
{
    if (error) {
        RequestPresenter::current()->showMessage(error->localizedDescription,
                                                 QStringLiteral("确定"));
    }
}

void UnreadCountRequests::deleteUnReadMessageWithMessageType(QObject* owner, int messageType,
                                                             std::function<void()> block)
{
    const IdentityFields identity = currentIdentity();
    const QVariantMap context{{QStringLiteral("uid"), identity.uid},
                              {QStringLiteral("uid_child"), identity.uidChild},
                              {QStringLiteral("user_type"), identity.userType},
                              {QStringLiteral("school_id"), identity.schoolId},
                              {QStringLiteral("message_type_id"), messageType}};
    RequestOptions options;
    options.useIndicator = false;
    Request::send(owner, Request::make(18, 14, context), options,
                  [block = std::move(block)](const Reply&) {
                      if (block) {
                          block();
                      }
                  });
}

UnreadCountDictionary UnreadCountRequests::countsFromContext(const QVariant& context)
{
    UnreadCountDictionary counts;
    const QVariantList entries = context.toList();
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        const QVariant type = map.value(QStringLiteral("message_type_id"));
        if (!type.isValid() || type.isNull()) {
            LPLOG(lcApp) << "unread count without message_type_id skipped";
            continue;
        }
        counts.insert(type.toInt(), map.value(QStringLiteral("count")).toInt());
    }
    return counts;
}
