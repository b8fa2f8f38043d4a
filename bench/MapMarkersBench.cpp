// The teacher's location map with 900 in-school pupils against the same map with one: from
// the list reply's request to every marker on the shared map and the map painted, in a
// phone-sized window. Measured twice: drawn by the plain preview (the program's own work) and,
// where the web engine runs, on the Leaflet page (until the page reports the markers painted).
// The clock starts when the sandbox writes the list's reply frame: its handler making the rows
// up, encoding them (the context as JSON text inside JSON) and compressing them is the fake
// service's work, not the program's. The figures from the handler's start are printed too.
// The cases are interleaved, round after round; the median and spread of each are printed.
// Goal: 900 pupils at most 2x one. Arguments: the number of rounds (default 9).
#include "MapEnginePlugin.h"
#include "location/LocationScenes.h"
#include "location/map/SharedMapView.h"
#include "location/screen/LocationMapScreen.h"
#include "net/Connector.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/MallocArenas.h"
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
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{
std::atomic<int> g_pupils{1};
// When the in-school list's handler ran, and when its reply frame was about to be written.
std::atomic<qint64> g_requestedAt{0};
std::atomic<qint64> g_writtenAt{0};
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

bool isInSchoolList(const QVariantMap& request)
{
    return request.value("command").toInt() == 15 && request.value("command2").toInt() == 4 &&
           request.value("context").toMap().value("io").toInt() == 0;
}

QVariantMap schoolList(const QVariantMap& request)
{
    QVariantList rows;
    if (isInSchoolList(request)) {
        rows = pupilRows(g_pupils);
        g_requestedAt = g_clock.nsecsElapsed();
    }
    return {{"mapCommandEntityResult", rows}, {"count", rows.size()}};
}

void replyWriting(const QVariantMap& request)
{
    if (isInSchoolList(request)) {
        g_writtenAt = g_clock.nsecsElapsed();
    }
}

NavigationController* g_nav = nullptr;

// Milliseconds to one moment of an opening, from the reply written and from the handler's start.
struct Lapse {
    double fromWritten = -1;
    double fromHandler = -1;
};

Lapse lapseTo(qint64 at)
{
    return {double(at - g_writtenAt) / 1e6, double(at - g_requestedAt) / 1e6};
}

struct Opening {
    Lapse drawn; // the markers drawn; negative when they never were
    Lapse rows;  // the reply's rows in the screen
};

// One opening of the map screen with that many pupils.
Opening openMap(int pupils, bool onPage)
{
    g_pupils = pupils;
    SharedMapView* map = SharedMapView::shareInstance();
    int drawnMarkers = -1;
    qint64 drawnAt = 0;
    const QMetaObject::Connection watch =
        QObject::connect(map, &SharedMapView::drawn, map, [&](int markers) {
            drawnMarkers = markers;
            drawnAt = g_clock.nsecsElapsed();
        });
    auto* screen = new LocationMapScreen;
    screen->setIdentityType(0);
    g_nav->pushViewController(screen, false);
    QElapsedTimer waited;
    waited.start();
    Opening opening;
    bool rowsSeen = false;
    // Waits for events rather than spinning: a spinning loop takes a core from the request
    // layer's worker, which a busy machine then lets read the reply later. The timer bounds
    // each wait.
    QTimer wake;
    wake.start(5);
    while (waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!rowsSeen && screen->datas().size() >= pupils) {
            rowsSeen = true;
            opening.rows = lapseTo(g_clock.nsecsElapsed());
        }
        if (map->annotationIds().size() < pupils) {
            continue;
        }
        if (!onPage) {
            map->view()->repaint();
            opening.drawn = lapseTo(g_clock.nsecsElapsed());
            break;
        }
        // The page counts the phone's arrow too when there is one; the bench has none.
        if (drawnMarkers >= pupils && drawnAt > g_writtenAt) {
            opening.drawn = lapseTo(drawnAt);
            break;
        }
    }
    QObject::disconnect(watch);
    g_nav->popViewController(false);
    QCoreApplication::processEvents();
    return opening;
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

// The lapses of one case, one list per start and moment.
struct Lapses {
    QList<double> drawnFromWritten;
    QList<double> drawnFromHandler;
    QList<double> rowsFromWritten;
    QList<double> rowsFromHandler;

    void add(const Opening& o)
    {
        drawnFromWritten.append(o.drawn.fromWritten);
        drawnFromHandler.append(o.drawn.fromHandler);
        rowsFromWritten.append(o.rows.fromWritten);
        rowsFromHandler.append(o.rows.fromHandler);
    }
};

void printFigures(const char* start, const QList<double>& manyDrawn, const QList<double>& oneDrawn,
                  const QList<double>& manyRows, const QList<double>& oneRows)
{
    const Spread m = spreadOf(manyDrawn);
    const Spread o = spreadOf(oneDrawn);
    const Spread mr = spreadOf(manyRows);
    const Spread orow = spreadOf(oneRows);
    std::printf("  from %s:\n", start);
    std::printf("    900 pupils  median %8.2f ms  (min %8.2f, max %8.2f)\n", m.median, m.low,
                m.high);
    std::printf("      1 pupil   median %8.2f ms  (min %8.2f, max %8.2f)\n", o.median, o.low,
                o.high);
    std::printf("    of which the reply's rows reached the screen after: 900 median %.2f ms "
                "(min %.2f, max %.2f), 1 median %.2f ms (min %.2f, max %.2f)\n",
                mr.median, mr.low, mr.high, orow.median, orow.low, orow.high);
    std::printf("    ratio of medians %.2fx (goal at most 2x)\n",
                o.median > 0 ? m.median / o.median : 0.0);
}

void measure(const char* what, bool onPage, int rounds)
{
    // A first opening of each, not counted: the page and the caches warm up.
    openMap(900, onPage);
    openMap(1, onPage);
    Lapses many;
    Lapses one;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which case goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool nineHundred = (round + k) % 2 == 0;
            const Opening opening = openMap(nineHundred ? 900 : 1, onPage);
            if (opening.drawn.fromWritten < 0) {
                std::printf("%s: the markers were not drawn within 30 s\n", what);
                return;
            }
            (nineHundred ? many : one).add(opening);
        }
    }
    std::printf("%s, %d interleaved rounds:\n", what, rounds);
    printFigures("the reply frame written (the program's own work)", many.drawnFromWritten,
                 one.drawnFromWritten, many.rowsFromWritten, one.rowsFromWritten);
    printFigures("the handler's start (with the service's encoding)", many.drawnFromHandler,
                 one.drawnFromHandler, many.rowsFromHandler, one.rowsFromHandler);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts: one malloc arena for the request workers and the window.
    MallocArenas::useOneArena();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LUMAPOST_POSITION", "none");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false\njs.*=false"));
    prepareMapEngine();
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
    server.setReplyObserver(replyWriting);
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
    if (mapEnginePlugin()) {
        qputenv("LUMAPOST_TILES", QByteArray("http://127.0.0.1:") +
                                      QByteArray::number(server.httpPort()) +
                                      "/tiles/{z}/{x}/{y}.png");
        registerLocationScenes([] { return mapEnginePlugin(); });
        delete SharedMapView::shareInstance(); // the next map draws on the page
        measure("drawn on the Leaflet page", true, rounds);
    } else {
        std::printf("the web engine cannot run here: the page is not measured\n");
    }
    server.stop();
    return 0;
}
