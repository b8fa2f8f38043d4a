#include "app/web/WebSystemOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{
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
    if (canOpenHandler()) {
        return canOpenHandler()(address);
    }
    const QUrl url(address);
    return url.isValid() && !url.scheme().isEmpty();
}

void WebSystemOpener::openURL(const QString& address)
{
    if (openHandler()) {
        openHandler()(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

void WebSystemOpener::setHandlersForTesting(std::function<bool(const QString&)> canOpen,
                                            std::function<void(const QString&)> open)
{
    canOpenHandler() = std::move(canOpen);
    openHandler() = std::move(open);
}
