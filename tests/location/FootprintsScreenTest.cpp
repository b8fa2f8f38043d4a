// The footprints screen against the sandbox: yesterday's track replayed on the shared map,
// pause and resume from the route button, satellite fixes only, planned routes along the
// town's streets, and reply rows out of range left out.
#include "location/footprints/FootprintsScreen.h"
#include "location/LocationScenes.h"
#include "location/WatchCommands.h"
#include "location/footprints/FootprintTrack.h"
#include "location/map/SharedMapView.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapPanoramaView.h"
#include "location/screen/MapToolbarView.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/PhoneDialer.h"
#include "support/HeldReply.h"
#include "support/RestartedRun.h"
#include "terminal/TerminalTestSupport.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/PressJournal.h"
#include "write/WriteSubject.h"

#include <QLabel>
#include <cmath>

using testsupport::waitUntil;

namespace
{
// Opens the real screen on a window with a navigation stack and lets it talk to the fixture's
// server. Each test waits for the first load, then either follows yesterday's track or stops it
// and shows rows of its own, driving the replay by hand with doTimer().
class FootprintsScreenTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        registerLocationScenes();
        // The map is one instance for the whole process. Markers and overlays of an earlier test
        // would otherwise be counted here.
        SharedMapView::shareInstance()->removeAnnotations();
        SharedMapView::shareInstance()->removeOverlays();
        // Sends route searches to the fixture's own HTTP port. Tests that need straight paths
        // unset the variable before they open the screen.
        qputenv("LUMAPOST_ROUTES", "http://127.0.0.1:" + QByteArray::number(server.httpPort()));
        logIn("parent", 1);
    }

    void TearDown() override
    {
        // The variable belongs to the process, so it would outlive the server whose port it names.
        qunsetenv("LUMAPOST_ROUTES");
        TerminalFixture::TearDown();
    }

    // A picture once the requests are answered and their overlay has faded out.
    void shootSettled(const QString& name)
    {
        waitForRequests();
        // The result is not checked: an overlay that stays would only show in the picture, not
        // fail the test.
        waitUntil([this] {
            for (const ProgressOverlay* overlay : window.findChildren<ProgressOverlay*>()) {
                if (overlay->isVisible()) {
                    return false;
                }
            }
            return true;
        });
        shoot(name);
    }

    // Pushes the screen for a child with a fixed watch and phone number, which the command tests
    // look for in what is sent and dialled. path asks for the simulated path to be shown. The
    // default terminal type 3 has eight toolbar actions, type 1 has five.
    FootprintsScreen* open(bool path, int terminalType = 3)
    {
        auto child = std::make_shared<ChildrenModel>();
        child->terminalModel.IMEIText = QStringLiteral("860000000000001");
        child->terminalModel.terminalType = terminalType;
        child->terminalModel.latitude = 39.9087F;
        child->terminalModel.longitude = 116.3975F;
        child->telphoneText = QStringLiteral("13900002001");
        const QDateTime now = QDateTime::currentDateTime();
        auto* screen = qobject_cast<FootprintsScreen*>(
            Storyboard::instantiate("Map", "MapFootPrintsViewController"));
        // Everything is set before the push, because showing the screen is what gets its first
        // load under way.
        screen->setBabyModel(child);
        screen->setIdentityType(1);
        screen->setIsSimulationPath(path);
        // The period is the last 24 hours, cut to whole minutes at both ends.
        screen->setStartTime(now.addDays(-1).toString("yyyy-MM-dd HH:mm:00"));
        screen->setEndTime(now.toString("yyyy-MM-dd HH:mm:00"));
        showWindow();
        nav->pushViewController(screen, false);
        return screen;
    }
};

TEST(FootprintTrackTest, RowsOutOfRangeAreLeftOutAndTheRestKeepTheirFields)
{
    // Only rows 0 and 5 are positions. The others have a latitude of 91, a longitude of -180.5,
    // the text "nan" and no latitude at all. NaN compares false with both limits, so a check that
    // only looks for values beyond them would let it through.
    const QVariantList rows = {
        QVariantMap{{"lat_baidu", 39.9},
                    {"lng_baidu", 116.4},
                    {"position_type", "卫星定位"},
                    {"report_time", "2026-12-12 08:00:00"},
                    {"spd", 3.5},
                    {"bat", 80},
                    {"io", true},
                    {"addr", "学府路2号"},
                    {"imei", "1"}},
        QVariantMap{{"lat_baidu", 91.0}, {"lng_baidu", 116.4}},
        QVariantMap{{"lat_baidu", 39.9}, {"lng_baidu", -180.5}},
        QVariantMap{{"lat_baidu", "nan"}, {"lng_baidu", 116.4}},
        QVariantMap{{"lng_baidu", 116.4}},
        QVariantMap{{"lat_baidu", 39.91}, {"lng_baidu", 116.41}, {"position_type", "基站定位"}},
    };
    const auto track = FootprintTrack::fromReply({{"mTPositionRepotLogRouteEntityResult", rows}});
    const QList<ChildrenModelPtr> all = track.models(FootprintTrack::All);
    ASSERT_EQ(all.size(), 2);
    const TerminalModel& first = all.first()->terminalModel;
    EXPECT_FLOAT_EQ(first.speed, 3.5F);
    EXPECT_EQ(first.battery, 80u);
    EXPECT_TRUE(first.outSchool);
    EXPECT_EQ(first.addressText, QStringLiteral("学府路2号"));
    EXPECT_EQ(track.models(FootprintTrack::SatelliteOnly).size(), 1);
    // Compares pointers, not fields. The screen and the map's markers can therefore refer to a
    // footprint by its model, as the tests below do.
    EXPECT_EQ(track.model(0), all.first()) << "a footprint's model is made once and kept";

    // The engine walks the same footprints, skipping the rows out of range.
    const auto replay = track.replay(FootprintTrack::All);
    // Positions are row numbers of the reply, not of the kept footprints: from 1 the search passes
    // the four bad rows and lands on 5, and past the last row it gives -1. Row 5 is a base-station
    // fix, so the satellite track has nothing after row 0.
    EXPECT_EQ(replay->next(0), 0);
    EXPECT_EQ(replay->next(1), 5);
    EXPECT_EQ(replay->next(6), -1);
    EXPECT_EQ(track.replay(FootprintTrack::SatelliteOnly)->next(1), -1);
    EXPECT_FLOAT_EQ(replay->at(5).latitude, 39.91F);
}

TEST_F(FootprintsScreenTest, YesterdayIsReplayedPausedResumedAndFilteredToSatelliteFixes)
{
    FootprintsScreen* screen = open(true);
    SharedMapView* map = SharedMapView::shareInstance();
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));
    // One footprint a minute makes 1440 in 24 hours. The margin of 2 allows for the minutes at
    // both ends of the period.
    EXPECT_NEAR(screen->footDatas().rowCount(), 24 * 60, 2);
    EXPECT_EQ(screen->toolbarItems().size(), 8) << "a family's watch offers every action";
    // The button names what a press will do, not the present state: 暂停 while the replay runs, 播放
    // while it is paused.
    EXPECT_EQ(screen->routeButtonState(), QStringLiteral("暂停"));
    ASSERT_TRUE(waitUntil([screen] { return screen->walkerId() > 0; }, 10000));
    EXPECT_TRUE(screen->panelView()->isVisible());
    EXPECT_FALSE(screen->panelView()->timeLabel()->text().isEmpty());
    shootSettled("footprints-replay");

    // The map toolbar's footprints button is the route button here.
    screen->routeButton()->click();
    EXPECT_EQ(screen->routeButtonState(), QStringLiteral("播放"));
    // The command is given at once, but the status follows with a later tick, so the walker's
    // place is read only after the status says paused.
    ASSERT_TRUE(waitUntil([screen] { return screen->footPrintsReplay()->playingStatus() == 2; }));
    const auto walker = map->annotation(screen->walkerId())->coordinate;
    // Ticks run by hand, so the walker is shown to stand still while the engine is driven, not
    // just because no timer fired.
    for (int tick = 0; tick < 5; ++tick) {
        screen->footPrintsReplay()->doTimer();
    }
    EXPECT_EQ(map->annotation(screen->walkerId())->coordinate, walker) << "paused";
    // The watch's further buttons are on the toolbar's second row; the panel moves up with it.
    const int collapsedTop = screen->toolbarView()->y();
    screen->toolbarView()->expandButton()->click();
    EXPECT_LT(screen->toolbarView()->y(), collapsedTop);
    EXPECT_LE(screen->panelView()->geometry().bottom(), screen->toolbarView()->y());
    shoot("footprints-expanded");
    // Folds the toolbar in again before the replay goes on. The route action is then called
    // directly, the other way to the same switch as the button's click.
    screen->toolbarView()->expandButton()->click();
    screen->toolbarAction(FootprintsScreen::Route);
    EXPECT_EQ(screen->routeButtonState(), QStringLiteral("暂停"));

    screen->panelView()->button(MapPanelView::GpsPositions)->click();
    EXPECT_EQ(screen->locationDataType(), 1);
    // Reads the engine's own track, not the screen's data, to show that the filter reached the
    // replay. The screen keeps all its rows, which is why fewer are walked than footDatas() holds.
    const auto track = screen->footPrintsReplay()->track();
    int walked = 0;
    for (int i = track->next(0); i >= 0; i = track->next(i + 1), ++walked) {
        ASSERT_TRUE(track->at(i).positionTypeText.contains(QStringLiteral("卫星")));
    }
    EXPECT_LT(walked, screen->footDatas().rowCount());
    EXPECT_EQ(screen->footPrintsReplay()->playingCommand(), FootprintReplay::Play)
        << "a replay that was playing starts again";

    // Street view opens the panorama where the walker stands.
    screen->toolbarAction(FootprintsScreen::StreetView);
    // The panorama is looked for in the whole window, as it need not be a child of this screen.
    EXPECT_TRUE(waitUntil([this] { return window.findChild<MapPanoramaView*>() != nullptr; }));
}

TEST_F(FootprintsScreenTest, APlannedRouteFollowsTheStreetsAndThePathIsDrawnOnlyWhenAsked)
{
    FootprintsScreen* screen = open(false, 1);
    SharedMapView* map = SharedMapView::shareInstance();
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));
    EXPECT_EQ(screen->toolbarItems().size(), 5);
    ASSERT_TRUE(waitUntil([map] { return !map->overlayIds().isEmpty(); }, 10000));
    // The path is drawn even when it wasn't asked for, only hidden, so the check is on visibility
    // and not on an empty list. An overlay can be of several kinds: get_if gives null for another
    // one, and the assertion stops before it is read.
    for (int id : map->overlayIds()) {
        const auto* line = std::get_if<MapPolyline>(map->overlay(id));
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->visible) << "no simulated path asked for";
    }

    // Two satellite fixes along a street, 10 minutes apart: a walking route is planned and,
    // taken, becomes the walker's path.
    auto fix = [](double lat, double lng, const char* time) {
        return QVariantMap{{"lat_baidu", lat},
                           {"lng_baidu", lng},
                           {"position_type", QStringLiteral("卫星定位")},
                           {"report_time", QString::fromLatin1(time)},
                           {"spd", 3}};
    };
    // Ends yesterday's replay first, so that the route awaited below belongs to the two fixes.
    screen->footPrintsReplay()->stopDraw();
    // However slow the machine, the route is waited for.
    screen->footPrintsReplay()->setTimeOut(60000);
    screen->showFootPrints(
        FootprintTrack::fromRows({fix(39.9087, 116.3975, "2026-12-12 08:00:00"),
                                  fix(39.9105, 116.3990, "2026-12-12 08:10:00")}));
    ASSERT_TRUE(
        waitUntil([screen] { return screen->footPrintsReplay()->mapRouteStatus() == 1; }, 5000));
    // Has to be read while the route is still awaited: the straight path holds the place until the
    // answer is taken, and the wait below ends when the points differ from it.
    const QList<ReplayPoint> straight = screen->footPrintsReplay()->subdivisionPoints();
    ASSERT_TRUE(waitUntil([screen, &straight] {
        return screen->footPrintsReplay()->subdivisionPoints() != straight;
    }));
    const auto path = screen->footPrintsReplay()->subdivisionPoints();
    // A route of n legs has 3n + 1 points, for example 16 for five legs. Routes with many steps
    // are walked uncut, so this also relies on the answer being a short one.
    EXPECT_EQ((path.size() - 1) % 3, 0) << "legs cut in three";
    EXPECT_EQ(path.first(), straight.first());
}

TEST_F(FootprintsScreenTest, AReplayedPathIsOneLinePerRunOfOneKindThroughTheTracksPoints)
{
    // Without a route service the straight paths are walked.
    qunsetenv("LUMAPOST_ROUTES");
    FootprintsScreen* screen = open(true, 1);
    SharedMapView* map = SharedMapView::shareInstance();
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));
    // Stops yesterday's replay before clearing the map. In the other order a tick could draw a
    // piece after the clearing, and the lines counted below would not be the new track's alone.
    screen->footPrintsReplay()->stopDraw();
    map->removeOverlays();

    // 200 m apart, 5 minutes apart: walked solid, except the two segments that touch the
    // cell-tower fix, walked dashed.
    auto fix = [](int n, const char* type) {
        // Fix n lies n * 0.0018 degrees north and n * 5 minutes on. The minutes are padded to two
        // digits, so fix 1 is at 08:05 and fix 3 at 08:15.
        return QVariantMap{
            {"lat_baidu", 39.9087 + 0.0018 * n},
            {"lng_baidu", 116.3975},
            {"position_type", QString::fromUtf8(type)},
            {"report_time", QStringLiteral("2026-12-12 08:%1:00").arg(5 * n, 2, 10, QChar('0'))},
            {"spd", 3}};
    };
    const QVariantList rows = {fix(0, "卫星定位"), fix(1, "卫星定位"), fix(2, "卫星定位"),
                               fix(3, "基站定位"), fix(4, "卫星定位"), fix(5, "卫星定位")};
    screen->showFootPrints(FootprintTrack::fromRows(rows));
    FootprintReplay* replay = screen->footPrintsReplay();
    // Runs the whole replay by hand. The limit only keeps a chain that doesn't end from hanging
    // the test; the check after the loop tells whether the replay finished.
    for (int tick = 0; tick < 1000 && replay->scheduledDelay() >= 0; ++tick) {
        replay->doTimer();
        if (replay->mapRouteStatus() == 1) {
            // Resuming gives up an awaited route, so the straight path is walked at once and no
            // time-out has to pass.
            replay->resumeDraw();
        }
    }
    ASSERT_EQ(replay->playingCommand(), FootprintReplay::Stop);

    // Three lines, not one overlay per piece: solid 0-2, dashed 2-4, solid 4-5.
    const QList<int> ids = map->overlayIds();
    ASSERT_EQ(ids.size(), 3);
    QList<MapPolyline> lines;
    for (int id : ids) {
        const auto* line = std::get_if<MapPolyline>(map->overlay(id));
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->visible);
        lines.append(*line);
    }
    // Asked of the engine, so the counts below hold for its current number of parts. With 30, the
    // three lines have 61, 60 and 31 points.
    const int parts = replay->divisionPart();
    // The coordinates pass through float as they do in the track; the doubles of the rows would
    // differ from the drawn points in the last places.
    auto at = [&rows](int n) {
        const QVariantMap row = rows.at(n).toMap();
        return MapCoordinate{double(row.value("lat_baidu").toFloat()),
                             double(row.value("lng_baidu").toFloat())};
    };
    // Drawn points are computed in float, which near longitude 116 moves in steps of about
    // 0.0000076 degrees. The tolerance of 0.00001 is about a metre, far less than the distance
    // between neighbouring pieces' ends.
    auto near = [](const MapCoordinate& a, const MapCoordinate& b) {
        return std::abs(a.latitude - b.latitude) < 1e-5 &&
               std::abs(a.longitude - b.longitude) < 1e-5;
    };
    // A solid run joins every piece: one part through both segments' points.
    EXPECT_EQ(lines.at(0).points.size(), 2 * parts + 1);
    // Without part starts the line is unbroken. The point where the two segments meet is stored
    // once, hence 2 * parts + 1 points and not 2 * parts + 2.
    EXPECT_TRUE(lines.at(0).partStarts.isEmpty());
    EXPECT_TRUE(near(lines.at(0).points.first(), at(0)));
    EXPECT_TRUE(near(lines.at(0).points.at(parts), at(1)));
    EXPECT_TRUE(near(lines.at(0).points.last(), at(2)));
    // A dashed run keeps every other piece, each its own part of two points.
    const MapPolyline& dashed = lines.at(1);
    // With 30 parts, each of the two segments draws 15 dashes of two points, 60 points in all. The
    // first part has no entry of its own in partStarts, so 30 dashes give 29 entries.
    EXPECT_EQ(dashed.points.size(), 2 * parts);
    EXPECT_EQ(dashed.partStarts.size(), parts - 1);
    for (const auto& [first, end] : dashed.partRanges()) {
        EXPECT_EQ(end - first, 2);
    }
    EXPECT_TRUE(near(dashed.points.first(), at(2)));
    // The first segment's 15 dashes fill points 0 to 29, so point 30 opens the second segment, at
    // the cell-tower fix.
    EXPECT_TRUE(near(dashed.points.at(parts), at(3)));
    EXPECT_EQ(lines.at(2).points.size(), parts + 1);
    EXPECT_TRUE(near(lines.at(2).points.first(), at(4)));
    EXPECT_TRUE(near(lines.at(2).points.last(), at(5)));
    map->setRegion({at(3), 0.006, 0.006}, false);
    // The end alert is checked first and then cleared, so that it doesn't cover the map in the
    // picture.
    EXPECT_TRUE(alertShows(QStringLiteral("足迹回放结束！")));
    AlertPresenter::shareInstance().removeAllObject();
    shootSettled("footprints-path");

    // Another period's path starts a line of its own, and filtering clears the map's path.
    screen->showFootPrints(FootprintTrack::fromRows({fix(0, "卫星定位"), fix(1, "卫星定位")}));
    for (int tick = 0; tick < 200 && replay->scheduledDelay() >= 0; ++tick) {
        replay->doTimer();
        if (replay->mapRouteStatus() == 1) {
            replay->resumeDraw();
        }
    }
    // The three lines of the earlier track stay on the map and the new one is added last: showing
    // another period doesn't clear the path, filtering does.
    ASSERT_EQ(map->overlayIds().size(), 4);
    EXPECT_EQ(std::get<MapPolyline>(*map->overlay(map->overlayIds().last())).points.size(),
              parts + 1);
    screen->changeLocationType(1);
    EXPECT_TRUE(map->overlayIds().isEmpty());
}

TEST_F(FootprintsScreenTest, AReplayWalksOnlyOnItsOwnScreensMap)
{
    qputenv("LUMAPOST_POSITION", "none");
    FootprintsScreen* screen = open(true, 1);
    SharedMapView* map = SharedMapView::shareInstance();
    FootprintReplay* replay = screen->footPrintsReplay();
    // The walker has to be on the map before the screen is covered; otherwise finding none later
    // would prove nothing.
    ASSERT_TRUE(waitUntil([screen] { return screen->walkerId() > 0; }, 10000));

    // The location map over it: the replay waits, and even driven on it draws nothing there.
    auto* location = Storyboard::instantiate("Map", "MapLocationViewController");
    location->setProperty("identityType", 1);
    nav->pushViewController(location, false);
    EXPECT_EQ(replay->playingCommand(), FootprintReplay::Pause);
    // Taken after the push, so that whatever the location map puts up itself is part of the
    // picture to compare with. Anything more would have come from the replay.
    const QList<int> markers = map->annotationIds();
    const QList<int> overlays = map->overlayIds();
    const MapRegion region = map->region();
    const int reached = replay->replayCounter();
    // Covering the screen paused the replay. It is resumed by hand to show that drawing is held
    // back by the screen being covered, not merely by the pause.
    replay->resumeDraw();
    for (int tick = 0; tick < 100; ++tick) {
        replay->doTimer();
        if (replay->mapRouteStatus() == 1) {
            replay->resumeDraw();
        }
    }
    // Without this the unchanged map could simply mean that the replay never moved.
    EXPECT_GT(replay->replayCounter(), reached) << "the replay went on";
    EXPECT_EQ(map->annotationIds(), markers);
    EXPECT_EQ(map->overlayIds(), overlays);
    EXPECT_EQ(map->region(), region);
    for (int id : map->annotationIds()) {
        EXPECT_FALSE(map->annotation(id)->isActivityPoint) << "no walker";
    }

    // Back on its own screen the replay goes on where it is.
    nav->popViewController(false);
    // Showing the screen again starts the replay itself, with no press needed. The walker's marker
    // returns with a later tick, so it is waited for.
    EXPECT_EQ(replay->playingCommand(), FootprintReplay::Play);
    ASSERT_TRUE(waitUntil([screen] { return screen->walkerId() > 0; }, 10000));
    qunsetenv("LUMAPOST_POSITION");
}

TEST_F(FootprintsScreenTest, APeriodLeftBeforeItsLoadIsLoadedWhenTheScreenShowsAgain)
{
    FootprintsScreen* screen = open(true);
    // The push only plans the load. No event loop runs between opening this screen and covering
    // it, so the plan can still be dropped and no request leaves.
    EXPECT_TRUE(screen->isFirstLoadPending());
    nav->pushViewController(new ViewController, false);
    EXPECT_FALSE(screen->isFirstLoadPending());
    waitForRequests();
    // Requests of kind 15, 2 are the footprint searches. All requests are settled first, so an
    // empty list means none was sent rather than none yet.
    EXPECT_TRUE(contextsOf(15, 2).isEmpty());
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([this] { return !contextsOf(15, 2).isEmpty(); }));
    // The period set before the screen was left must still be there when the load finally goes
    // out.
    EXPECT_FALSE(contextsOf(15, 2).first().value("time_begin").toString().isEmpty());
}

TEST_F(FootprintsScreenTest, AReachedFootprintKeepsThePlaceItWasReportedAt)
{
    qunsetenv("LUMAPOST_ROUTES");
    FootprintsScreen* screen = open(false, 1);
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));
    FootprintReplay* replay = screen->footPrintsReplay();
    replay->stopDraw();
    auto fix = [](int n) {
        return QVariantMap{
            {"lat_baidu", 39.9087 + 0.0018 * n},
            {"lng_baidu", 116.3975},
            {"position_type", QStringLiteral("卫星定位")},
            {"report_time", QStringLiteral("2026-12-12 08:%1:00").arg(5 * n, 2, 10, QChar('0'))},
            {"spd", 3}};
    };
    screen->showFootPrints(FootprintTrack::fromRows({fix(0), fix(1), fix(2)}));
    // Ticks only until the engine asks for a route. Going on to the time-out would clear the
    // awaited number, and the route made below could no longer be handed in.
    for (int tick = 0; tick < 10 && replay->awaitedRoute() == 0; ++tick) {
        replay->doTimer();
    }
    ASSERT_NE(replay->awaitedRoute(), 0);
    // A route of twelve steps whose last turn lies 50 m east of the footprint.
    const ReplayPoint from = replay->subdivisionPoints().first();
    const ReplayPoint to = replay->subdivisionPoints().last();
    // Twelve steps are enough for the route to be walked as it is. A shorter one would be cut into
    // legs that end on the footprint, and the walker would not arrive beside it.
    QList<ReplayPoint> steps;
    for (int i = 0; i < 12; ++i) {
        steps.append({from.latitude + (to.latitude - from.latitude) * float(i) / 11.0F,
                      from.longitude + 0.0006F * float(i) / 11.0F});
    }
    // 260 m for a segment of 200 m is under the limit of twice its length, so the detour is
    // accepted.
    ASSERT_TRUE(replay->applyPlannedRoute(replay->awaitedRoute(), 260, steps, 200));
    // Stops as soon as the second footprint is counted, before the walker sets out on the segment
    // to the third.
    for (int tick = 0; tick < 100 && replay->replayCounter() < 2; ++tick) {
        replay->doTimer();
    }
    ASSERT_EQ(replay->replayCounter(), 2);
    // The track hands out the same model each time. Had the replay written the walker's place into
    // it, the shifted longitude would show here.
    const ChildrenModelPtr reached = screen->footDatas().model(1);
    const QVariantMap reported = fix(1);
    EXPECT_FLOAT_EQ(reached->terminalModel.latitude, reported.value("lat_baidu").toFloat());
    EXPECT_FLOAT_EQ(reached->terminalModel.longitude, reported.value("lng_baidu").toFloat());
    SharedMapView* map = SharedMapView::shareInstance();
    int pointMarkers = 0;
    for (int id : map->annotationIds()) {
        const MapPointAnnotation* marker = map->annotation(id);
        // The walker can carry the same model, so its marker is left out. What remains is the
        // footprint's own marker, which must exist once and lie at the reported place, not at the
        // end of the route.
        if (marker->pointChildModel == reached && !marker->isActivityPoint) {
            ++pointMarkers;
            EXPECT_FLOAT_EQ(float(marker->coordinate.longitude),
                            reported.value("lng_baidu").toFloat());
        }
    }
    EXPECT_EQ(pointMarkers, 1);
    EXPECT_EQ(screen->currentFootPrintModel(), reached);
}

TEST_F(FootprintsScreenTest, ListenCallsTheChildOnceOnAndFindingAsksFirst)
{
    QStringList dialled;
    // The recorder collects the numbers that would be called, so the test can compare them.
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    // Two answers of the listen request: on, then refused.
    QList<QVariantMap> answers = {{{"res", 0}}, {{"res", 3}}};
    // Each request takes the next answer from the list, so exactly two listen requests may come: a
    // third would take from an empty list.
    server.setHandler(7, 51, [&answers](const QVariantMap&) { return answers.takeFirst(); });
    server.setHandler(7, 52, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    FootprintsScreen* screen = open(true);
    // The first load must be answered before the commands start.
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));

    screen->toolbarAction(FootprintsScreen::Listen);
    ASSERT_TRUE(waitUntil([&] { return dialled == QStringList({"13900002001"}); }));
    const QVariantMap sent = contextsOf(7, 51).last();
    EXPECT_EQ(sent.value("imei").toString(), QStringLiteral("860000000000001"));
    EXPECT_EQ(sent.value("system").toInt(), 2);
    // The second press gets result 3, a plain refusal, which is told as a failure. Contrast the
    // lost answer in the next test.
    screen->toolbarAction(FootprintsScreen::Listen);
    EXPECT_TRUE(alertShows(QStringLiteral("监护功能启用失败！")));

    screen->toolbarAction(FootprintsScreen::Find);
    ASSERT_TRUE(alertShows(QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。")));
    EXPECT_TRUE(contextsOf(7, 52).isEmpty()) << "nothing is sent before the user agrees";
    // Button 1 agrees. The request is counted only after it, which ties the sending to the answer.
    answerAlert(1);
    ASSERT_TRUE(waitUntil([this] { return contextsOf(7, 52).size() == 1; }));
    // The recorder refers to a local list, so it has to be taken out before the test returns.
    PhoneDialer::setRecorderForTesting({});
}

// Listening switched on while the service holds the request past its reply wait: the lost answer
// is told as unknown, never as "监护功能启用失败！"; pressed again meanwhile, it is the same
// request still on its way: nothing more is sent, the press waits for the first's outcome, and the
// child is called once, for the answer the user waits for.
TEST_F(FootprintsScreenTest, AListenWhoseAnswerIsLostIsToldAsUnknownAndAPressMeanwhileWaits)
{
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    server.setHandler(7, 51, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    FootprintsScreen* screen = open(false);
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));
    // The load's own requests are finished before the reply wait is shortened, so that a slow one
    // doesn't time out and bring up alerts of its own.
    waitForRequests();
    WriteFlow* flow = screen->watchCommands()->listenFlow();
    // Only the reply wait is shortened, to 1.5 seconds; the connection keeps its usual time. The
    // held request is thus lost as an answer, not as a failed connection.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply held(server, 7, 51);
    screen->toolbarAction(FootprintsScreen::Listen);
    // The server has the request by now, so the service may act on it even though the app hears
    // nothing. That is what makes the outcome unknown rather than failed.
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    ASSERT_TRUE(waitUntil([flow] { return !flow->isInFlight(); }));
    for (const char* failed :
         {"监护功能启用失败！", "监护功能启用失败，请确保设备处于开机状态。"}) {
        // Each failure text gets a short look of its own, as an absence can only be shown by
        // waiting.
        EXPECT_FALSE(testsupport::alertWasShown(QString::fromUtf8(failed), 100)) << failed;
    }
    // Clears the notice of the first press, so that the second begins without alerts.
    AlertPresenter::shareInstance().removeAllObject();

    screen->toolbarAction(FootprintsScreen::Listen);
    ASSERT_TRUE(waitUntil([flow] { return flow->isWaitingForEarlierWrite(); }));
    // Gives a second request time to reach the server before the count is read; reading at once
    // would pass even if one were on its way.
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1);
    // The held request is answered now with result 0. Both presses wait for that one answer, so it
    // must lead to one call, not two.
    held.release();
    ASSERT_TRUE(waitUntil([&] { return dialled == QStringList({"13900002001"}); }));
    waitForRequests();
    // Leaves time for a late second call or request before the final counts.
    testsupport::processEventsFor(300);
    EXPECT_EQ(dialled.size(), 1);
    EXPECT_EQ(contextsOf(7, 51).size(), 1);
    PhoneDialer::setRecorderForTesting({});
}

// After a restart whose last run left a listen and a ring to the watch that may still land,
// each press goes at once (an act of its own: nothing of the last run can undo it), once, and
// nothing goes again while the last run's may still land.
TEST_F(FootprintsScreenTest, AfterARestartListenAndRingGoAtOnceAndOnce)
{
    PhoneDialer::setRecorderForTesting([](const QString&) {});
    // A short interval lets several of the journal's reads fall within this test; the wait near
    // the end is measured by it.
    PressJournal::setReadIntervalForTesting(200);
    server.setHandler(7, 51, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    const QString imei = QStringLiteral("860000000000001");
    // The subject is made of the same watch number that open() gives the child. With another one
    // the remembered press would concern a different watch and the test would show nothing.
    testsupport::rememberLastRun(WriteSubject::of("terminal", imei, "listen"));
    testsupport::rememberLastRun(WriteSubject::of("terminal", imei, "ring"));
    // Comes after the two presses are remembered and before the screen opens, so they count as the
    // last run's and the presses below as this run's.
    PressJournal::restartForTesting();
    FootprintsScreen* screen = open(false);
    ASSERT_TRUE(waitUntil([screen] { return screen->footDatas().rowCount() > 0; }));

    screen->toolbarAction(FootprintsScreen::Listen);
    EXPECT_TRUE(waitUntil([this] { return contextsOf(7, 51).size() == 1; }));
    screen->toolbarAction(FootprintsScreen::Find);
    const QString question = QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。");
    ASSERT_TRUE(alertShows(question));
    // "寻找手表", under the listen's own notices.
    for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
        if (alert->text() == question) {
            AlertPresenter::shareInstance().alertView(alert, 1);
        }
    }
    EXPECT_TRUE(waitUntil([this] { return contextsOf(7, 52).size() == 1; }));
    // Four read intervals, 800 ms, pass before the counts are read again: each command must still
    // have been sent once, not repeated when the journal is read.
    testsupport::processEventsFor(4 * PressJournal::readIntervalMs());
    waitForRequests();
    EXPECT_EQ(contextsOf(7, 51).size(), 1);
    EXPECT_EQ(contextsOf(7, 52).size(), 1);
    PressJournal::setReadIntervalForTesting(0);
    PhoneDialer::setRecorderForTesting({});
}
} // namespace
