/*
 * Sends the crash texts as one map and reports back a plain yes or an error instead of the raw
 * reply.
 */
#include "common/CrashReportRequests.h"

#include "net/ResultRequest.h"

void CrashReportRequests::sendReport(QObject* owner, const QString& model, const QString& version,
                                     const QString& appVersion, const QString& text,
                                     ResultBlock<bool> block)
{
    const QVariantMap context{
        {QStringLiteral("model"), model},
        {QStringLiteral("version"), version},
        {QStringLiteral("app_version"), appVersion},
        {QStringLiteral("context"), text},
    };
    RequestOptions options;
    options.useErrorAlertView = false;
    // The converter ignores its argument, so the block's true means answered, not accepted.
    ResultRequest::send<bool>(
        owner, Request::make(1, 4, context), options, [](const QVariant&) { return true; },
        std::move(block));
}
