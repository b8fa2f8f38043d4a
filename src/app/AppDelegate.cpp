/*
 * Runs the program's start-up and its main-thread reactions to the platform.
 * didFinishLaunchingWithOptions brings up requests, cache, sharing, session, map and push in
 * order, and showMainWindow, called after it, builds the window. The version and network checks
 * wait for the first frame or a fallback timer, whichever comes first, with
 * m_afterFirstFramePending making sure they run once. Push traffic enters through handlers set in
 * the constructor and goes on to the push client and then the router, while login, logout and
 * pop-to-root requests arrive as posted notifications and are moved to the main thread.
 */
#include "app/AppDelegate.h"

#include "app/AppLog.h"
#include "app/AppScenes.h"
#include "app/NavigationBarAppearance.h"
#include "app/push/PushRouter.h"
#include "common/UncaughtExceptionHandler.h"
#include "messages/ContactCacheCleaner.h"
#include "net/Connector.h"
#include "net/HostReachability.h"
#include "platform/AppWindow.h"
#include "platform/Dispatch.h"
#include "platform/LogForm.h"
#include "platform/MapService.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/ShareService.h"
#include "platform/Storyboard.h"
#include "platform/URLCache.h"
#include "platform/UserDefaults.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "uicore/WindowRequestPresenter.h"
#include "write/PressJournal.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <atomic>

// Resources of a static library are registered by hand; this must sit outside any namespace.
static void initAppShellResources()
{
    Q_INIT_RESOURCE(AppShell);
}

namespace
{

// The program's own registrations with the map, push and share services.
const QString kMapServiceKey = QStringLiteral("Lp7QmW2xRt9KvB4nZs6HdJ3c");
constexpr quint32 kPushAccessId = 2100184732u;
const QString kPushAccessKey = QStringLiteral("L7MP4Q2XR9TS");
const QString kShareAppKey = QStringLiteral("5f21756be169838b016ef5ef");
const QString kQQAppId = QStringLiteral("110423871");
const QString kQQAppKey = QStringLiteral("9c5f48986ae9c7ddf7499a5e1b525e00");
const QString kWXAppId = QStringLiteral("wx3e8a1c5d7f9b2e4a");
const QString kWXAppSecret = QStringLiteral("a7d74450ead463c229cf336532e08edc");
const QString kShareLinkURL = QStringLiteral("http://www.lumapost.net");
const QString kWeiboRedirectURL = QStringLiteral("http://www.lumapost.net/sns/weibo");

// The first two are settings keys, the other three are names of posted notifications. Whoever
// posts or reads them must use exactly the same text.
const QString kReachabilityKey = QStringLiteral("com.isReachabilityKey");
const QString kNeedUpdateKey = QStringLiteral("isNeedUpdate");
const QString kRegisterPushKey = QStringLiteral("registerDeviceForPUSHNotificationKey");
const QString kUnRegisterPushKey = QStringLiteral("unRegisterDeviceForPUSHNotificationKey");
const QString kPopToRootKey = QStringLiteral("lumapost.popToRootRequested");

constexpr qint64 kURLCacheMemory = 4 * 1024 * 1024;
constexpr qint64 kURLCacheDisk = 20 * 1024 * 1024;
// How long launch waits for the first frame before running the checks that follow it.
constexpr int kAfterFirstFrameFallbackMs = 2000;

// Both are set through static functions, so they can be chosen before a delegate exists and they
// outlast it.
std::atomic<int> g_launchWaitMs{AppDelegate::kDefaultLaunchWaitMs};
std::atomic<bool> g_installsCrashHandlers{true};
// Not owning: the constructor sets it and the destructor of that same delegate clears it.
AppDelegate* g_sharedDelegate = nullptr;

// Notifications are delivered on the posting thread; the delegate's work belongs on the main one.
void onMainThread(std::function<void()> fn)
{
    // On the main thread the work is finished before the post returns. From another thread it is
    // handed to dispatchMain, so callers must check their QPointer inside fn, not only before it.
    if (isMainThread()) {
        fn();
    } else {
        dispatchMain(std::move(fn));
    }
}

} // namespace

QString AppDelegate::launchOptionsRemoteNotificationKey()
{
    return QStringLiteral("remoteNotification");
}

QString AppDelegate::acceptActionIdentifier()
{
    return QStringLiteral("ACCEPT_IDENTIFIER");
}

QString AppDelegate::inviteCategoryIdentifier()
{
    return QStringLiteral("INVITE_CATEGORY");
}

void AppDelegate::setLaunchWaitMs(int ms)
{
    // Negative waits become 0, so -5 is stored as 0 and waitBeforeLaunch returns without starting
    // an event loop.
    g_launchWaitMs = qMax(0, ms);
}

int AppDelegate::launchWaitMs()
{
    return g_launchWaitMs;
}

void AppDelegate::setInstallsCrashHandlers(bool installs)
{
    g_installsCrashHandlers = installs;
}

void AppDelegate::installRequestLayer()
{
    WindowRequestPresenter::install();
    BaseUserRequestSession::install();
}

AppDelegate* AppDelegate::sharedDelegate()
{
    return g_sharedDelegate;
}

QString AppDelegate::pushAccountName(const QString& resText)
{
    // An id of "42" gives "lumapost42". An empty id would give the bare prefix, which is why the
    // token handler stops before calling this without a user.
    return QStringLiteral("lumapost%1").arg(resText);
}

// The router gets a function, not a controller, because no window exists yet. Each call looks up
// the current navigation stack and can give nullptr until showMainWindow has run.
AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent),
      m_pushRouter(std::make_unique<PushRouter>([this] { return rootNavigationController(); }))
{
    g_sharedDelegate = this;
    // The platform's deliveries to the application delegate.
    QPointer<AppDelegate> self(this);
    // The handlers are held by PushClient, not by this object, so they may be called after it is
    // gone. The QPointer then turns the call into nothing.
    PushClient::setNotificationHandler([self](const QVariantMap& notification) {
        if (self) {
            self->didReceiveRemoteNotification(notification);
        }
    });
    PushClient::setDeviceTokenHandler([self](const QByteArray& token) {
        if (self) {
            self->didRegisterForRemoteNotificationsWithDeviceToken(token);
        }
    });
}

AppDelegate::~AppDelegate()
{
    // Only the current delegate clears the handlers. If A is made, then B, destroying A must leave
    // B's handlers and the shared pointer in place.
    if (g_sharedDelegate == this) {
        g_sharedDelegate = nullptr;
        PushClient::setNotificationHandler({});
        PushClient::setDeviceTokenHandler({});
    }
    // Null when the launch checks never ran or no observer could be made.
    if (m_launchReachability) {
        m_launchReachability->stopObserver();
    }
    // The window is created without a parent, so it is deleted here. The QPointer is null if it
    // has already been destroyed, and deleting null does nothing.
    delete m_window.data();
}

// The order matters: the session is restored before push starts, since the token handler needs the
// user's id, and the navigation bar look is set before showMainWindow builds a bar. The opening
// wait runs a nested event loop, so other events can be handled before the later steps.
bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    installRequestLayer();
    waitBeforeLaunch();
    installURLCache();
    configureShareService();
    styleNavigationBars();
    restoreSession();
    startMapService();
    startPushService();
    registerForPUSHWithLaunchOptions(launchOptions);
    addPUSHNotification();
    observePopToRoot();
    observeApplicationState();

    // Saved only when they change: a settings file written on every launch costs a save to
    // disk before the first screen, for values that are usually there already.
    auto& defaults = UserDefaults::standardUserDefaults();
    bool changed = false;
    // A missing value counts as changed, and so does a "false" the network watch saved in an
    // earlier run, so each launch starts out as reachable. With both already "true" nothing is
    // written.
    for (const QString& key : {kNeedUpdateKey, kReachabilityKey}) {
        if (defaults.objectForKey(key).toString() != QLatin1String("true")) {
            defaults.setBool(true, key);
            changed = true;
        }
    }
    if (changed) {
        defaults.synchronize();
    }

    // Without a window drawn within a couple of seconds (no main window, or one that is never
    // shown) the checks run anyway.
    m_afterFirstFramePending = true;
    // With this as its context the timer is dropped if the delegate is destroyed first.
    QTimer::singleShot(kAfterFirstFrameFallbackMs, this, [this] { runAfterFirstFrame(); });
    if (g_installsCrashHandlers) {
        InstallCrashHandlers();
    }
    return true;
}

void AppDelegate::waitBeforeLaunch()
{
    const int ms = launchWaitMs();
    if (ms <= 0) {
        return;
    }
    // No window is up yet; the event loop keeps running so that nothing freezes meanwhile.
    QEventLoop loop;
    // The loop is the timer's context, so the timer cannot outlive the local loop it quits.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void AppDelegate::reachability()
{
    auto observer =
        HostReachability::reachabilityWithHostName(Connector::gateHost(), Connector::gatePort());
    // Without an observer the reachability setting stays at the value launch gave it.
    if (!observer) {
        return;
    }
    // Captures nothing of the delegate, so a report touches only the settings.
    observer->setReachableBlock([](HostReachability*, bool reachable) {
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(reachable, kReachabilityKey);
        defaults.synchronize();
    });
    observer->startObserver();
    // Kept as a member so that the observer stays alive after this function and the destructor can
    // stop it.
    m_launchReachability = observer;
}

void AppDelegate::installURLCache()
{
    URLCache::setSharedURLCache(std::make_shared<URLCache>(kURLCacheMemory, kURLCacheDisk));
}

void AppDelegate::configureShareService()
{
    using P = ShareService::Platform;
    ShareService::setAppKey(kShareAppKey);
    ShareService::hideNotInstalledPlatforms({P::QQ, P::Qzone, P::WechatTimeline, P::WechatSession});
    ShareService::setQQWithAppId(kQQAppId, kQQAppKey, kShareLinkURL);
    ShareService::setWXAppId(kWXAppId, kWXAppSecret, kShareLinkURL);
    ShareService::openSSOWithRedirectURL(kWeiboRedirectURL);
}

void AppDelegate::styleNavigationBars()
{
    // Must come before the image below is used, as a ":/" path resolves only once its resources
    // are registered.
    initAppShellResources();
    NavigationBarAppearance& look = NavigationBarAppearance::appearance();
    // QMargins takes left, top, right, bottom, so the 5s apply to the top and bottom edges.
    look.setBackgroundImage(QStringLiteral(":/images/All_header.png"), QMargins(0, 5, 0, 5));
    look.setTintColor(Qt::white);
    look.setTitleTextAttributes(Qt::white, 19, true);
}

void AppDelegate::restoreSession()
{
    std::unique_ptr<BaseUser> saved = BaseUser::unSaveBaseUser();
    // With nothing saved, a blank user is copied in, so the shared instance does not keep whatever
    // it held before. It is filled in place and stays the same object.
    if (!saved) {
        saved = std::make_unique<BaseUser>();
    }
    BaseUser& user = BaseUser::shareInstance();
    user.restoreFrom(*saved);
    LPLOG(lcApp) << "token: " << user.tokenText();
}

void AppDelegate::startMapService()
{
    // The service object is kept even if starting fails, so mapService() is not null after this
    // step.
    m_mapService = std::make_unique<MapService>();
    if (!m_mapService->start(kMapServiceKey)) {
        LPLOG(lcApp) << "manager start failed!";
    }
}

void AppDelegate::startPushService()
{
    PushClient::startWithAccessId(kPushAccessId, kPushAccessKey);
}

void AppDelegate::registerForPUSHWithLaunchOptions(const QVariantMap& launchOptions)
{
    if (!launchOptions.isEmpty()) {
        PushClient::handleLaunching(
            launchOptions, [] { LPLOG(lcApp) << "push client took the launch options"; },
            [] { LPLOG(lcApp) << "push client refused the launch options"; });
        // Options without a notification entry give an empty map, which is passed on as well. The
        // window does not exist yet at launch, so the router finds no navigation stack at this
        // moment.
        didReceiveRemoteNotification(
            launchOptions.value(launchOptionsRemoteNotificationKey()).toMap());
        return;
    }
    reRegister(true);
}

void AppDelegate::registerForPUSH()
{
    // A login wants pushes again: the unregistered state its logout left must not stop it,
    // while a launch after a logout still registers nothing.
    reRegister(false);
}

void AppDelegate::reRegister(bool unlessUnRegistered)
{
    QPointer<AppDelegate> self(this);
    // The unregistered state is read when the push client calls back, not when the request is
    // made. In that state a launch (true) stops here, while a login (false) goes on to register.
    PushClient::reRegister([self, unlessUnRegistered] {
        if (!self || (unlessUnRegistered && PushClient::isUnRegisterStatus())) {
            return;
        }
        self->registerPushForIOS8();
    });
}

void AppDelegate::registerPushForIOS8()
{
    PushClient::NotificationAction accept;
    accept.identifier = acceptActionIdentifier();
    accept.title = QStringLiteral("Accept");
    accept.activationMode = 0;
    accept.destructive = false;
    accept.authenticationRequired = false;

    PushClient::NotificationCategory invite;
    invite.identifier = inviteCategoryIdentifier();
    // The single action serves both the full and the minimal form of the notification.
    invite.defaultActions = {accept};
    invite.minimalActions = {accept};

    // The kinds are bit flags joined into one mask. Settings are handed over before registration
    // is requested, and a resulting token comes back through the handler set in the constructor.
    PushClient::registerUserNotificationSettings(
        PushClient::kTypeBadge | PushClient::kTypeSound | PushClient::kTypeAlert, {invite});
    PushClient::registerForRemoteNotifications();
}

void AppDelegate::unRegisterForPUSH()
{
    // Logging out of pushes also drops the cached contacts, so any caller of this function gets
    // both effects.
    ContactCacheCleaner::clearContacts();
    PushClient::unRegisterDevice();
}

void AppDelegate::addPUSHNotification()
{
    QPointer<AppDelegate> self(this);
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kUnRegisterPushKey, this, [self](const Notification&) {
        // The second check of self is the one that counts: the delegate can be destroyed between
        // the post and the main thread's turn.
        onMainThread([self] {
            if (self) {
                self->unRegisterForPUSH();
            }
        });
    });
    center.addObserver(kRegisterPushKey, this, [self](const Notification&) {
        onMainThread([self] {
            if (self) {
                self->registerForPUSH();
            }
        });
    });
}

void AppDelegate::observePopToRoot()
{
    // The request layer's account-offline handling asks for the root screen this way.
    QPointer<AppDelegate> self(this);
    NotificationCenter::defaultCenter().addObserver(
        kPopToRootKey, this, [self](const Notification&) {
            onMainThread([self] {
                // Without a delegate, a window or a navigation stack at its root, the request is
                // dropped.
                if (NavigationController* nav = self ? self->rootNavigationController() : nullptr) {
                    nav->popToRootViewController(true);
                }
            });
        });
}

void AppDelegate::observeApplicationState()
{
    // Starts from the real state so that only crossings into or out of active count. Going active,
    // inactive, hidden tells the map once: the last step compares false with false and returns.
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                const bool active = state == Qt::ApplicationActive;
                if (active == m_active) {
                    return;
                }
                m_active = active;
                if (active) {
                    applicationDidBecomeActive();
                } else {
                    applicationWillResignActive();
                }
            });
}

void AppDelegate::showMainWindow()
{
    // Must come first, because the login screen below is looked up by name among the registered
    // scenes.
    registerAppScenes();
    // The presses the last run left to go (and to go again) go now that every feature has said
    // how its things are read back.
    PressJournal::shared().resume();
    ViewController* first =
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("LoginViewController"));
    if (!first) {
        first = new ViewController(); // an empty screen while the login screen is missing
    }
    // A second call replaces the window, and the old one goes before the new one is made.
    delete m_window.data();
    m_window = new AppWindow();
    m_window->setRootViewController(new NavigationController(first));
    m_window->makeKeyAndVisible();
    // The native window handle exists only once the window has been shown, so the filter is
    // installed after that. If there is no handle, the fallback timer still runs the checks.
    if (m_afterFirstFramePending && m_window->windowHandle()) {
        m_window->windowHandle()->installEventFilter(this);
    }
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints its first frame while it handles its first exposure; the checks
    // follow once that is done.
    if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle() &&
        m_window->windowHandle()->isExposed()) {
        // Later exposures, such as uncovering the window, must not queue the checks again.
        watched->removeEventFilter(this);
        // A zero delay lets the current exposure, and the painting in it, finish first.
        QTimer::singleShot(0, this, [this] { runAfterFirstFrame(); });
    }
    // The event is passed on, not swallowed; otherwise the window would never handle the exposure
    // it paints in.
    return QObject::eventFilter(watched, event);
}

void AppDelegate::runAfterFirstFrame()
{
    // Both the first frame and the fallback timer end up here. If the frame comes after 300 ms,
    // the timer at 2000 ms finds the flag cleared and returns.
    if (!m_afterFirstFramePending) {
        return;
    }
    m_afterFirstFramePending = false;
    // Watching the network loads the system's network backend, which the first screen does
    // not need; the launch flag says reachable until the watch first reports.
    reachability();
    Connector::checkVersion();
    Connector::checkNetworkStatus();
}

NavigationController* AppDelegate::rootNavigationController() const
{
    // Also nullptr when the root controller is of another kind.
    return m_window ? qobject_cast<NavigationController*>(m_window->rootViewController()) : nullptr;
}

void AppDelegate::applicationWillResignActive()
{
    MapService::mapViewWillBackGround();
}

void AppDelegate::applicationDidBecomeActive()
{
    MapService::mapViewDidForeGround();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    // Missing permission is only logged; the registration below still goes ahead.
    if (!PushClient::isRegisteredForRemoteNotifications()) {
        LPLOG(lcApp) << "PUSH 没授权";
    }
    const QString resText = BaseUser::shareInstance().resText();
    // Nobody is logged in, so there is no account to tie the token to. A later login asks for
    // registration again through registerForPUSH.
    if (resText.isEmpty()) {
        return;
    }
    const QString account = pushAccountName(resText);
    PushClient::setAccount(account);
    LPLOG(lcApp) << "push account: " << account;
    const bool registered = PushClient::registerDevice(deviceToken);
    LPLOG(lcApp) << "registerDevice: " << registered;
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const Error& error)
{
    LPLOG(lcApp) << "remote notification registration failed: " << error.localizedDescription;
}

void AppDelegate::handleActionWithIdentifier(const QString& identifier,
                                             const QVariantMap& notification,
                                             const std::function<void()>& completionHandler)
{
    Q_UNUSED(notification);
    if (identifier == acceptActionIdentifier()) {
        LPLOG(lcApp) << "ACCEPT_IDENTIFIER is clicked";
    }
    // Called for every identifier, known or not. The check is needed because calling an empty
    // std::function throws.
    if (completionHandler) {
        completionHandler();
    }
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& notification)
{
    // Serves both deliveries while running and the notification the program was launched from. The
    // push client hears of it before the router may open screens.
    LPLOG(lcApp) << "remote notification: " << platform::logForm(notification);
    PushClient::handleReceiveNotification(notification);
    m_pushRouter->receiveRemoteNotification(notification);
}
