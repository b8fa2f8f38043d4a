// A burst of opened notifications written in one connection to the push socket: by default
// 300 of them, each opening class activity 1 (its list and its detail, five pictures and 250
// comments) for the seed parent, while the home screen shows. Measured: the time from the
// first byte written until the window has settled (the last message's detail on top, no
// request running, the stack unchanged for two seconds, which are not counted), the longest
// the window's thread was kept from a 10 ms tick, how many screens were pushed, and the
// growth of resident memory. `bench_PushBurstBench N` sends N notifications instead.
#include "app/AppScenes.h"
#include "app/home/HomeScreen.h"
#include "app/push/PushRouter.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PushClient.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "sandbox/PushSender.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/FeatureRightsModel.h"
#include "support/SeedLogIn.h"
#include "ui/BaseScreen.h"
#include "uicore/WindowRequestPresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

constexpr int kDefaultBurst = 300;
constexpr qint64 kQuietMs = 2000;    // the stack unchanged this long: settled
constexpr qint64 kGiveUpMs = 900000; // a run that has not settled by then is reported as such

// Resident memory of this process in MB, from /proc.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

// The seed account "parent" logged in as its first identity, rights granted.
bool logInParent()
{
    if (!testsupport::logInSeedIdentity(sandbox::SeedData(), QStringLiteral("parent"), -1)) {
        return false;
    }
    auto rights = std::make_shared<FeatureRightsModel>();
    rights->setContext(QVariantList{3});
    BaseUser::shareInstance().setPermissionModel(rights);
    return true;
}

// count lines, each an opened notification of activity 1, written in one connection.
void writeBurst(const QString& socketName, int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i) {
        sandbox::PushMessage message;
        message.msgType = 8;
        message.msgId = i;
        message.originalId = 1;
        const QVariantMap object{
            {PushClient::openedNotificationKey(), sandbox::pushNotification(message)}};
        lines += QJsonDocument(QJsonObject::fromVariantMap(object)).toJson(QJsonDocument::Compact);
        lines += '\n';
    }
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(5000)) {
        std::printf("push burst: no client listens\n");
        return;
    }
    socket.write(lines);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(30000)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(30000);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    const int burst = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBurst;

    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    sandbox::SandboxServer server;
    sandbox::registerSeedHandlers(server);
    if (!server.start()) {
        std::printf("push burst: the sandbox cannot listen\n");
        return 1;
    }
    GateTransport::resetForTesting();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    WindowRequestPresenter::install();
    registerAppScenes();
    if (!logInParent()) {
        std::printf("push burst: no seed parent\n");
        return 1;
    }

    AppWindow window;
    window.resize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    auto* nav = new NavigationController(new BaseScreen);
    window.setRootViewController(nav);
    window.show();
    Application::sharedApplication().setKeyWindow(&window);
    nav->pushViewController(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("MainVC")), false);
    Application::sharedApplication().setApplicationStateForTesting(Application::State::Background);

    PushRouter router([nav] { return nav; });
    int received = 0;
    PushClient::setNotificationHandler([&](const QVariantMap& notification) {
        ++received;
        router.receiveRemoteNotification(notification);
    });
    PushClient::startWithAccessId(1, QStringLiteral("bench"));
    QElapsedTimer timer;
    timer.start();
    while (Client::shareInstance().usedOperations().size() > 0 && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    int stackChanges = 0;
    qint64 lastChangeMs = 0;
    QElapsedTimer run;
    QObject::connect(nav, &NavigationController::viewControllersChanged, nav, [&] {
        ++stackChanges;
        lastChangeMs = run.elapsed();
    });
    // The window's responsiveness: the longest wait between two ticks of a 10 ms timer.
    qint64 lastTickMs = 0;
    qint64 longestStallMs = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = run.elapsed();
        longestStallMs = std::max(longestStallMs, now - lastTickMs);
        lastTickMs = now;
    });

    const double memoryBefore = residentMb();
    const QString socketName = PushClient::socketName();
    run.start();
    tick.start(10);
    std::thread writer([socketName, burst] { writeBurst(socketName, burst); });
    const auto lastDetailOnTop = [&] {
        auto* top = qobject_cast<BaseScreen*>(nav->topViewController());
        return top && top->metaObject()->className() == QByteArray("ActivityDetailScreen") &&
               top->userinfo().value(QStringLiteral("msgId")).toInt() == burst;
    };
    bool settled = false;
    qint64 busyUntilMs = 0;
    while (run.elapsed() < kGiveUpMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (received < burst || !Client::shareInstance().usedOperations().isEmpty()) {
            busyUntilMs = run.elapsed();
            continue;
        }
        if (lastDetailOnTop() && run.elapsed() - std::max(lastChangeMs, busyUntilMs) > kQuietMs) {
            settled = true;
            break;
        }
    }
    tick.stop();
    writer.join();

    std::printf("push burst of %d opened notifications: %s after %lld ms (longest stall of the "
                "window's thread %lld ms), %d stack changes, resident memory %.0f -> %.0f MB\n",
                burst, settled ? "settled" : "NOT settled",
                static_cast<long long>(std::max(lastChangeMs, busyUntilMs)),
                static_cast<long long>(longestStallMs), stackChanges, memoryBefore, residentMb());
    PushClient::resetForTesting();
    server.stop();
    return settled ? 0 : 1;
}
