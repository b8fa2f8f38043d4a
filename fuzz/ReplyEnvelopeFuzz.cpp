// A whole reply text: where the quick envelope reader takes it, it gives what parsing the whole
// text and then its context gives.
#include "net/Connector.h"
#include "net/ReplyEnvelope.h"
#include "support/SameVariant.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    // The request layer refuses other texts before reading them.
    if (!text.isValidUtf8()) {
        return 0;
    }
    const std::optional<QVariantMap> quick = ReplyEnvelope::read(text);
    if (!quick) {
        return 0;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        __builtin_trap();
    }
    const QVariantMap whole = Connector::dealWithInternalContext(doc.object().toVariantMap());
    if (!testsupport::sameVariant(*quick, whole)) {
        __builtin_trap();
    }
    return 0;
}
