/*
 * Sends the 7/2 request for an identity and unpacks the class list from the reply into a Result
 * for the caller's block. The overload without an identity takes the session's current one at the
 * time of the call and forwards to the other.
 */
#include "session/ClassListRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"

QVariantMap ClassListRequests::contextOf(const std::shared_ptr<UserIdentity>& identity)
{
    // Without an identity the uid goes out as an invalid variant, not as 0 like the school.
    return {{QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
            {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)}};
}

void ClassListRequests::send(QObject* owner, const std::shared_ptr<UserIdentity>& identity,
                             ResultBlock<QVariantList> block, bool useIndicator)
{
    RequestOptions options;
    options.useIndicator = useIndicator;
    Request::send(owner, Request::make(7, 2, contextOf(identity)), options,
                  [block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      Result<QVariantList> result;
                      result.error = reply.error;
                      // The value is set only when a reply came, so the block can tell a failed
                      // load from an empty list.
                      if (reply.reply) {
                          result.value = reply.context()
                                             .toMap()
                                             .value(QStringLiteral("gradeClassInfoResultList"))
                                             .toList();
                      }
                      block(result);
                  });
}

void ClassListRequests::send(QObject* owner, ResultBlock<QVariantList> block, bool useIndicator)
{
    send(owner, BaseUser::shareInstance().userIdentity(), std::move(block), useIndicator);
}
