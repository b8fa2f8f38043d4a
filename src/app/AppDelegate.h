#pragma once
// The application delegate: the launch sequence that brings the shared services up in their
// fixed order, the window with the root navigation stack, push registration kept in step with
// login and logout, and the map view's foreground hooks.
#include "platform/AppWindow.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class MapService;
class NavigationController;
class PushRouter;
class HostReachability;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // The launch options' entry holding the notification the program was launched from.
    static QString launchOptionsRemoteNotificationKey();
    // The identifier of the one notification action and its category.
    static QString acceptActionIdentifier();
    static QString inviteCategoryIdentifier();

    // The wait that opens the launch: two seconds unless set (tests set none).
    static constexpr int kDefaultLaunchWaitMs = 2000;
    static void setLaunchWaitMs(int ms);
    static int launchWaitMs();
    // Whether the launch installs the crash handlers (a test program keeps its own).
    static void setInstallsCrashHandlers(bool installs);

    // Gives the request layer the window's presenter and the shared session; the launch
    // does it first, and anything that sends requests without a launch calls it itself.
    static void installRequestLayer();
    // Reads the saved session back into the shared one. The crash reporter does it too: its
    // report goes out with the token and school of the session that crashed, as every request.
    static void restoreSession();

    // The delegate of the running program, nullptr when there is none.
    static AppDelegate* sharedDelegate();
    // "lumapost" followed by the user's id.
    static QString pushAccountName(const QString& resText);

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence; returns true. Then showMainWindow() shows the first screen.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    // Registers the screens and shows the window with the root navigation stack, whose first
    // screen is the login screen.
    void showMainWindow();
    AppWindow* window() const { return m_window; }
    NavigationController* rootNavigationController() const;

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const Error& error);
    void handleActionWithIdentifier(const QString& identifier, const QVariantMap& notification,
                                    const std::function<void()>& completionHandler);
    // A remote notification as the platform delivers it: the push client is told, the home
    // screen gets the payload and, when the program is not in front, its screens open.
    void didReceiveRemoteNotification(const QVariantMap& notification);
    PushRouter* pushRouter() const { return m_pushRouter.get(); }

    // The steps of the launch.
    void reachability();
    void startMapService();
    void startPushService();
    void registerForPUSHWithLaunchOptions(const QVariantMap& launchOptions);
    void registerForPUSH();
    void registerPushForIOS8();
    void unRegisterForPUSH();
    void addPUSHNotification();

    MapService* mapService() const { return m_mapService.get(); }

private:
    void waitBeforeLaunch();
    void reRegister(bool unlessUnRegistered);
    void installURLCache();
    void configureShareService();
    void styleNavigationBars();
    void observeApplicationState();
    void observePopToRoot();
    // The version check and the network probe: run once the first screen has been drawn, so
    // that neither the network stack nor its worker threads stand between launch and it.
    void runAfterFirstFrame();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<AppWindow> m_window;
    bool m_afterFirstFramePending = false;
    std::unique_ptr<MapService> m_mapService;
    std::unique_ptr<PushRouter> m_pushRouter;
    std::shared_ptr<HostReachability> m_launchReachability;
    bool m_active = false;
};
