// A reply's "context" text of any shape, nesting included, goes through the context handling.
#include "net/Connector.h"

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
    return 0;
}
