#include "app/home/ParentMainVCConnector.h"

#include "net/Request.h"

void ParentMainVCConnector::requestTerminals(QObject* owner,
                                             const std::shared_ptr<UserIdentity>& identity,
                                             ReplyBlock block)
{
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant(1)},
        {QStringLiteral("class_id"), 0}};
    Request::send(owner, Request::make(7, 45, context), std::move(block));
}
