#include "session/UnreadClearRequests.h"

#include "net/ResultRequest.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

void UnreadClearRequests::requestRemoveNotiTipsNumber(QObject* owner, qint64 messageType,
                                                      ResultBlock<bool> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()},
        {QStringLiteral("uid_child"), identity ? identity->uid_child() : QVariant(0)},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("message_type_id"), messageType}};
    ResultRequest::send<bool>(
        owner, Request::make(18, 14, context),
        [](const QVariant& context) {
            return context.toMap().value(QStringLiteral("res")).toLongLong() == 1;
        },
        std::move(block));
}
