// A page's "jsredirect" call: its arguments (a JSON array, as the web channel delivers them)
// become a bridge message, and the message's outcome is decided for a page and a detail screen.
#include "app/web/WebBridgeRules.h"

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
    const QVariantList arguments = QJsonDocument::fromJson(bytes).toVariant().toList();
    const WebBridgeMessage message = WebBridgeMessage::fromArguments(arguments);
    if (message.url.isEmpty() == false && !message.dictionary.contains(QStringLiteral("url"))) {
        __builtin_trap();
    }
    const WebPageItem item;
    const QList<WebStackEntry> stack{{WebStackKind::OtherScreen, QStringLiteral("首页")}};
    WebBridgeRules::outcome(message, false, item, stack);
    WebBridgeRules::outcome(message, true, item, stack);
    WebBridgeRules::detailButton(message.navigationBarItems);
    return 0;
}
