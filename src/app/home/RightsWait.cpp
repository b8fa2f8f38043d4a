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
    const int ticket = nextTicket();
    const bool loading = PermissionRequests::getPermissionForCurrentIdentity(
        owner(),
        replyFor<Result<std::shared_ptr<FeatureRightsModel>>>(ticket, [action](const auto&) {
            if (FeatureRights::hasPermissionInfo()) {
                action();
            }
        }));
    if (!loading) {
        action(); // this identity has no rights to load: the checks decide without them
        return;
    }
    show(QStringLiteral("正在加载配置信息"));
}
