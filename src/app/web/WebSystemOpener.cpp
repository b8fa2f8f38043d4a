/*
 * Decides whether an address is a web address and passes such addresses to the desktop. Both
 * public calls parse strictly, and openURL makes its own check, so callers need not ask canOpenURL
 * first. The replaceable handlers live in function statics; an empty one means the system path.
 */
#include "app/web/WebSystemOpener.h"

#include "app/AppLog.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{
bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

std::function<bool(const QString&)>& canOpenHandler()
{
    static std::function<bool(const QString&)> handler;
    return handler;
}

std::function<void(const QString&)>& openHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

bool WebSystemOpener::canOpenURL(const QString& address)
{
    // A handler, when set, gives the whole answer, even for an address that openURL would refuse.
    if (canOpenHandler()) {
        return canOpenHandler()(address);
    }
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

void WebSystemOpener::openURL(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        LPLOG(lcApp) << "not a web address, not opened:" << address;
        return;
    }
    if (openHandler()) {
        openHandler()(address);
        return;
    }
    QDesktopServices::openUrl(url);
}

void WebSystemOpener::setHandlersForTesting(std::function<bool(const QString&)> canOpen,
                                            std::function<void(const QString&)> open)
{
    canOpenHandler() = std::move(canOpen);
    openHandler() = std::move(open);
}
