// A three-day track (4,320 footprints, one a minute) against a 10-footprint one, taken in
// turns: the reply's text read as the request layer reads it on its worker (with the generic
// parse for comparison), then on the screen's thread the screen's own work (the replay started
// and its first footprint marked on the map) and the screen painted; and one replay step (the
// walker moved one point).
#include "FootprintSample.h"
#include "Samples.h"
#include "location/footprints/FootprintReplay.h"
#include "location/footprints/FootprintTrack.h"
#include "location/footprints/FootprintsScreen.h"
#include "location/map/SharedMapView.h"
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

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// One track's timings, ms.
struct Drawn {
    QByteArray text; // the reply as the service sends it
    Samples parsed;  // the text through the generic parse, as before
    Samples read;    // the text through the footprints reader, on the request layer's worker
    Samples handled; // the read reply to the first footprint marked on the map
    Samples screen;  // the screen's thread: the screen's own work, then the screen painted
};

QByteArray replyText(int count)
{
    const QVariantMap context = footprintReply(count);
    // As the service sends it: the context is JSON text inside the JSON reply.
    return QJsonDocument(
               QJsonObject{
                   {"command", 15},
                   {"command2", 2},
                   {"context", QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(context))
                                                     .toJson(QJsonDocument::Compact))}})
        .toJson(QJsonDocument::Compact);
}

void replyToDrawn(Drawn& drawn)
{
    QElapsedTimer timer;
    timer.start();
    const QVariantMap generic = ReplyEnvelope::read(drawn.text).value_or(QVariantMap());
    drawn.parsed.add(msSince(timer));
    FootprintTrack::fromReply(generic.value("context").toMap());

    FootprintsScreen screen;
    screen.resize(375, 667);
    screen.loadViewIfNeeded();
    screen.show();
    SharedMapView* map = SharedMapView::shareInstance();
    map->removeAnnotations();
    timer.restart();
    const QVariantMap reply =
        ReplyEnvelope::read(drawn.text, FootprintTrack::readContext).value_or(QVariantMap());
    drawn.read.add(msSince(timer));
    timer.restart();
    screen.showFootPrints(FootprintTrack::fromContext(reply.value("context")));
    // The first ticks: the status, then the first footprint's marker.
    while (map->annotationIds().isEmpty()) {
        screen.footPrintsReplay()->doTimer();
    }
    drawn.handled.add(msSince(timer));
    screen.grab();
    drawn.screen.add(msSince(timer));
    screen.footPrintsReplay()->stopDraw();
}

// Microseconds of one walker step, the track's footprints all in the engine: the median of
// five runs of 2,000 steps, after steps that warm the engine up.
double oneStep(int count)
{
    const QVariantMap context = footprintReply(count);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        FootprintReplay engine;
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

    Drawn small{replyText(10), {}, {}, {}, {}};
    Drawn large{replyText(4320), {}, {}, {}, {}};
    Drawn warm{small.text, {}, {}, {}, {}};
    replyToDrawn(warm);
    // In turns, so that both see the same machine.
    for (int round = 0; round < 21; ++round) {
        replyToDrawn(small);
        replyToDrawn(large);
    }
    oneStep(10);
    const double smallStep = oneStep(10);
    const double largeStep = oneStep(4320);
    for (const auto& [name, drawn] :
         {std::pair{"10 footprints", &small}, std::pair{"4320 footprints", &large}}) {
        std::printf("%s (%lld bytes), ms:\n", name, qlonglong(drawn->text.size()));
        std::printf("  worker, generic parse:    %s\n", drawn->parsed.describe("%.2f").c_str());
        std::printf("  worker, footprint read:   %s\n", drawn->read.describe("%.2f").c_str());
        std::printf("  screen's own work:        %s\n", drawn->handled.describe("%.2f").c_str());
        std::printf("  screen's thread, painted: %s\n", drawn->screen.describe("%.2f").c_str());
    }
    std::printf("4320 / 10 (medians): screen's own work %.2fx (goal <= 2x), screen's thread to "
                "painted %.2fx, worker read %.2fx (generic parse %.2fx)\n",
                large.handled.median() / small.handled.median(),
                large.screen.median() / small.screen.median(),
                large.read.median() / small.read.median(),
                large.parsed.median() / small.parsed.median());
    std::printf("4320 footprints, reply text to painted track, the read included, / screen's own "
                "work: %.1fx (with the generic parse %.1fx)\n",
                (large.read.median() + large.screen.median()) / large.handled.median(),
                (large.parsed.median() + large.screen.median()) / large.handled.median());
    std::printf("one step: 10 footprints %.2f us, 4320 footprints %.2f us, %.2fx (goal <= 1.2x)\n",
                smallStep, largeStep, largeStep / smallStep);
    return 0;
}
