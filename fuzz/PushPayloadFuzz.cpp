// A remote notification as the push client receives it (a JSON object) goes through the
// payload splitter: "aps" and "xg" go, "mes" is split into the payload keys.
#include "app/push/PushRouter.h"

#include <QJsonDocument>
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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariantMap notification = QJsonDocument::fromJson(bytes).toVariant().toMap();
    const QVariantMap payload = PushRouter::payloadFromNotification(notification);
    if (payload.contains(QStringLiteral("mes")) || payload.contains(QStringLiteral("aps")) ||
        payload.contains(QStringLiteral("xg"))) {
        __builtin_trap();
    }
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        PushRouter::integerValue(it.value());
    }
    return 0;
}
