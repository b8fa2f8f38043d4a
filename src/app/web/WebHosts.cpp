/*
 * Supplies the base addresses that page addresses are built on, either the built-in set or one
 * derived from the request layer's web host.
 */
#include "app/web/WebHosts.h"

#include "net/Connector.h"

namespace
{
const QString kWebHost = QStringLiteral("http://web.lumapost.net");
const QString kPayHost = QStringLiteral("http://pay.lumapost.net");
const QString kAppHost = QStringLiteral("http://app.lumapost.net");
const QString kCashier = QStringLiteral("https://mcashier.lumapay.net");
// Where a single local service serves the cashier pages.
const QString kLocalCashierPath = QStringLiteral("/cashier");
} // namespace

WebHosts WebHosts::builtIn()
{
    return {kWebHost, kPayHost, kAppHost, kCashier};
}

WebHosts WebHosts::current()
{
    const QString web = Connector::webHost();
    if (web == kWebHost) {
        return builtIn();
    }
    // A web host of W gives web, pay and app W and the cashier W plus "/cashier".
    return {web, web, web, web + kLocalCashierPath};
}
