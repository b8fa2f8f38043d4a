/*
 * Decides whether an address may leave the app and hands it to the desktop. canOpenURL and openURL
 * each prefer a replaceable handler, empty by default; without one, the first answers by the
 * address check alone and the second calls QDesktopServices. openURL makes that check before it
 * looks for a handler, whereas canOpenURL leaves its whole answer to a handler that is set.
 */
#include "platform/WebSystemOpener.h"

#include "platform/PlatformLog.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{
bool isWebUrl(const QUrl& url)
{
    // QUrl keeps schemes in lower case, so "HTTP:" passes as "http:" does.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

std::function<bool(const QString&)>& canOpenHandler()
{
    static std::function<bool(const QString&)> handler;
    return handler;
}

std::function<void(const QString&)>& systemOpenHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

bool WebSystemOpener::isWebAddress(const QString& address)
{
    return isWebUrl(QUrl(address, QUrl::StrictMode));
}

bool WebSystemOpener::canOpenURL(const QString& address)
{
    if (canOpenHandler()) {
        return canOpenHandler()(address);
    }
    return isWebAddress(address);
}

bool WebSystemOpener::openURL(const QString& address)
{
    // Strict mode makes malformed text an invalid QUrl instead of repairing it, so isWebUrl
    // refuses it.
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebUrl(url)) {
        LPLOG(lcPlatform) << "not a web address, not opened:" << address;
        return false;
    }
    if (systemOpenHandler()) {
        systemOpenHandler()(address);
        // The handler reports nothing back, so reaching it counts as opened.
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void WebSystemOpener::setHandlersForTesting(std::function<bool(const QString&)> canOpen,
                                            std::function<void(const QString&)> open)
{
    canOpenHandler() = std::move(canOpen);
    systemOpenHandler() = std::move(open);
}
