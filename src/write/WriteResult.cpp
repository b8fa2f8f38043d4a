/*
 * Sorts a request's reply into done, refused or uncertain. judge settles errors and missing
 * replies itself, so its callback runs only with a reply present and no error. judgeRes is judge
 * with a ready-made callback that reads the "res" code from the context map.
 */
#include "write/WriteResult.h"

#include "net/Connector.h"

bool WriteResult::nothingSent(const Error& error)
{
    return Connector::nothingSent(error);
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
        // Numeric text converts too, so "1" is done just like 1, while "abc" or a missing key
        // leaves isNumber false and ends as uncertain, not refused.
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
