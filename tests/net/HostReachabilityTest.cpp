/*
 * Checks the reachability observer in three ways: as plain functions over flags and intervals, as
 * a running observer pointed at a local QTcpServer, and through Connector's network status check.
 * The live tests open and close that server to stand for a host that comes and goes, then wait on
 * the event loop for the outcome to arrive. Probe timing, the gate address and the
 * com.isReachabilityKey default are shared by the whole process, so tests that change them stop
 * their observers and put the timing or flag in a known state before they end.
 */
#include "net/HostReachability.h"
#include "net/Connector.h"
#include "net/ConnectorNetworkStatus.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace
{

using R = HostReachability;

TEST(HostReachability, StatusFromPlatformFlags)
{
    struct Case {
        quint32 flags;
        int status;
    };
    // Reachable must be set for anything but 0. ConnectionRequired cancels it, unless OnDemand or
    // OnTraffic is there too, and InterventionRequired cancels that exception. So Reachable with
    // ConnectionRequired gives 0, adding OnDemand gives 2, and adding InterventionRequired as well
    // gives 0 again. IsWWAN turns a reachable 2 into 1 but counts for nothing alone.
    const Case cases[] = {
        {0, 0},
        {R::kSCNetworkReachabilityFlagsReachable | R::kSCNetworkReachabilityFlagsIsWWAN, 1},
        {R::kSCNetworkReachabilityFlagsReachable, 2},
        {R::kSCNetworkReachabilityFlagsReachable | R::kSCNetworkReachabilityFlagsConnectionRequired,
         0},
        {R::kSCNetworkReachabilityFlagsReachable |
             R::kSCNetworkReachabilityFlagsConnectionRequired |
             R::kSCNetworkReachabilityFlagsConnectionOnDemand,
         2},
        {R::kSCNetworkReachabilityFlagsReachable |
             R::kSCNetworkReachabilityFlagsConnectionRequired |
             R::kSCNetworkReachabilityFlagsConnectionOnTraffic,
         2},
        {R::kSCNetworkReachabilityFlagsReachable |
             R::kSCNetworkReachabilityFlagsConnectionRequired |
             R::kSCNetworkReachabilityFlagsConnectionOnDemand |
             R::kSCNetworkReachabilityFlagsInterventionRequired,
         0},
        {R::kSCNetworkReachabilityFlagsIsWWAN, 0},
        {R::kSCNetworkReachabilityFlagsConnectionOnTraffic, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::reachableWithFlags(c.flags), c.status) << "flags 0x" << std::hex << c.flags;
    }
}

class HostReachabilityProbe : public ::testing::Test
{
protected:
    // The timing is static, not held by one observer, so it must be set before a test starts
    // observing, and TearDown has to set it again or later tests in the process would run with
    // these short values.
    void SetUp() override { R::setProbeTimingForTesting(20, 500); }
    void TearDown() override { R::setProbeTimingForTesting(-1, -1); }
};

TEST_F(HostReachabilityProbe, ReportsChangesOnItsOwnThreadAndRegistersOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    EXPECT_EQ(R::reachabilityWithHostName(QString(), port), nullptr);

    auto observer = R::reachabilityWithHostName("127.0.0.1", port);
    ASSERT_NE(observer, nullptr);
    // The block runs on the observer's own thread while the test reads from this one, so reports,
    // notified and threadName are touched only under this lock.
    std::mutex m;
    std::vector<bool> reports;
    std::vector<int> notified;
    QString threadName;
    observer->setReachableBlock([&](HostReachability* o, bool reachable) {
        std::lock_guard lock(m);
        EXPECT_EQ(o, observer.get());
        reports.push_back(reachable);
        threadName = QThread::currentThread()->objectName();
    });
    QObject receiver;
    // The notification carries the status number where the block gets a bool, so one loss of the
    // host shows up as 0 here and as false in reports.
    NotificationCenter::defaultCenter().addObserver(R::didChangedNotificationKey(), &receiver,
                                                    [&](const Notification& n) {
                                                        std::lock_guard lock(m);
                                                        notified.push_back(n.object.toInt());
                                                    });
    // Returns a copy, so comparisons run without the lock. std::mutex is not recursive: calling
    // this while already holding m would be undefined behaviour, typically a deadlock.
    auto snapshot = [&] {
        std::lock_guard lock(m);
        return reports;
    };

    EXPECT_TRUE(observer->startObserver());
    // A second start while observing also succeeds but must not register twice, which would show
    // below as doubled entries in reports or notified.
    EXPECT_TRUE(observer->startObserver());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !snapshot().empty(); }));
    testsupport::processEventsFor(150); // several probes: an unchanged outcome is not reported
    EXPECT_EQ(snapshot(), std::vector<bool>{true});
    EXPECT_EQ(observer->reachableStatus(), 2);

    server.close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return snapshot().size() == 2; }));
    EXPECT_EQ(snapshot(), (std::vector<bool>{true, false}));
    {
        std::lock_guard lock(m);
        EXPECT_EQ(notified, (std::vector<int>{2, 0}));
        EXPECT_EQ(threadName, "com.XZReachability");
    }

    // Once stopped, nothing more is reported; a new start observes again from a first report.
    observer->stopObserver();
    EXPECT_FALSE(observer->isObserving());
    // The same port is needed because the observer was made for that port. With the host back, a
    // probe still running would add a third report during the wait that follows.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    testsupport::processEventsFor(100);
    EXPECT_EQ(snapshot().size(), 2u);
    EXPECT_TRUE(observer->startObserver());
    EXPECT_TRUE(testsupport::waitUntil([&] { return snapshot().size() == 3; }));
    EXPECT_EQ(snapshot().back(), true);
    // The block refers to locals that are destroyed before observer is, so observing has to end
    // while they still exist.
    observer->stopObserver();
}

TEST_F(HostReachabilityProbe, NetworkStatusFollowsTheGateAndAlertsWhenItIsLost)
{
    const QString text = QStringLiteral("您当前的网络不稳定，请检查网络或稍候再试!");
    auto& defaults = UserDefaults::standardUserDefaults();
    const auto presenter = testsupport::RecordingPresenter::install();
    // Counts only alerts with this exact text, so an alert about something else cannot satisfy or
    // upset the checks.
    auto alertsWithText = [&] {
        int n = 0;
        for (const auto& alert : presenter->alerts()) {
            n += alert.message == text ? 1 : 0;
        }
        return n;
    };

    QTcpServer gate;
    ASSERT_TRUE(gate.listen(QHostAddress::LocalHost));
    const quint16 port = gate.serverPort();
    Connector::setGateAddress("127.0.0.1", port);
    // Starts from false so that the wait below can only end because the check itself turned the
    // flag true, not because of a value left by an earlier test.
    defaults.setBool(false, "com.isReachabilityKey");

    Connector::checkNetworkStatus();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return defaults.boolForKey("com.isReachabilityKey"); }));
    // An alert that should not come can only be ruled out after giving it time to appear.
    testsupport::processEventsFor(50);
    EXPECT_EQ(alertsWithText(), 0);

    gate.close();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !defaults.boolForKey("com.isReachabilityKey"); }));
    // Waited for separately, so the test does not depend on the alert being up at the moment the
    // flag drops.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertsWithText() == 1; }));
    EXPECT_EQ(presenter->alerts().last().buttons(), QStringList{"确定"});
    // Clears the loss alert, otherwise the visibility check after the gate returns would see the
    // old one.
    presenter->removeAll();

    // Back again: the flag turns true, and no alert comes.
    ASSERT_TRUE(gate.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return defaults.boolForKey("com.isReachabilityKey"); }));
    testsupport::processEventsFor(50);
    EXPECT_FALSE(presenter->isVisible());

    auto observer = connectorNetworkStatusObserver();
    ASSERT_NE(observer, nullptr);
    EXPECT_TRUE(observer->isObserving());
    observer->stopObserver(); // other tests need the flag left alone
    // Set only after the stop, since a probe still running could overwrite it.
    defaults.setBool(true, "com.isReachabilityKey");
    testsupport::RecordingPresenter::uninstall();
}

} // namespace

namespace
{

TEST_F(HostReachabilityProbe, ANewNetworkStatusCheckStopsTheEarlierObserver)
{
    QTcpServer gate;
    ASSERT_TRUE(gate.listen(QHostAddress::LocalHost));
    Connector::setGateAddress("127.0.0.1", gate.serverPort());

    Connector::checkNetworkStatus();
    const auto first = connectorNetworkStatusObserver();
    ASSERT_NE(first, nullptr);
    Connector::checkNetworkStatus();
    const auto second = connectorNetworkStatusObserver();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Left running, the first would go on probing the gate for the rest of the process.
    EXPECT_FALSE(first->isObserving());
    EXPECT_TRUE(second->isObserving());
    second->stopObserver();
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
}

} // namespace

namespace
{

TEST(HostReachability, ALoopbackHostIsReachableWithoutAConnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    auto observer = R::reachabilityWithHostName("127.0.0.1", server.serverPort());
    ASSERT_NE(observer, nullptr);
    // Atomic because the block may count on another thread while this one polls.
    std::atomic<int> reports{0};
    observer->setReachableBlock([&](HostReachability*, bool reachable) {
        EXPECT_TRUE(reachable);
        ++reports;
    });
    ASSERT_TRUE(observer->startObserver());
    ASSERT_TRUE(testsupport::waitUntil([&] { return reports.load() == 1; }));
    // No probe: the program's own service on this machine needs no traffic to be known.
    EXPECT_FALSE(server.waitForNewConnection(200));
    EXPECT_EQ(reports.load(), 1);
    observer->stopObserver();
}

TEST(HostReachability, ProbesBackOffWhileNothingChanges)
{
    constexpr int kMinute = R::kProbeIntervalMs;
    struct Case {
        int interval;
        bool reachable;
        bool changed;
        int next;
    };
    // Only a host that is reachable and unchanged earns a longer wait. Any change, or a host that
    // is still down, gives kMinute, so a lost host is looked for at a steady pace however long it
    // stays away.
    const Case cases[] = {
        {kMinute, true, true, kMinute},                         // just found: a minute
        {kMinute, true, false, 2 * kMinute},                    // steady: twice as long
        {4 * kMinute, true, false, R::kLongestProbeIntervalMs}, // up to the longest
        {R::kLongestProbeIntervalMs, true, false, R::kLongestProbeIntervalMs},
        {R::kLongestProbeIntervalMs, false, true, kMinute}, // lost: looked for again soon
        {kMinute, false, false, kMinute},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::nextProbeIntervalMs(c.interval, c.reachable, c.changed), c.next)
            << c.interval << " " << c.reachable << " " << c.changed;
    }
}

} // namespace
