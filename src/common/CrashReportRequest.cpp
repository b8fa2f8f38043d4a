/*
 * Packs the device, version and crash texts into one map and passes the reply to the caller's
 * block unchanged.
 */
#include "common/CrashReportRequest.h"

#include "net/Request.h"

void CrashReportRequest::sendReport(QObject* owner, const QString& model, const QString& version,
                                    const QString& appVersion, const QString& text,
                                    ReplyBlock block)
{
    const QVariantMap context{
        {QStringLiteral("model"), model},
        {QStringLiteral("version"), version},
        {QStringLiteral("app_version"), appVersion},
        {QStringLiteral("context"), text},
    };
    RequestOptions options;
    // With the alert off, the block is where a caller learns of a failure.
    options.useErrorAlertView = false;
    Request::send(owner, Request::make(1, 4, context), options, std::move(block));
}
