/*
 * Turns the raw arguments of a bridge call into a message and decides, without touching a screen
 * itself, what the call or a detail screen's right-hand button does. fromArguments feeds outcome,
 * and an error text set there makes outcome ignore the call. The button path starts from the
 * dictionary kept from the first child.
 */
#include "app/web/WebBridgeRules.h"

#include "platform/WebSystemOpener.h"

namespace
{
const QString kMallTitle = QStringLiteral("商城");
const QString kGoodsTitle = QStringLiteral("商品");

// Texts and numbers become text; anything else counts as missing.
QString textValue(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        // Null, not just empty: callers use isNull() to tell a missing value from an empty text.
        return {};
    }
}
} // namespace

WebBridgeMessage WebBridgeMessage::fromArguments(const QVariantList& arguments)
{
    WebBridgeMessage message;
    if (arguments.isEmpty() || arguments.first().typeId() != QMetaType::QVariantMap) {
        return message;
    }
    message.dictionary = arguments.first().toMap();
    message.url = textValue(message.dictionary, QStringLiteral("url"));
    message.title = textValue(message.dictionary, QStringLiteral("title"));
    const auto children = message.dictionary.constFind(QStringLiteral("children"));
    if (children == message.dictionary.constEnd() || children->isNull()) {
        return message;
    }
    if (children->typeId() != QMetaType::QVariantList) {
        message.error = QStringLiteral("\"children\" is not an array");
        return message;
    }
    const QVariantList list = children->toList();
    // An empty array, or a first child that is not an object, is no error; the message then has no
    // button.
    if (!list.isEmpty() && list.first().typeId() == QMetaType::QVariantMap) {
        message.navigationBarItems = list.first().toMap();
    }
    return message;
}

const QString& WebBridgeRules::functionName()
{
    static const QString name = QStringLiteral("jsredirect");
    return name;
}

bool WebBridgeRules::isWebAddress(const QString& address)
{
    return WebSystemOpener::isWebAddress(address);
}

WebBridgeOutcome WebBridgeRules::outcome(const WebBridgeMessage& message, bool fromDetail,
                                         const WebPageItem& item, const QList<WebStackEntry>& stack)
{
    using Kind = WebBridgeOutcome::Kind;
    if (!message.error.isEmpty()) {
        return {Kind::Ignore, -1, message.error};
    }
    if (fromDetail && item.title() == kMallTitle) {
        // The lowest match decides. With a page, detail "A" and detail "B" on the stack, a message
        // titled "A" passes the page and gives PopOne at index 1, without a look at its address.
        // One titled 商品 gives ReturnToPage with index 0 if its address passes. Without a match the
        // call goes on to the push below.
        for (int i = 0; i < stack.size(); ++i) {
            const WebStackEntry& entry = stack[i];
            if (entry.kind == WebStackKind::DetailScreen && !message.title.isNull() &&
                entry.title == message.title) {
                return {Kind::PopOne, -1, {}};
            }
            if (entry.kind == WebStackKind::PageScreen &&
                (message.title == kMallTitle || message.title == kGoodsTitle)) {
                if (!isWebAddress(message.url)) {
                    return {Kind::Ignore, -1, QStringLiteral("not an http(s) address")};
                }
                return {Kind::ReturnToPage, i, {}};
            }
        }
    }
    if (!isWebAddress(message.url)) {
        return {Kind::Ignore, -1, QStringLiteral("not an http(s) address")};
    }
    return {Kind::PushDetail, -1, {}};
}

WebDetailButtonOutcome WebBridgeRules::detailButton(const std::optional<QVariantMap>& items)
{
    using Kind = WebDetailButtonOutcome::Kind;
    if (!items || !items->contains(QStringLiteral("url"))) {
        return {};
    }
    const QString url = textValue(*items, QStringLiteral("url"));
    if (url.isNull()) {
        return {};
    }
    // A text without "http" anywhere in it counts as a script and is returned in url. A text with
    // it must pass isWebAddress, or the button does nothing.
    if (!url.contains(QLatin1String("http"))) {
        return {Kind::RunScript, {}, url};
    }
    if (!isWebAddress(url)) {
        return {};
    }
    return {Kind::PushDetail, textValue(*items, QStringLiteral("title")), url};
}
