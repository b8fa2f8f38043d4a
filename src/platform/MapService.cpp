#include "platform/MapService.h"

#include "platform/PlatformLog.h"

#include <QRegularExpression>
#include <atomic>

namespace
{
std::atomic<bool> g_foreground{true};
} // namespace

bool MapService::start(const QString& key)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{24}$"));
    m_started = form.match(key).hasMatch();
    if (!m_started) {
        LPLOG(lcPlatform) << "map service: rejected access key";
    }
    return m_started;
}

void MapService::mapViewWillBackGround()
{
    g_foreground = false;
}

void MapService::mapViewDidForeGround()
{
    g_foreground = true;
}

bool MapService::isMapViewInForeground()
{
    return g_foreground;
}
