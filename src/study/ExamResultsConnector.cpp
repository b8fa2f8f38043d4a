/*
 * Puts an identity, a start date and a page into the context of an exam list request and hands the
 * undecoded reply to the caller's block. A missing identity does not stop the request; its school,
 * uid and class then go out as null.
 */
#include "study/ExamResultsConnector.h"

#include "net/Request.h"

namespace
{
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}
} // namespace

void ExamResultsConnector::requestExamResultsWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int userType,
    const QString& date, int page, int pageSize, ReplyBlock block)
{
    if (userType == 0 && identity) {
        // This has to come before the context is built, because "class_id" below is read back from
        // the identity.
        identity->setClass_id(0);
    }
    const QVariantMap context{
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())},
        {QStringLiteral("uid"),
         identity ? QVariant(identity->uid()) : QVariant::fromValue(nullptr)},
        {QStringLiteral("start_time"), date},
        {QStringLiteral("search_key1"), QString(QLatin1String(""))},
        {QStringLiteral("search_key2"), QString(QLatin1String(""))},
        {QStringLiteral("class_id"), orNull(identity ? identity->class_id() : QVariant())},
        {QStringLiteral("user_type"), userType},
        {QStringLiteral("index"), page},
        {QStringLiteral("size"), pageSize},
    };
    Request::send(owner, Request::make(6, userType == 0 ? 3 : 1, context), std::move(block));
}
