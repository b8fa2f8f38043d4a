#include "write/WriteResult.h"

#include "net/Request.h"

#include <algorithm>
#include <iterator>

namespace
{
const QString kNoNetworkDomain = QStringLiteral("com.connection");
const QString kExchangeDomain = QStringLiteral("com.network.error");
// The exchange's codes for a connection that was never made: the gate (0), the work server
// (-1), a gate that named no free work server (-2). Later failures may follow a sent request.
constexpr int kUnreachedCodes[] = {0, -1, -2};
} // namespace

bool WriteResult::nothingSent(const Error& error)
{
    if (error.domain == kNoNetworkDomain ||
        error.domain == Request::invalidParametersError().domain) {
        return true;
    }
    return error.domain == kExchangeDomain &&
           std::find(std::begin(kUnreachedCodes), std::end(kUnreachedCodes), error.code) !=
               std::end(kUnreachedCodes);
}

WriteResult
WriteResult::judge(const Reply& reply,
                   const std::function<WriteResult(const QVariant& context)>& judgeContext)
{
    if (reply.error) {
        return nothingSent(*reply.error) ? refused() : uncertain();
    }
    if (!reply.reply) {
        return uncertain();
    }
    return judgeContext(reply.context());
}

WriteResult WriteResult::judgeRes(const Reply& reply, const QString& doneMessage,
                                  const QString& failMessage)
{
    return judge(reply, [&](const QVariant& reply) {
        if (reply.typeId() != QMetaType::QVariantMap) {
            return uncertain();
        }
        const QVariantMap context = reply.toMap();
        const QVariant res = context.value(QStringLiteral("res"));
        bool isNumber = false;
        const qlonglong code = res.toLongLong(&isNumber);
        // A null or a dictionary in place of the code says nothing about what happened.
        if (!isNumber || res.typeId() == QMetaType::QVariantMap ||
            res.typeId() == QMetaType::QVariantList) {
            return uncertain();
        }
        if (code == 1) {
            return done(doneMessage, context);
        }
        const QString message = context.value(QStringLiteral("message")).toString();
        return refused(message.isEmpty() ? failMessage : message);
    });
}
