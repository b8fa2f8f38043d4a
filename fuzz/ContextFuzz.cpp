// A reply's "context" text of any shape, nesting included, goes through the context handling;
// where the quick reader takes a text, it reads what the generic parser reads.
#include "net/Connector.h"
#include "net/JsonVariantReader.h"
#include "support/SameVariant.h"

#include <QJsonDocument>

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The log line for a context that does not parse would drown the fuzzer's output.
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariantMap reply{{QStringLiteral("command"), 3}, {QStringLiteral("context"), text}};
    const QVariantMap out = Connector::dealWithInternalContext(reply);
    if (!out.contains(QStringLiteral("context")) || out.value(QStringLiteral("command")) != 3) {
        __builtin_trap();
    }
    const QByteArray utf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<QVariant> quick = JsonVariantReader::read(utf8)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
        if (error.error != QJsonParseError::NoError ||
            !testsupport::sameVariant(*quick, doc.toVariant())) {
            __builtin_trap();
        }
    }
    return 0;
}
