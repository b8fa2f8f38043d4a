#include "terminal/net/TerminalWriteJudge.h"

#include <QList>

namespace
{
const QString kNoNetworkDomain = QStringLiteral("com.connection");

std::optional<WriteResult> failureOf(const Reply& reply)
{
    if (reply.error) {
        return reply.error->domain == kNoNetworkDomain ? WriteResult::refused()
                                                       : WriteResult::uncertain();
    }
    return std::nullopt;
}

std::optional<qint64> codeOf(const QVariant& value)
{
    const int type = value.typeId();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList || !value.isValid() ||
        value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 code = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

WriteResult withContext(WriteResult result, const Reply& reply)
{
    if (!result.value.isValid()) {
        result.value = reply.context();
    }
    return result;
}
} // namespace

WriteResult TerminalWriteJudge::bare(const Reply& reply, const Codes& codes)
{
    if (auto failure = failureOf(reply)) {
        return *failure;
    }
    const auto code = codeOf(reply.context());
    return code ? withContext(codes(*code), reply) : WriteResult::uncertain();
}

WriteResult TerminalWriteJudge::res(const Reply& reply, const Codes& codes)
{
    if (auto failure = failureOf(reply)) {
        return *failure;
    }
    const QVariant context = reply.context();
    if (context.typeId() != QMetaType::QVariantMap) {
        return WriteResult::uncertain();
    }
    const auto code = codeOf(context.toMap().value(QStringLiteral("res")));
    return code ? withContext(codes(*code), reply) : WriteResult::uncertain();
}

TerminalWriteJudge::Codes TerminalWriteJudge::doneFor(std::initializer_list<qint64> doneCodes,
                                                      const QString& doneMessage,
                                                      const QString& failMessage)
{
    return [done = QList<qint64>(doneCodes), doneMessage, failMessage](qint64 code) {
        return done.contains(code) ? WriteResult::done(doneMessage)
                                   : WriteResult::refused(failMessage);
    };
}
