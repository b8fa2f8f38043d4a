// A footprints replay with the simulated path drawn, run to its end: how many overlays the
// path leaves on the map and what they cost. On the plain preview, a three-day track (4,320
// footprints): the replay's ticks, one paint of the screen afterwards and clearing the path.
// Where the web engine runs, on the Leaflet page, a shorter track (300 footprints, about
// 9,000 pieces of path), each tick in its own turn of the event loop as the replay's timer
// runs them: the whole replay until the page has drawn it; then zooms of the map with the path
// on it and, for comparison, without it, each until the page has drawn it (median and spread
// of eight), with the CPU that the bench's processes, the web engine's included, used meanwhile.
#include "FootprintSample.h"
#include "MapEnginePlugin.h"
#include "ProcessTreeCpu.h"
#include "Samples.h"
#include "location/LocationScenes.h"
#include "location/footprints/FootprintReplay.h"
#include "location/footprints/FootprintTrack.h"
#include "location/footprints/FootprintsScreen.h"
#include "location/map/SharedMapView.h"
#include "platform/AppPaths.h"
#include "platform/ViewController.h"
#include "ui/WebView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace
{
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// One tick of the replay; a route search is given up at once (there is no route service).
void tick(FootprintReplay* replay)
{
    replay->doTimer();
    if (replay->mapRouteStatus() == 1) {
        replay->resumeDraw();
    }
}

FootprintsScreen* openReplay(int footprints)
{
    auto* screen = new FootprintsScreen;
    screen->setIsSimulationPath(true);
    screen->resize(375, 667);
    screen->loadViewIfNeeded();
    screen->show();
    SharedMapView::shareInstance()->removeAnnotations();
    SharedMapView::shareInstance()->removeOverlays();
    screen->showFootPrints(FootprintTrack::fromReply(footprintReply(footprints)));
    return screen;
}

void onPreview()
{
    FootprintsScreen* screen = openReplay(4320);
    FootprintReplay* replay = screen->footPrintsReplay();
    SharedMapView* map = SharedMapView::shareInstance();
    QElapsedTimer timer;
    timer.start();
    long ticks = 0;
    for (; replay->scheduledDelay() >= 0; ++ticks) {
        tick(replay);
    }
    const double replayMs = msSince(timer);
    qsizetype points = 0;
    for (int id : map->overlayIds()) {
        points += std::get<MapPolyline>(*map->overlay(id)).points.size();
    }
    const qsizetype overlays = map->overlayIds().size();
    timer.restart();
    screen->grab();
    const double paintMs = msSince(timer);
    timer.restart();
    screen->changeLocationType(0);
    const double clearMs = msSince(timer);
    std::printf("preview, 4320 footprints, %ld ticks: %lld overlays holding %lld points\n", ticks,
                static_cast<long long>(overlays), static_cast<long long>(points));
    std::printf("  the whole replay's ticks %.1f ms, one paint afterwards %.1f ms, clearing the "
                "path %.1f ms\n",
                replayMs, paintMs, clearMs);
    AlertPresenter::shareInstance().removeAllObject();
    delete screen;
}

// The event loop for 10 ms, asleep while nothing happens: a busy wait would be counted.
void processEvents()
{
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the page reports `markers` markers drawn, or 120 s; the time the
// report came, or -1. The page applies its batches in order, so a count that only the last
// batch holds tells that everything before is drawn too.
qint64 waitDrawn(const QElapsedTimer& clock, qsizetype markers)
{
    SharedMapView* map = SharedMapView::shareInstance();
    qint64 drawnAt = -1;
    const QMetaObject::Connection watch =
        QObject::connect(map, &SharedMapView::drawn, map, [&](int drawn) {
            if (drawn == markers) {
                drawnAt = clock.nsecsElapsed();
            }
        });
    QElapsedTimer waited;
    waited.start();
    while (drawnAt < 0 && waited.elapsed() < 120000) {
        processEvents();
    }
    QObject::disconnect(watch);
    return drawnAt;
}

struct Zooms {
    Samples drawnMs; // from the new region to the page's report of it drawn
    Samples cpuMs;   // CPU that every process of the bench used meanwhile
};

// Zooms of the map out to four times its span and back in, one at a time once the page is
// quiet: a zoom draws the whole path anew.
Zooms zoomInAndOut(const QElapsedTimer& clock)
{
    constexpr int kZooms = 8;
    SharedMapView* map = SharedMapView::shareInstance();
    const MapRegion region = map->region();
    Zooms zooms;
    for (int i = 0; i < kZooms; ++i) {
        waitUntilQuiet(processEvents);
        const double factor = i % 2 == 0 ? 4 : 1;
        const double cpu = processTreeCpuMs();
        const qint64 at = clock.nsecsElapsed();
        map->setRegion({region.center, region.latitudeSpan * factor, region.longitudeSpan * factor},
                       false);
        const qint64 drawnAt = waitDrawn(clock, map->annotationIds().size());
        if (drawnAt < 0) {
            return {};
        }
        zooms.cpuMs.add(processTreeCpuMs() - cpu);
        zooms.drawnMs.add(double(drawnAt - at) / 1e6);
    }
    return zooms;
}

void printZooms(const char* what, const Zooms& zooms)
{
    std::printf("  a zoom %s: drawn after %s ms, using CPU %s ms\n", what,
                zooms.drawnMs.describe().c_str(), zooms.cpuMs.describe().c_str());
}

void onPage()
{
    registerLocationScenes([] { return mapEnginePlugin(); });
    delete SharedMapView::shareInstance(); // the next map draws on the page
    FootprintsScreen* screen = openReplay(300);
    SharedMapView* map = SharedMapView::shareInstance();
    QElapsedTimer clock;
    clock.start();
    while (!map->isLoaded() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    FootprintReplay* replay = screen->footPrintsReplay();
    const qint64 start = clock.nsecsElapsed();
    long ticks = 0;
    for (; replay->scheduledDelay() >= 0 && clock.elapsed() < 600000; ++ticks) {
        tick(replay);
        QCoreApplication::processEvents();
    }
    // One more marker: only the batch after the replay's last one shows it.
    MapPointAnnotation extra;
    extra.coordinate = map->region().center;
    extra.image = QStringLiteral("Map_location_position_point");
    const int extraId = map->addAnnotation(extra);
    const qint64 drawnAt = waitDrawn(clock, map->annotationIds().size());
    if (drawnAt < 0) {
        std::printf("on the page: the replay was not drawn within 120 s\n");
        return;
    }
    const double replayMs = double(drawnAt - start) / 1e6;
    const qsizetype overlays = map->overlayIds().size();
    qsizetype points = 0;
    for (int id : map->overlayIds()) {
        points += std::get<MapPolyline>(*map->overlay(id)).points.size();
    }
    map->removeAnnotation(extraId);
    std::printf("Leaflet page, 300 footprints, %ld ticks: %lld overlays holding %lld points\n",
                ticks, static_cast<long long>(overlays), static_cast<long long>(points));
    std::printf("  the whole replay until drawn %.1f ms (%.3f ms a tick)\n", replayMs,
                replayMs / double(ticks));
    // The page goes on drawing for a while after it has reported the replay drawn: a zoom
    // timed at once would count that too.
    const Zooms withPath = zoomInAndOut(clock);
    map->removeOverlays();
    const Zooms withoutPath = zoomInAndOut(clock);
    if (withPath.drawnMs.empty() || withoutPath.drawnMs.empty()) {
        std::printf("on the page: a zoom was not drawn within 120 s\n");
        return;
    }
    printZooms("with the path", withPath);
    printZooms("without it (the map alone)", withoutPath);
    AlertPresenter::shareInstance().removeAllObject();
    delete screen;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false\njs.*=false"));
    prepareMapEngine();
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    ViewController::setAnimationsEnabled(false);

    onPreview();
    if (mapEnginePlugin()) {
        onPage();
    } else {
        std::printf("the web engine cannot run here: the page is not measured\n");
    }
    return 0;
}
