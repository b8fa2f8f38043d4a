/*
 * Checks the form of the map access key and relays the program's moves between foreground and
 * background to one observer, through state shared by the whole process.
 */
#include "platform/MapService.h"

#include "platform/PlatformLog.h"

#include <QRegularExpression>
#include <atomic>

namespace
{
std::atomic<bool> g_foreground{true};

std::function<void(bool)>& observer()
{
    static std::function<void(bool)> callback;
    return callback;
}
} // namespace

void MapService::setForegroundObserver(std::function<void(bool foreground)> callback)
{
    observer() = std::move(callback);
}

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
    // Stored before the observer runs, so a callback that asks isMapViewInForeground() already
    // gets the new state.
    g_foreground = false;
    // Calling an empty function would throw.
    if (observer()) {
        observer()(false);
    }
}

void MapService::mapViewDidForeGround()
{
    g_foreground = true;
    if (observer()) {
        observer()(true);
    }
}

bool MapService::isMapViewInForeground()
{
    return g_foreground;
}
