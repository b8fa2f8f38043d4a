/*
 * Keeps a mutex-guarded copy of what Qt's network information reports, so that threads other than
 * the application's can read the state without touching the Qt object. A successful load()
 * connects two change signals to takeSnapshot, which refreshes the copy and then calls the
 * listeners. Until load() has succeeded, snapshot() returns a default value whose state is None.
 * Listeners may be added earlier; they are kept and called once loading succeeds.
 */
#include "net/SystemNetworkWatch.h"

#include "net/NetLog.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkInformation>
#include <QThread>
#include <mutex>

namespace
{

struct WatchState {
    std::mutex mutex;
    bool tried = false;
    bool loaded = false;
    SystemNetworkWatch::Snapshot snapshot;
    QHash<int, SystemNetworkWatch::Listener> listeners;
    int nextListener = 1;
};

WatchState& watchState()
{
    static WatchState state;
    return state;
}

SystemNetworkWatch::State stateOf(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
        return SystemNetworkWatch::State::Disconnected;
    case QNetworkInformation::Reachability::Local:
        return SystemNetworkWatch::State::Local;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return SystemNetworkWatch::State::Online;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return SystemNetworkWatch::State::Unknown;
}

// On the application's thread, after the backend reported a change.
void takeSnapshot(const QNetworkInformation* info)
{
    QList<SystemNetworkWatch::Listener> listeners;
    {
        WatchState& s = watchState();
        std::lock_guard lock(s.mutex);
        s.snapshot.state = stateOf(info->reachability());
        s.snapshot.cellular =
            info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
        // Copied so that the calls below run without the lock: the mutex is not recursive, and a
        // listener that calls snapshot() or removeListener() would otherwise block on it. The copy
        // also stays iterable while listeners come and go.
        listeners = s.listeners.values();
    }
    for (const auto& listener : listeners) {
        listener();
    }
}

} // namespace

bool SystemNetworkWatch::load()
{
    WatchState& s = watchState();
    QCoreApplication* app = QCoreApplication::instance();
    {
        std::lock_guard lock(s.mutex);
        // A call made too early or on another thread returns before tried is set, so a later call
        // on the application's thread can still load the backend.
        if (s.tried || !app || QThread::currentThread() != app->thread()) {
            return s.loaded;
        }
        // Set before loading, so a failed attempt is not repeated: later calls just return loaded,
        // which stays false.
        s.tried = true;
    }
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        LPLOG(lcNet) << "系统不提供网络状态, 改为探测";
        return false;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    LPLOG(lcNet) << "网络状态来自系统: " << info->backendName();
    // The instance goes with the application; so do these connections.
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                     [info] { takeSnapshot(info); });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, info,
                     [info] { takeSnapshot(info); });
    {
        std::lock_guard lock(s.mutex);
        s.loaded = true;
    }
    // The signals report only changes, so the state at load time has to be read here. This must
    // follow the block above, as takeSnapshot locks the same mutex.
    takeSnapshot(info);
    return true;
}

SystemNetworkWatch::Snapshot SystemNetworkWatch::snapshot()
{
    WatchState& s = watchState();
    std::lock_guard lock(s.mutex);
    if (!s.loaded) {
        return {};
    }
    return s.snapshot;
}

int SystemNetworkWatch::addListener(Listener listener)
{
    WatchState& s = watchState();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1, and removing a listener does not free its id for the next one.
    const int id = s.nextListener++;
    s.listeners.insert(id, std::move(listener));
    return id;
}

void SystemNetworkWatch::removeListener(int id)
{
    WatchState& s = watchState();
    std::lock_guard lock(s.mutex);
    s.listeners.remove(id);
}
