// A three-day track (4,320 footprints, one a minute) against a 10-footprint one: the time from
// the footprints reply to the track drawn (the reply read, the replay started and its first
// footprint marked on the map), and one replay step (the walker moved one point).
#include "FootprintSample.h"
#include "location/footprints/FootprintTrack.h"
#include "location/footprints/MapFootPrintsRepaly.h"
#include "location/footprints/MapFootPrintsViewController.h"
#include "location/map/BDMapView.h"
#include "net/ReplyEnvelope.h"
#include "platform/AppPaths.h"
#include "platform/ViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Drawn {
    double handled = 0; // the parsed reply to the first marker on the map, ms
    double whole = 0;   // the reply's text to the screen painted with that marker, ms
};

Drawn replyToDrawn(int count)
{
    const QVariantMap context = footprintReply(count);
    // As the service sends it: the context is JSON text inside the JSON reply.
    const QByteArray text =
        QJsonDocument(
            QJsonObject{
                {"command", 15},
                {"command2", 2},
                {"context", QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(context))
                                                  .toJson(QJsonDocument::Compact))}})
            .toJson(QJsonDocument::Compact);
    constexpr int kRounds = 20;
    Drawn drawn;
    for (int round = 0; round < kRounds; ++round) {
        MapFootPrintsViewController screen;
        screen.resize(375, 667);
        screen.loadViewIfNeeded();
        screen.show();
        BDMapView* map = BDMapView::shareInstance();
        map->removeAnnotations();
        QElapsedTimer timer;
        timer.start();
        // What the request layer does with the reply's text, then the screen's work.
        const QVariantMap parsed =
            ReplyEnvelope::read(text, FootprintTrack::readContext).value_or(QVariantMap());
        QElapsedTimer handled;
        handled.start();
        screen.showFootPrints(FootprintTrack::fromContext(parsed.value("context")));
        // The first ticks: the status, then the first footprint's marker.
        while (map->annotationIds().isEmpty()) {
            screen.footPrintsReplay()->doTimer();
        }
        drawn.handled += double(handled.nsecsElapsed()) / 1e6 / kRounds;
        screen.grab();
        drawn.whole += double(timer.nsecsElapsed()) / 1e6 / kRounds;
        screen.footPrintsReplay()->stopDraw();
    }
    return drawn;
}

// Microseconds of one walker step, the track's footprints all in the engine: the median of
// five runs of 2,000 steps, after steps that warm the engine up.
double oneStep(int count)
{
    const QVariantMap context = footprintReply(count);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        MapFootPrintsRepaly engine;
        int drawn = 0;
        engine.footPrintDrawActionWithBlock(
            [&drawn](int, int, float, float, float, float) { ++drawn; });
        engine.setTrack(FootprintTrack::fromReply(context).replay(FootprintTrack::All));
        constexpr int kWarm = 200;
        constexpr int kSteps = 2000;
        double total = 0;
        int stepped = 0;
        engine.startDraw();
        while (stepped < kWarm + kSteps) {
            if (engine.scheduledDelay() < 0) {
                engine.startDraw();
            }
            // Time only the ticks that move the walker.
            const bool walking = engine.playingStatus() == 1 && engine.curPlayPos() > 0 &&
                                 engine.curPlayPos() < engine.subdivisionPoints().size() &&
                                 engine.mapRouteStatus() == 0;
            QElapsedTimer timer;
            timer.start();
            engine.doTimer();
            const qint64 ns = timer.nsecsElapsed();
            if (walking && ++stepped > kWarm) {
                total += double(ns) / 1e3;
            }
            if (engine.mapRouteStatus() == 1) {
                engine.resumeDraw(); // no route service here: walk the straight path
            }
        }
        runs.push_back(total / kSteps);
    }
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    QApplication app(argc, argv);
    QTemporaryDir profile;
    AppPaths::setDataDir(profile.path());
    ViewController::setAnimationsEnabled(false);

    replyToDrawn(10); // warm-up
    const Drawn smallDrawn = replyToDrawn(10);
    const Drawn largeDrawn = replyToDrawn(4320);
    oneStep(10);
    const double smallStep = oneStep(10);
    const double largeStep = oneStep(4320);
    std::printf("10 footprints:    reply text to track painted %.2f ms (of which the screen's "
                "own work %.2f ms), one step %.2f us\n",
                smallDrawn.whole, smallDrawn.handled, smallStep);
    std::printf("4320 footprints:  reply text to track painted %.2f ms (of which the screen's "
                "own work %.2f ms), one step %.2f us\n",
                largeDrawn.whole, largeDrawn.handled, largeStep);
    std::printf("4320 / 10: track painted %.2fx, screen's own work %.2fx (goal <= 2x), one step "
                "%.2fx (goal <= 1.2x)\n",
                largeDrawn.whole / smallDrawn.whole, largeDrawn.handled / smallDrawn.handled,
                largeStep / smallStep);
    return 0;
}
