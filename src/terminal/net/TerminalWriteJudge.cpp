#include "terminal/net/TerminalWriteJudge.h"

#include <QList>

namespace
{
std::optional<WriteResult> failureOf(const Reply& reply, const QString& failMessage)
{
    if (reply.error || !reply.reply) {
        // A request that surely never reached the service is refused, but still told as a
        // failed write.
        return reply.error && WriteResult::nothingSent(*reply.error)
                   ? WriteResult::refused(failMessage)
                   : WriteResult::uncertain(failMessage);
    }
    return std::nullopt;
}

WriteResult unreadable(const Reply& reply, const QString& message)
{
    WriteResult result = WriteResult::uncertain(message);
    result.value = reply.context();
    return result;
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

WriteResult TerminalWriteJudge::bare(const Reply& reply, const Codes& codes,
                                     const QString& failMessage, const QString& unreadableMessage)
{
    if (auto failure = failureOf(reply, failMessage)) {
        return *failure;
    }
    const auto code = codeOf(reply.context());
    return code ? withContext(codes(*code), reply) : unreadable(reply, unreadableMessage);
}

WriteResult TerminalWriteJudge::res(const Reply& reply, const Codes& codes,
                                    const QString& failMessage, const QString& unreadableMessage)
{
    if (auto failure = failureOf(reply, failMessage)) {
        return *failure;
    }
    const QVariant context = reply.context();
    if (context.typeId() != QMetaType::QVariantMap) {
        return unreadable(reply, unreadableMessage);
    }
    const auto code = codeOf(context.toMap().value(QStringLiteral("res")));
    return code ? withContext(codes(*code), reply) : unreadable(reply, unreadableMessage);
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
