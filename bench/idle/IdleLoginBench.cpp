// The app as main starts it, against a sandbox in another process (LUMAPOST_GATE), with the
// seed teacher typed into the login screen. Once the home screen is up and no request is left,
// it waits quietly for --idle-ms (3000 by default), prints its resident memory in kB and ends.
// bench/IdleMemoryBench.sh runs it against bench_minimal_label --idle-rss-ms.
#include "app/AppDelegate.h"
#include "app/login/LoginScreen.h"
#include "app/web/WebViewLoader.h"
#include "net/Client.h"
#include "platform/AppPaths.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

namespace
{

// Polls done on the calling thread and runs pending Qt events between checks, so clicks, replies
// and painting go on while it waits. The condition is tested before the clock, so one that already
// holds returns true even with a timeout of 0. The 1 ms sleep keeps the loop from spinning on a
// full core.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Returns -1 when the status file can't be opened or has no VmRSS line. After the six characters
// of the label come padding and a unit, so "VmRSS:   51200 kB" is trimmed to "51200 kB" and its
// first word gives 51200.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    WebViewLoader::prepareApplication(); // as main does
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const qsizetype idleAt = args.indexOf(QStringLiteral("--idle-ms"));
    // A flag with no value or a non-numeric one gives 0, not 3000, because value() past the end
    // yields an empty string and toInt() turns that into 0.
    const int idleMs = idleAt >= 0 ? args.value(idleAt + 1).toInt() : 3000;
    if (qEnvironmentVariableIsEmpty("LUMAPOST_GATE")) {
        std::fprintf(stderr, "bench_idle_login: set LUMAPOST_GATE to a running sandbox\n");
        return 2;
    }
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    UserDefaults::standardUserDefaults().reload();

    AppDelegate::setLaunchWaitMs(0);
    AppDelegate delegate;
    if (!delegate.didFinishLaunchingWithOptions({})) {
        return 1;
    }
    delegate.showMainWindow();
    NavigationController* nav = delegate.rootNavigationController();
    auto* login = nav ? qobject_cast<LoginScreen*>(nav->topViewController()) : nullptr;
    if (login == nullptr || !waitUntil([&] { return login->isVisible(); }, 5000)) {
        std::fprintf(stderr, "bench_idle_login: no login screen\n");
        return 1;
    }
    login->userNameTextField()->setText(QStringLiteral("teacher"));
    login->pwdTextField()->setText(QStringLiteral("123456"));
    login->LoginBtn()->click();
    // Evaluated afresh on each poll. Leaving the login screen isn't enough: the list of used
    // operations must be empty too, or the measurement would include requests still running.
    const auto home = [&] {
        ViewController* top = nav->topViewController();
        return top != nullptr && top != login &&
               top->objectName() != QLatin1String("LoginViewController") &&
               Client::shareInstance().usedOperations().isEmpty();
    };
    if (!waitUntil(home, 20000)) {
        std::fprintf(stderr, "bench_idle_login: the teacher did not reach the home screen\n");
        return 1;
    }
    // A condition that never holds makes this a plain delay that still serves events; the false
    // result is expected.
    waitUntil([] { return false; }, idleMs);
    std::printf("%ld\n", residentKb());
    // Needed before _Exit, which ends the process without flushing stdio buffers or running
    // destructors.
    std::fflush(stdout);
    std::_Exit(0);
}
