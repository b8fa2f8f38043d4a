// lumapost [--sandbox] [--summary-home] [--launch-wait-ms N] [--exit-when-shown]
//          | --crash-report <file>
//   --sandbox          runs the local service in this process on free loopback ports and talks
//                      to it (with a profile folder of its own unless LUMAPOST_HOME is set);
//                      LUMAPOST_VERSION_REPLY (a JSON object) is its answer to the version check
//   --summary-home     opens the teacher summary home (and through it the video monitoring)
//                      over a teacher's home screen
//   --launch-wait-ms   the wait that opens the launch (2000 by default)
//   --exit-when-shown  prints the milliseconds from start to the first screen shown, then ends
//   --crash-report     the crash reporter for a crash file written by the crash handler
#include "app/AppDelegate.h"
#include "app/login/LoginScreen.h"
#include "app/summary/SummaryHomeOpener.h"
#include "app/web/WebViewLoader.h"
#include "common/CrashReporter.h"
#include "location/MapServiceAddresses.h"
#include "net/Connector.h"
#include "platform/AppFont.h"
#include "platform/AppPaths.h"
#include "platform/MallocArenas.h"
#include "platform/PhoneStyle.h"
#include "platform/PlainTextLabels.h"
#include "platform/PopupPlacement.h"
#include "platform/TerminationSignals.h"
#include "platform/ToolkitTranslations.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "sandbox/VideoPlatformServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// Ends the process once the first screen has painted, reporting how long that took.
class ShownReporter : public QObject
{
public:
    ShownReporter(const QElapsedTimer& clock, const QWidget* window)
        : m_clock(clock), m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            m_done = true;
            // After this paint pass has finished, ahead of the work queued to follow the first
            // frame (which is not part of showing it).
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    void customEvent(QEvent*) override
    {
        std::printf("%lld\n", static_cast<long long>(m_clock.elapsed()));
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    const QElapsedTimer& m_clock;
    const QWidget* m_window;
    bool m_done = false;
};

void useSandboxProfile()
{
    if (!qEnvironmentVariableIsEmpty("LUMAPOST_HOME")) {
        return;
    }
    // A session saved against the sandbox must not be resumed against the real service.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    AppPaths::setDataDir(base + QStringLiteral("/lumapost-sandbox"));
    UserDefaults::standardUserDefaults().reload();
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    MallocArenas::useOneArena();
    // The web pages' engine, loaded on the first page, needs its settings made up front.
    WebViewLoader::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumapost"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    AppFont::preferChineseFamily();
    PhoneStyle::install();
    PlainTextLabels::install();
    PopupPlacement::install();
    ToolkitTranslations::install();
    TerminationSignals::install();

    QCommandLineParser parser;
    const QCommandLineOption crashReport(QStringLiteral("crash-report"),
                                         QStringLiteral("Report the crash in <file>."),
                                         QStringLiteral("file"));
    const QCommandLineOption sandboxMode(QStringLiteral("sandbox"),
                                         QStringLiteral("Run against the local sandbox service."));
    const QCommandLineOption launchWait(QStringLiteral("launch-wait-ms"),
                                        QStringLiteral("The wait before the launch."),
                                        QStringLiteral("ms"));
    const QCommandLineOption exitWhenShown(
        QStringLiteral("exit-when-shown"),
        QStringLiteral("Print the start-up time in ms once the first screen shows, then quit."));
    const QCommandLineOption summaryHome(
        QStringLiteral("summary-home"),
        QStringLiteral("Open the teacher summary home, with its video monitoring, over a "
                       "teacher's home screen."));
    parser.addOptions({crashReport, sandboxMode, summaryHome, launchWait, exitWhenShown});
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    if (parser.isSet(crashReport)) {
        AppDelegate::installRequestLayer();
        AppDelegate::restoreSession();
        return CrashReporter::runReporter(parser.value(crashReport));
    }
    if (parser.isSet(launchWait)) {
        bool ok = false;
        const int ms = parser.value(launchWait).toInt(&ok);
        if (!ok || ms < 0) {
            std::fprintf(stderr, "lumapost: --launch-wait-ms needs a number of milliseconds\n");
            return 2;
        }
        AppDelegate::setLaunchWaitMs(ms);
    }

    std::unique_ptr<sandbox::SandboxServer> sandboxServer;
    std::unique_ptr<sandbox::VideoPlatformServer> videoServer;
    if (parser.isSet(sandboxMode)) {
        useSandboxProfile();
        sandboxServer = std::make_unique<sandbox::SandboxServer>();
        sandbox::registerSeedHandlers(*sandboxServer);
        if (!sandboxServer->start()) {
            std::fprintf(stderr, "lumapost: the sandbox cannot listen on loopback\n");
            return 1;
        }
        // The update alerts are seen only with a newer release: the sandbox can be told to
        // announce one.
        if (const QByteArray reply = qgetenv("LUMAPOST_VERSION_REPLY"); !reply.isEmpty()) {
            const QJsonDocument document = QJsonDocument::fromJson(reply);
            if (!document.isObject()) {
                std::fprintf(stderr, "lumapost: LUMAPOST_VERSION_REPLY is not a JSON object\n");
                return 2;
            }
            sandboxServer->setVersionReply(document.object().toVariantMap());
        }
        Connector::setGateAddress(QStringLiteral("127.0.0.1"), sandboxServer->gatePort());
        const QString httpHost = QStringLiteral("127.0.0.1:%1").arg(sandboxServer->httpPort());
        Connector::setWebHost(httpHost);
        Connector::setVersionHost(httpHost);
        LoginScreen::setWebRootURL(QStringLiteral("http://") + httpHost);
        // The map's tiles, place names, routes, places and panoramas are the sandbox town's,
        // unless told otherwise.
        MapServiceAddresses::takeFromWebSide(Connector::webHost());
        // The video player logs in to the sandbox's own video platform, unless told otherwise
        // (a standalone "lumapost-sandbox video" shows the reconnection).
        videoServer = std::make_unique<sandbox::VideoPlatformServer>();
        if (qEnvironmentVariableIsEmpty("LUMAPOST_VIDEO") && videoServer->start()) {
            qputenv("LUMAPOST_VIDEO",
                    QByteArray("127.0.0.1:") + QByteArray::number(videoServer->port()));
        }
        std::fprintf(stderr, "lumapost: sandbox gate 127.0.0.1:%u work 127.0.0.1:%u http %s\n",
                     unsigned(sandboxServer->gatePort()), unsigned(sandboxServer->workPort()),
                     qPrintable(httpHost));
    } else {
        // A web side named for a standalone sandbox serves the map's services too.
        MapServiceAddresses::takeFromConfiguredWebSide();
    }

    AppDelegate delegate;
    if (!delegate.didFinishLaunchingWithOptions({})) {
        return 1;
    }
    delegate.showMainWindow();
    if (parser.isSet(summaryHome) && delegate.rootNavigationController()) {
        new SummaryHomeOpener(delegate.rootNavigationController());
    }

    ShownReporter reporter(clock, delegate.window());
    if (parser.isSet(exitWhenShown)) {
        // Any paint in the window: its first paint pass draws the first screen, while covered
        // widgets (the window itself) are not painted at all.
        app.installEventFilter(&reporter);
    }
    return app.exec();
}
