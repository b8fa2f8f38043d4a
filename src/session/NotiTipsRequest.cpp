/*
 * Sends the 18/14 request with the ids of the identity that is current at the moment of the call,
 * and hands the reply to the caller's block.
 */
#include "session/NotiTipsRequest.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"

void NotiTipsRequest::requestRemoveNotiTipsNumber(qint64 messageType, ReplyBlock block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // With no current identity the request still goes out, with a null uid, an invalid user_type
    // and 0 for child and school.
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? identity->uid() : QString()},
        {QStringLiteral("user_type"), identity ? identity->user_type() : QVariant()},
        {QStringLiteral("uid_child"), identity ? identity->uid_child() : QVariant(0)},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("message_type_id"), messageType}};
    Request::send(nullptr, Request::make(18, 14, context),
                  [block = std::move(block)](const Reply& reply) {
                      if (block) {
                          block(reply);
                      }
                  });
}
