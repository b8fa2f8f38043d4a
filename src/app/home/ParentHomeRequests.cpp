#include "app/home/ParentHomeRequests.h"

#include "net/Request.h"
#include "net/ResultRequest.h"

void ParentHomeRequests::requestTerminals(QObject* owner,
                                          const std::shared_ptr<UserIdentity>& identity,
                                          ResultBlock<bool> block)
{
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant(1)},
        {QStringLiteral("class_id"), 0}};
    RequestOptions options;
    options.useIndicator = false;
    ResultRequest::send<bool>(
        owner, Request::make(7, 45, context), options,
        [](const QVariant& answer) {
            return !answer.toMap().value(QStringLiteral("allTerminalSelResult")).toList().isEmpty();
        },
        std::move(block));
}
