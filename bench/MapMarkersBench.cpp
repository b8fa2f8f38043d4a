// The teacher's location map with 900 in-school pupils against the same map with one: from
// the list reply's request to every marker on the shared map and the map painted, in a
// phone-sized window (the map drawn without the web engine, so the figure is the program's own
// work). Goal: 900 pupils at most 2x one.
#include "location/map/BDMapView.h"
#include "location/screen/MapLocationViewController.h"
#include "net/Connector.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/BaseUserRequestSession.h"
#include "session/UserIdentity.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<int> g_pupils{1};
std::atomic<qint64> g_requestedAt{0};
QElapsedTimer g_clock;

QVariantMap schoolList(const QVariantMap& request)
{
    const int io = request.value("context").toMap().value("io").toInt();
    QVariantList rows;
    if (io == 0) {
        g_requestedAt = g_clock.nsecsElapsed();
        for (int i = 0; i < g_pupils; ++i) {
            rows.append(QVariantMap{{"imei", QString::number(861000000100000LL + i)},
                                    {"real_name", QStringLiteral("学生%1").arg(i)},
                                    {"lat_baidu", 39.9087 + (i % 30) * 0.0001},
                                    {"lng_baidu", 116.3975 + (i / 30) * 0.0001},
                                    {"io", 0},
                                    {"type", i % 3},
                                    {"position_type", "GPS定位"},
                                    {"class_name", "一年级(1)班"}});
        }
    }
    return {{"mapCommandEntityResult", rows}, {"count", rows.size()}};
}

struct Screen {
    AppWindow window;
    NavigationController* nav = nullptr;
};

Screen* g_screen = nullptr;
sandbox::SandboxServer* g_server = nullptr;

void openMap(benchmark::State& state, int pupils)
{
    g_pupils = pupils;
    BDMapView* map = BDMapView::shareInstance();
    for (auto _ : state) {
        auto* screen = new MapLocationViewController;
        screen->setIdentityType(0);
        g_screen->nav->pushViewController(screen, false);
        // Markers of every pupil, plus none for the phone (its position fails in the bench).
        QElapsedTimer waited;
        waited.start();
        while (map->annotationIds().size() < pupils) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 20000) {
                std::fprintf(stderr, "markers %d of %d after 20 s, %d requests, shown %d\n",
                             int(map->annotationIds().size()), pupils,
                             int(g_server->receivedRequests().size()), int(screen->appearance()));
                state.SkipWithError("the markers did not arrive");
                break;
            }
        }
        map->view()->repaint();
        const qint64 drawn = g_clock.nsecsElapsed();
        state.SetIterationTime(double(drawn - g_requestedAt) / 1e9);
        g_screen->nav->popViewController(false);
        QCoreApplication::processEvents();
    }
}

void BM_NineHundredPupils(benchmark::State& state)
{
    openMap(state, 900);
}

void BM_OnePupil(benchmark::State& state)
{
    openMap(state, 1);
}
} // namespace

BENCHMARK(BM_NineHundredPupils)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_OnePupil)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LUMAPOST_POSITION", "none");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    ViewController::setAnimationsEnabled(false);
    // The request layer reads the identity through the session, as the app installs it.
    BaseUserRequestSession::install();
    g_clock.start();

    sandbox::SandboxServer server;
    g_server = &server;
    sandbox::registerSeedHandlers(server);
    server.setHandler(15, 4, schoolList);
    server.start();
    Connector::setGateAddress(QStringLiteral("127.0.0.1"), server.gatePort());
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("com.isReachabilityKey"));
    BaseUser::shareInstance().setUserIndentityArr(BaseUser::IdentityList{
        UserIdentity::fromDictionary({{"uid", "1001"}, {"user_type", 0}, {"school_id", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});

    Screen screen;
    g_screen = &screen;
    screen.window.resize(375, 667);
    screen.nav = new NavigationController(new ViewController);
    screen.window.setRootViewController(screen.nav);
    screen.window.show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.stop();
    return 0;
}
