// The app shell's launch against the in-process sandbox: what the launch leaves behind, push
// registration following login and logout, payloads over the local socket, the launch wait.
#include "app/AppDelegate.h"
#include "net/Connector.h"
#include "net/ConnectorNetworkStatus.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Archive.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/ShareService.h"
#include "platform/UserDefaults.h"
#include "sandbox/PushSender.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

const QString kRegisterKey = QStringLiteral("registerDeviceForPUSHNotificationKey");
const QString kUnRegisterKey = QStringLiteral("unRegisterDeviceForPUSHNotificationKey");

class AppShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        sandbox::registerSeedHandlers(m_server);
        GateTransport::resetForTesting();
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), m_server.gatePort());
        Connector::setVersionHost(QStringLiteral("127.0.0.1:%1").arg(m_server.httpPort()));
        // The sandbox's latest release, so the launch's version check offers no update.
        m_savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
        PushClient::resetForTesting();
        BaseUser::resetForTesting();
        auto& defaults = UserDefaults::standardUserDefaults();
        for (const char* key : {"com.BaseUser", "isNeedUpdate", "com.isReachabilityKey",
                                "lumapost.push.unRegistered"}) {
            defaults.removeObjectForKey(QString::fromLatin1(key));
        }
        AppDelegate::setLaunchWaitMs(0);
        AppDelegate::setInstallsCrashHandlers(false);
    }

    void TearDown() override
    {
        m_delegate.reset();
        if (auto observer = connectorNetworkStatusObserver()) {
            observer->stopObserver();
        }
        PushClient::resetForTesting();
        BaseUser::resetForTesting();
        m_server.stop();
        QCoreApplication::setApplicationVersion(m_savedVersion);
    }

    AppDelegate& launch()
    {
        m_delegate = std::make_unique<AppDelegate>();
        EXPECT_TRUE(m_delegate->didFinishLaunchingWithOptions({}));
        return *m_delegate;
    }

    static void saveSession(const QString& userId)
    {
        BaseUser& user = BaseUser::shareInstance();
        user.setResText(userId);
        user.setTokenText(QStringLiteral("token-") + userId);
        BaseUser::saveBaseUser();
        BaseUser::resetForTesting();
    }

    static bool registered(const QString& account)
    {
        return PushClient::account() == account &&
               PushClient::registeredDeviceToken() == PushClient::deviceToken();
    }

    sandbox::SandboxServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
    QString m_savedVersion;
};

TEST_F(AppShellTest, LaunchRestoresSessionSetsFlagsAndRegistersTokenUnderUserId)
{
    saveSession(QStringLiteral("1001"));
    launch();

    const auto& defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isNeedUpdate")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("com.isReachabilityKey")));
    EXPECT_EQ(BaseUser::shareInstance().resText(), QStringLiteral("1001"));
    EXPECT_EQ(BaseUser::shareInstance().tokenText(), QStringLiteral("token-1001"));
    EXPECT_TRUE(PushClient::isStarted());
    EXPECT_TRUE(PushClient::isListening());

    // No launch options: the platform registration follows and its token is registered.
    ASSERT_TRUE(testsupport::waitUntil([] { return registered(QStringLiteral("lumapost1001")); }));
    ASSERT_EQ(PushClient::notificationCategories().size(), 1);
    const auto category = PushClient::notificationCategories().constFirst();
    EXPECT_EQ(category.identifier, QStringLiteral("INVITE_CATEGORY"));
    ASSERT_EQ(category.defaultActions.size(), 1);
    EXPECT_EQ(category.defaultActions.constFirst().identifier, QStringLiteral("ACCEPT_IDENTIFIER"));
    EXPECT_EQ(PushClient::notificationTypes(), 7);
}

TEST_F(AppShellTest, LogoutUnregistersAndEmptiesContactsLoginRegistersAgain)
{
    saveSession(QStringLiteral("1001"));
    launch();
    ASSERT_TRUE(testsupport::waitUntil([] { return registered(QStringLiteral("lumapost1001")); }));

    const QString contacts = AppPaths::documentsDir() + QStringLiteral("/ClassBaseInfoList.txt");
    {
        QFile file(contacts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Archive::encode({{QStringLiteral("root"), QVariantList{1, 2, 3}}}));
    }

    NotificationCenter::defaultCenter().postNotification(kUnRegisterKey);
    EXPECT_TRUE(PushClient::isUnRegisterStatus());
    EXPECT_TRUE(PushClient::registeredDeviceToken().isEmpty());
    QFile file(contacts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Archive::decode(file.readAll()), QVariantMap());

    // A new login in the same process: registered again under the new user's id.
    BaseUser::shareInstance().setResText(QStringLiteral("2002"));
    NotificationCenter::defaultCenter().postNotification(kRegisterKey);
    EXPECT_TRUE(testsupport::waitUntil([] { return registered(QStringLiteral("lumapost2002")); }));
    EXPECT_FALSE(PushClient::isUnRegisterStatus());
}

TEST_F(AppShellTest, TokenIsRegisteredOnlyWithUserId)
{
    // Nothing saved: the session is empty and the arriving token registers nothing.
    launch();
    EXPECT_TRUE(BaseUser::shareInstance().tokenText().isNull());
    EXPECT_EQ(BaseUser::shareInstance().resText(), QString(""));
    ASSERT_TRUE(
        testsupport::waitUntil([] { return PushClient::isRegisteredForRemoteNotifications(); }));
    testsupport::processEventsFor(50);
    EXPECT_TRUE(PushClient::registeredDeviceToken().isEmpty());
    EXPECT_TRUE(PushClient::account().isEmpty());
}

TEST_F(AppShellTest, LaunchAfterLogoutRequestsNoRegistration)
{
    saveSession(QStringLiteral("1001"));
    PushClient::unRegisterDevice(); // the previous run ended with a logout
    launch();
    testsupport::processEventsFor(100);
    EXPECT_FALSE(PushClient::isRegisteredForRemoteNotifications());
    EXPECT_TRUE(PushClient::registeredDeviceToken().isEmpty());
}

TEST_F(AppShellTest, PayloadOverLocalSocketReachesDelegateUnchanged)
{
    launch();
    const QVariantMap payload{
        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新通知")}}},
        {QStringLiteral("xg"), QVariantMap{{QStringLiteral("bid"), 7}}},
        {QStringLiteral("mes"), QStringLiteral("2,31,100,1001,0,0,55")}};
    ASSERT_TRUE(sandbox::sendPush(PushClient::socketName(), payload));
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return PushClient::lastReceivedNotification() == payload; }));
}

TEST_F(AppShellTest, AccountOfflinePopsRootStackToFirstScreen)
{
    AppDelegate& delegate = launch();
    delegate.showMainWindow();
    NavigationController* nav = delegate.rootNavigationController();
    ASSERT_NE(nav, nullptr);
    nav->pushViewController(new ViewController(), false);
    ASSERT_EQ(nav->viewControllers().size(), 2);

    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("lumapost.popToRootRequested"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return nav->viewControllers().size() == 1 && !nav->isTransitioning(); }));
}

TEST_F(AppShellTest, LaunchWaitKeepsEventLoopRunning)
{
    AppDelegate::setLaunchWaitMs(200);
    bool timerRan = false;
    QTimer::singleShot(20, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    launch();
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(timerRan);
}

TEST_F(AppShellTest, SharePlatformsShowOnlyWithTheirClientOnPath)
{
    using P = ShareService::Platform;
    QTemporaryDir bin;
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", bin.path().toUtf8());
    launch();
    EXPECT_TRUE(ShareService::visiblePlatforms().isEmpty());

    QFile wechat(bin.path() + QStringLiteral("/wechat"));
    ASSERT_TRUE(wechat.open(QIODevice::WriteOnly));
    wechat.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    wechat.close();
    EXPECT_EQ(ShareService::visiblePlatforms(), (QList<P>{P::WechatTimeline, P::WechatSession}));
}

} // namespace
