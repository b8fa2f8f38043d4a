#include "net/ConnectorNetworkStatus.h"
#include "net/Connector.h"
#include "net/HostReachability.h"
#include "net/NetLog.h"
#include "net/RequestPresenter.h"
#include "platform/UserDefaults.h"

namespace
{
const QString kReachabilityKey = QStringLiteral("com.isReachabilityKey");

// The observer keeps itself alive; this only remembers which one it was.
std::weak_ptr<HostReachability>& lastObserver()
{
    static std::weak_ptr<HostReachability> observer;
    return observer;
}
} // namespace

std::shared_ptr<HostReachability> connectorNetworkStatusObserver()
{
    return lastObserver().lock();
}

void Connector::checkNetworkStatus()
{
    // One observer of the gate at a time: a started observer keeps itself alive until stopped,
    // so an earlier one would go on probing (and alerting) for the rest of the process.
    if (auto previous = lastObserver().lock()) {
        previous->stopObserver();
    }
    // The gate is what every request needs first, and the one host these machines can reach.
    auto observer = HostReachability::reachabilityWithHostName(gateHost(), gatePort());
    if (!observer) {
        return;
    }
    observer->setReachableBlock([](HostReachability*, bool reachable) {
        auto& defaults = UserDefaults::standardUserDefaults();
        if (defaults.boolForKey(kReachabilityKey) != reachable) {
            defaults.setBool(reachable, kReachabilityKey);
            defaults.synchronize();
        }
        if (!reachable) {
            LPLOG(lcNet) << "网络不可用";
            RequestPresenter::current()->showMessage(
                QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!"),
                QStringLiteral("确定"));
        }
    });
    observer->startObserver();
    lastObserver() = observer;
}
