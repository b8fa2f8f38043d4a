/*
 * Handles the one crash report pair by writing the report's fields to the log as a single entry
 * and confirming receipt; nothing is stored.
 */
#include "sandbox/handlers/CrashReportHandlers.h"

#include "sandbox/SandboxLog.h"
#include "sandbox/handlers/RequestHelpers.h"

namespace sandbox
{

HandlerTable crashReportHandlers()
{
    return {
        {1, 4,
         [](const QVariantMap& request) {
             const QVariantMap context = contextOf(request);
             // noquote() keeps the strings free of added quotes and escapes, so a multi-line stack
             // excerpt stays readable. An absent field logs as an empty string.
             qCInfo(lcSandbox).noquote()
                 << "crash report, token" << request.value(QStringLiteral("token")).toString()
                 << "school" << request.value(QStringLiteral("school_id")).toString() << "from"
                 << context.value(QStringLiteral("model")).toString()
                 << context.value(QStringLiteral("version")).toString() << "app"
                 << context.value(QStringLiteral("app_version")).toString() << ":"
                 << context.value(QStringLiteral("context")).toString();
             return QVariantMap{{QStringLiteral("res"), 1}};
         }},
    };
}

} // namespace sandbox
