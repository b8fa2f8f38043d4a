/*
 * Turns an address and a page item into a decision that the caller carries out; nothing here
 * touches a screen or opens an address. Page screens are judged by page type as well as by item,
 * detail screens by the item alone. The logged-out and root addresses must match in full, the
 * download address by its parts, and the cashier as a substring. The trim functions work on
 * positions in the stack, so the caller maps them back to screens.
 */
#include "app/web/WebNavigationRules.h"

#include "app/web/WebPageCatalog.h"

#include <QUrl>

namespace
{
const QString kMallTitle = QStringLiteral("商城");
const QString kOrderPageMarker = QStringLiteral("Mobile/order/myorder");

// A field without a value never equals an address.
bool equalsField(const QString& address, const QString& field)
{
    return !field.isNull() && address == field;
}

WebLoadDecision::Bar barFor(const WebPageItem& item, const QString& address)
{
    // An item without a cashier address gives Show for an address that has a value, so the bar
    // comes back once the payment pages are left.
    return WebNavigationRules::string(address, item.payPageFlag()) ? WebLoadDecision::Bar::Hide
                                                                   : WebLoadDecision::Bar::Show;
}
} // namespace

bool WebNavigationRules::string(const QString& text, const QString& part)
{
    if (text.isNull()) {
        return true;
    }
    // QString::contains finds an empty part in every text, so without the first test an unset
    // field would match everything.
    return !part.isEmpty() && text.contains(part, Qt::CaseSensitive);
}

namespace
{
bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}
} // namespace

bool WebNavigationRules::isWebLinkUnder(const QString& address, const QString& prefix)
{
    const QUrl url(address, QUrl::StrictMode);
    const QUrl base(prefix, QUrl::StrictMode);
    // An unset prefix makes an invalid QUrl and matches nothing. Ports compare as written: an
    // address that spells out its port differs from one that omits it.
    if (!url.isValid() || !base.isValid() || !isWebScheme(url) || url.scheme() != base.scheme() ||
        url.host().isEmpty() || url.host() != base.host() || url.port() != base.port()) {
        return false;
    }
    const auto rest = [](const QUrl& u) {
        return u.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment |
                          QUrl::FullyEncoded);
    };
    // With the prefix "/appdownload.aspx?return=", "/appdownload.aspx?return=5" matches, while
    // "/index.html?u=/appdownload.aspx?return=5" does not, because its path differs from the
    // start.
    return rest(url).startsWith(rest(base));
}

bool WebNavigationRules::isWebLinkOnHost(const QString& address, const QString& host)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isWebScheme(url) && !host.isEmpty() &&
           url.host().compare(host, Qt::CaseInsensitive) == 0;
}

WebLoadDecision WebNavigationRules::pageDecision(int urlType, const WebPageItem& item,
                                                 const QString& address,
                                                 const CanOpen& systemCanOpen)
{
    WebLoadDecision decision;
    switch (urlType) {
    case WebPageNews:
    case WebPageAppDownload:
    case WebPageMall:
    case WebPageMyServices:
    case WebPageFeedback:
    case WebPageApplyService:
        if (equalsField(address, item.sessionTimeOutURLString()) ||
            equalsField(address, item.goBackURLString())) {
            // The load is refused as well, so the logged-out or root page does not replace the
            // content while the screen closes.
            decision.allow = false;
            decision.popScreen = true;
        } else if (urlType == WebPageAppDownload &&
                   isWebLinkUnder(address, item.APPDownloadFlag())) {
            // Refused whether or not the system can take it: the page stays as it was.
            decision.allow = false;
            decision.openExternally = systemCanOpen && systemCanOpen(address);
        }
        break;
    case WebPageMyOrders:
        decision.bar = barFor(item, address);
        break;
    default:
        break;
    }
    return decision;
}

WebLoadDecision WebNavigationRules::detailDecision(const WebPageItem& item, const QString& address,
                                                   const CanOpen& systemCanOpen)
{
    WebLoadDecision decision;
    if (equalsField(address, item.sessionTimeOutURLString())) {
        decision.allow = false;
        decision.popScreen = true;
        return decision;
    }
    // Unlike on a page screen, a download link the system cannot take falls through here and loads
    // in the web view.
    if (isWebLinkUnder(address, item.APPDownloadFlag()) && systemCanOpen &&
        systemCanOpen(address)) {
        decision.allow = false;
        decision.openExternally = true;
        return decision;
    }
    if (item.title() == kMallTitle) {
        decision.bar = barFor(item, address);
    }
    return decision;
}

bool WebNavigationRules::trimsDetailsAfterFinish(const WebPageItem& item, const QString& address)
{
    return item.title() == kMallTitle && address.contains(kOrderPageMarker);
}

QList<int> WebNavigationRules::keptAfterTrim(const QList<WebStackKind>& stack)
{
    QList<int> kept;
    for (int i = 0; i < stack.size(); ++i) {
        // A stack of page, detail, detail, detail keeps 0 and 3; an empty stack keeps nothing.
        if (stack[i] != WebStackKind::DetailScreen || i == stack.size() - 1) {
            kept << i;
        }
    }
    return kept;
}
