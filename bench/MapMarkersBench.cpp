// The teacher's location map with 900 in-school pupils against the same map with one: from
// the list reply's request to every marker on the shared map and the map painted, in a
// phone-sized window. Measured twice: drawn by the plain preview (the program's own work) and,
// where the web engine runs, on the Leaflet page (until the page reports the markers painted).
// The cases are interleaved, round after round; the median and spread of each are printed.
// Goal: 900 pupils at most 2x one. Arguments: the number of rounds (default 9).
#include "location/LocationScenes.h"
#include "location/map/BDMapView.h"
#include "location/screen/MapLocationViewController.h"
#include "net/Connector.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/UserIdentity.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{
std::atomic<int> g_pupils{1};
std::atomic<qint64> g_requestedAt{0};
QElapsedTimer g_clock;

// The rows a list of that many pupils holds, made once: the fake service's own work of making
// them up is not the program's.
QVariantList pupilRows(int pupils)
{
    static QHash<int, QVariantList> made;
    static QMutex guard;
    QMutexLocker lock(&guard);
    auto it = made.find(pupils);
    if (it == made.end()) {
        QVariantList rows;
        for (int i = 0; i < pupils; ++i) {
            rows.append(QVariantMap{{"imei", QString::number(861000000100000LL + i)},
                                    {"real_name", QStringLiteral("学生%1").arg(i)},
                                    {"lat_baidu", 39.9087 + (i % 30) * 0.0001},
                                    {"lng_baidu", 116.3975 + (i / 30) * 0.0001},
                                    {"io", 0},
                                    {"type", i % 3},
                                    {"position_type", "GPS定位"},
                                    {"class_name", "一年级(1)班"}});
        }
        it = made.insert(pupils, rows);
    }
    return *it;
}

QVariantMap schoolList(const QVariantMap& request)
{
    const int io = request.value("context").toMap().value("io").toInt();
    QVariantList rows;
    if (io == 0) {
        rows = pupilRows(g_pupils);
        g_requestedAt = g_clock.nsecsElapsed();
    }
    return {{"mapCommandEntityResult", rows}, {"count", rows.size()}};
}

NavigationController* g_nav = nullptr;
// Of the last opening: milliseconds from the request to the reply's rows in the screen.
double g_rowsMs = -1;

// One opening of the map screen with that many pupils: milliseconds from the request to the
// markers drawn, or a negative number when they never were.
double openMap(int pupils, bool onPage)
{
    g_pupils = pupils;
    BDMapView* map = BDMapView::shareInstance();
    int drawnMarkers = -1;
    qint64 drawnAt = 0;
    const QMetaObject::Connection watch =
        QObject::connect(map, &BDMapView::drawn, map, [&](int markers) {
            drawnMarkers = markers;
            drawnAt = g_clock.nsecsElapsed();
        });
    auto* screen = new MapLocationViewController;
    screen->setIdentityType(0);
    g_nav->pushViewController(screen, false);
    QElapsedTimer waited;
    waited.start();
    double ms = -1;
    g_rowsMs = -1;
    while (waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g_rowsMs < 0 && screen->datas().size() >= pupils) {
            g_rowsMs = double(g_clock.nsecsElapsed() - g_requestedAt) / 1e6;
        }
        if (map->annotationIds().size() < pupils) {
            continue;
        }
        if (!onPage) {
            map->view()->repaint();
            ms = double(g_clock.nsecsElapsed() - g_requestedAt) / 1e6;
            break;
        }
        // The page counts the phone's arrow too when there is one; the bench has none.
        if (drawnMarkers >= pupils && drawnAt > g_requestedAt) {
            ms = double(drawnAt - g_requestedAt) / 1e6;
            break;
        }
    }
    QObject::disconnect(watch);
    g_nav->popViewController(false);
    QCoreApplication::processEvents();
    return ms;
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty()) {
        return {};
    }
    return {values.at(values.size() / 2), values.first(), values.last()};
}

void measure(const char* what, bool onPage, int rounds)
{
    // A first opening of each, not counted: the page and the caches warm up.
    openMap(900, onPage);
    openMap(1, onPage);
    QList<double> many;
    QList<double> one;
    QList<double> manyRows;
    QList<double> oneRows;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which case goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool nineHundred = (round + k) % 2 == 0;
            const double ms = openMap(nineHundred ? 900 : 1, onPage);
            if (ms < 0) {
                std::printf("%s: the markers were not drawn within 30 s\n", what);
                return;
            }
            (nineHundred ? many : one).append(ms);
            (nineHundred ? manyRows : oneRows).append(g_rowsMs);
        }
    }
    const Spread m = spreadOf(many);
    const Spread o = spreadOf(one);
    std::printf("%s, %d interleaved rounds:\n", what, rounds);
    std::printf("  900 pupils  median %8.2f ms  (min %8.2f, max %8.2f)\n", m.median, m.low, m.high);
    std::printf("    1 pupil   median %8.2f ms  (min %8.2f, max %8.2f)\n", o.median, o.low, o.high);
    std::printf("  of which the reply's rows reached the screen after: 900 median %.2f ms, "
                "1 median %.2f ms\n",
                spreadOf(manyRows).median, spreadOf(oneRows).median);
    std::printf("  ratio of medians %.2fx (goal at most 2x)\n",
                o.median > 0 ? m.median / o.median : 0.0);
}

WebViewFactory* enginePlugin()
{
#if defined(LUMAPOST_WEBVIEW_PLUGIN_PATH) && !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the engine's own library trips it (see the tests' support).
    static WebViewFactory* factory = [] {
        auto* loader = new QPluginLoader(QStringLiteral(LUMAPOST_WEBVIEW_PLUGIN_PATH),
                                         QCoreApplication::instance());
        QObject* root = loader->instance();
        auto* plugin = root ? qobject_cast<WebViewFactory*>(root) : nullptr;
        if (plugin) {
            plugin->setStoragePath(AppPaths::cachesDir() + QStringLiteral("/WebEngine"));
        }
        return plugin;
    }();
    return factory;
#else
    return nullptr;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LUMAPOST_POSITION", "none");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false\njs.*=false"));
    // As the app's web loader does: no OpenGL offscreen, and no engine sandbox as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    ViewController::setAnimationsEnabled(false);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    pupilRows(1);
    pupilRows(900);
    // The request layer reads the identity through the session, as the app installs it.
    BaseUserRequestSession::install();
    g_clock.start();

    sandbox::SandboxServer server;
    sandbox::registerSeedHandlers(server);
    server.setHandler(15, 4, schoolList);
    server.start();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});

    AppWindow window;
    window.resize(375, 667);
    g_nav = new NavigationController(new ViewController);
    window.setRootViewController(g_nav);
    window.show();
    QCoreApplication::processEvents();

    measure("drawn by the preview", false, rounds);
    if (enginePlugin()) {
        qputenv("LUMAPOST_TILES", QByteArray("http://127.0.0.1:") +
                                      QByteArray::number(server.httpPort()) +
                                      "/tiles/{z}/{x}/{y}.png");
        registerLocationScenes([] { return enginePlugin(); });
        delete BDMapView::shareInstance(); // the next map draws on the page
        measure("drawn on the Leaflet page", true, rounds);
    } else {
        std::printf("the web engine cannot run here: the page is not measured\n");
    }
    server.stop();
    return 0;
}
