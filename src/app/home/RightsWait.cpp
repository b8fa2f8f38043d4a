#include "app/home/RightsWait.h"

#include "session/FeatureRights.h"
#include "session/PermissionRequests.h"

bool RightsWait::canCheck(int featureType)
{
    return FeatureRights::itemIdForType(featureType) == 0 || FeatureRights::hasPermissionInfo();
}

void RightsWait::runWhenLoaded(std::function<void()> action)
{
    if (FeatureRights::hasPermissionInfo()) {
        action();
        return;
    }
    if (isWaiting()) {
        return;
    }
    const int serial = ++m_serial;
    const bool loading = PermissionRequests::getPermissionForCurrentIdentity(
        m_owner, [this, serial, action](const auto&) {
            if (serial != m_serial) {
                return; // left meanwhile
            }
            // A wait whose overlay went with its screen (covered, popped) was left by the user.
            const bool shown = ProgressOverlay::isShown(m_wait);
            end();
            if (shown && FeatureRights::hasPermissionInfo()) {
                action();
            }
        });
    if (!loading) {
        action(); // this identity has no rights to load: the checks decide without them
        return;
    }
    m_wait = ProgressOverlay::start(QStringLiteral("正在加载配置信息"));
    if (waitingChanged) {
        waitingChanged(true);
    }
}

void RightsWait::leave()
{
    if (!isWaiting()) {
        return;
    }
    ++m_serial;
    end();
}

void RightsWait::end()
{
    const bool was = isWaiting();
    ProgressOverlay::stop(m_wait);
    m_wait = 0;
    if (was && waitingChanged) {
        waitingChanged(false);
    }
}
