// The location map against the sandbox, on the shared map's state (no web engine): a parent's
// children with the school's circle, the panel and the chooser; refreshes only while shown;
// markers that follow and positions that are never drawn; the teacher's lists and search with
// the spinning scroll-to-top button; the model fills, the panel's distance text and colours,
// and the toolbar's expand button.
#include "../terminal/TerminalTestSupport.h"
#include "geo/CoordinateConverter.h"
#include "location/LocationScenes.h"
#include "location/footprints/FootprintPeriodScreen.h"
#include "location/footprints/FootprintsScreen.h"
#include "location/map/SharedMapView.h"
#include "location/net/SchoolListReader.h"
#include "location/position/DevicePosition.h"
#include "location/screen/LocationMapScreen.h"
#include "location/screen/MapLocationUserCell.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/MapPanoramaView.h"
#include "location/screen/MapPupilSearchScreen.h"
#include "location/screen/MapToolbarItems.h"
#include "location/screen/MapToolbarView.h"
#include "location/screen/TerminalChooserView.h"
#include "location/screen/TurningPicture.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "platform/Button.h"
#include "platform/PhoneDialer.h"
#include "platform/RefreshControl.h"
#include "sandbox/TownMap.h"
#include "support/HeldReply.h"
#include "support/UserTyping.h"
#include "terminal/model/TerminalRows.h"
#include "ui/ListScreenKit.h"
#include "ui/MapLocationEntry.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"

#include <QCoreApplication>
#include <QGeoPositionInfoSource>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>

using testsupport::waitUntil;

namespace
{
// Every test here shares one process-wide map, so state outlives a test unless it is wiped. The
// helpers read that map directly rather than a web page, which lets a test check markers, circles
// and region synchronously. The hold helpers work through atomics because the handler blocks on
// the server's side while the test goes on driving the screens.
class MapLocationTest : public TerminalFixture
{
protected:
    // The base sets up first. The position variable is in place before a test opens a map, and the
    // shared map is emptied here rather than at the end, so that waits such as "two markers are
    // shown" cannot be met by markers an earlier test left behind.
    void SetUp() override
    {
        TerminalFixture::SetUp();
        registerLocationScenes();
        // No desktop location service in the tests: the phone's position fails at once.
        qputenv("LUMAPOST_POSITION", "none");
        map()->removeAnnotations();
        map()->removeOverlays();
    }
    // The screens leave before the base tears down what they use, and without animation, so that
    // they are off the stack when the next line runs. The null check covers a setup that ended
    // before there was a navigation stack.
    void TearDown() override
    {
        if (nav) {
            nav->popToRootViewController(false);
        }
        qunsetenv("LUMAPOST_POSITION");
        TerminalFixture::TearDown();
    }

    static SharedMapView* map() { return SharedMapView::shareInstance(); }

    LocationMapScreen* openMap(const QVariantMap& properties)
    {
        return push<LocationMapScreen>("Map", "MapLocationViewController", properties);
    }

    // Filters on the position flag, so the phone's heading arrow and other helper markers do not
    // enter the counts. The pointers belong to the map and are fetched anew by each call; hold the
    // id instead if the map may change in between, as the marker-following test does.
    static QList<const MapPointAnnotation*> positionMarkers()
    {
        QList<const MapPointAnnotation*> markers;
        for (int id : map()->annotationIds()) {
            if (map()->annotation(id)->isPositionPoint) {
                markers.append(map()->annotation(id));
            }
        }
        return markers;
    }

    // Looks once and returns without waiting, which makes it usable inside waitUntil for the
    // moment an alert goes away.
    static bool alertShowsNow(const QString& text)
    {
        for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->text() == text) {
                return true;
            }
        }
        return false;
    }

    // Returns the first overlay that is a circle, or null when there is none. The get_if test
    // passes over the other overlay kinds without throwing, and the pointer stays the map's own.
    static const MapCircle* schoolCircle()
    {
        for (int id : map()->overlayIds()) {
            if (const auto* circle = std::get_if<MapCircle>(map()->overlay(id))) {
                return circle;
            }
        }
        return nullptr;
    }

    // Holds the answers of 15/1 until released: the request is in, its answer has not come.
    void holdPositions()
    {
        // The handler in force is captured before it is replaced, so the real answer can still be
        // given after the release. Both flags are cleared before the new handler is set; a release
        // left over from an earlier hold would otherwise let the first request straight through.
        const auto positions = server.handler(15, 1);
        m_held = false;
        m_release = false;
        server.setHandler(15, 1, [this, positions](const QVariantMap& request) {
            m_held = true;
            // Blocks the server's side, not the test's. Once released the flag stays true, so
            // later requests pass through at once until holdPositions is called again.
            while (!m_release) {
                QThread::msleep(5);
            }
            return positions(request);
        });
    }
    bool positionsHeld() const { return m_held; }
    void releasePositions() { m_release = true; }

    // The footprints screen over the map: it takes the shared map and clears its markers.
    FootprintsScreen* pushFootprints()
    {
        // The terminal gets an IMEI and a plausible position before the screen is pushed, since
        // the screen takes its child and identity type from the setters. The push is not animated,
        // so the caller can read the covered map's state right after it.
        auto child = std::make_shared<ChildrenModel>();
        child->terminalModel.IMEIText = QStringLiteral("860000000000001");
        child->terminalModel.latitude = 39.95F;
        child->terminalModel.longitude = 116.35F;
        auto* footprints = qobject_cast<FootprintsScreen*>(
            Storyboard::instantiate("Map", "MapFootPrintsViewController"));
        footprints->setBabyModel(child);
        footprints->setIdentityType(1);
        nav->pushViewController(footprints, false);
        return footprints;
    }

    // A snapshot for comparing the map before and after a late answer. The defaulted equality
    // covers both id lists and the region, so a marker added, removed or replaced, a circle drawn,
    // or the view moved each make two snapshots differ.
    struct MapState {
        QList<int> annotations;
        QList<int> overlays;
        MapRegion region;
        bool operator==(const MapState&) const = default;
    };
    static MapState mapState()
    {
        return {map()->annotationIds(), map()->overlayIds(), map()->region()};
    }

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
};

// A positioning source the test moves by hand.
class HandPositionSource : public QGeoPositionInfoSource
{
public:
    explicit HandPositionSource(QObject* parent) : QGeoPositionInfoSource(parent) {}

    // Emitting runs directly connected slots before returning, so a test can check the screen on
    // the line after the call without waiting.
    void fix(const QGeoCoordinate& where, double heading)
    {
        QGeoPositionInfo info(where, QDateTime::currentDateTime());
        info.setAttribute(QGeoPositionInfo::Direction, heading);
        emit positionUpdated(info);
    }
    void fail()
    {
        // The error is stored before the signal goes out, so that a slot which asks error() while
        // handling it gets AccessError and not NoError.
        m_error = AccessError;
        emit errorOccurred(m_error);
    }
    // Lets the test wait until the screen has really asked for updates; a fix emitted before that
    // might find nobody listening.
    bool started = false;

    // An invalid position, so no cached place can stand in for the fix the test sends by hand.
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override
    {
        return AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override { started = true; }
    void stopUpdates() override { started = false; }
    void requestUpdate(int) override {}

private:
    Error m_error = NoError;
};

// Walks a parent's whole visit in order: the first load, the framing of the map, the switch to
// another terminal, then footprints. The later steps depend on the earlier ones, because the
// footprints chooser must open on the terminal switched to and not on the one first chosen.
TEST_F(MapLocationTest, AParentSeesTheChildrenTheSchoolAndTheChosenTerminalsPanel)
{
    logIn("parent", 1);
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
    ASSERT_TRUE(schoolCircle());
    EXPECT_EQ(schoolCircle()->radiusMetres, 500);
    EXPECT_NEAR(schoolCircle()->center.latitude, 39.9087, 1e-6);
    // The first child is chosen and its panel shown; the other marker is not chosen.
    ASSERT_TRUE(screen->curChildModel());
    EXPECT_TRUE(screen->panelView()->isVisible());
    EXPECT_EQ(screen->panelView()->nameLabel()->text(), screen->curChildModel()->realNameText);
    EXPECT_FALSE(screen->panelView()->nameLabel()->text().isEmpty());
    // Counts the chosen markers instead of looking for one, so that two markers highlighted
    // together would fail as well as none.
    int chosen = 0;
    for (const MapPointAnnotation* marker : positionMarkers()) {
        chosen += marker->choosedPoint ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
    // Without the phone's position the map centres on the first terminal, never on (0, 0),
    // and holds both children inside its inner part.
    const MapRegion region = map()->region();
    ASSERT_TRUE(region.isValid());
    EXPECT_GT(region.center.latitude, 39.0);
    for (const MapPointAnnotation* marker : positionMarkers()) {
        // The region's edge lies half a span from its centre, so 0.4 leaves a tenth of the span
        // free at each side. With a span of 0.10 degrees a marker may be 0.04 away while the edge
        // is at 0.05. The 1e-6 only absorbs rounding.
        EXPECT_LE(std::fabs(marker->coordinate.latitude - region.center.latitude),
                  region.latitudeSpan * 0.4 + 1e-6);
    }
    // A child with two terminals: the chooser is offered and switches to the other one.
    EXPECT_EQ(screen->rightItemTitle(), QStringLiteral("终端切换"));
    EXPECT_TRUE(screen->isRefreshArmed());
    shoot("map-parent");
    screen->rightBtnItem()->click();
    ASSERT_TRUE(waitUntil([screen] {
        return screen->terminalsView() && screen->terminalsView()->datas().size() >= 3;
    }));
    // Every terminal has its row in view at once.
    EXPECT_GE(screen->terminalsView()->terminalsTableView()->height(),
              60 * screen->terminalsView()->datas().size());
    shoot("map-parent-chooser");
    // The row is found by IMEI because the order of the list is not part of this test. A terminal
    // that is not listed leaves -1, and the assertion below stops the test before that is used as
    // a row.
    int watchRow = -1;
    const auto terminals = screen->terminalsView()->datas();
    for (int i = 0; i < terminals.size(); ++i) {
        if (terminals.at(i)->terminalModel.IMEIText == QLatin1String("861000000002011")) {
            watchRow = i;
        }
    }
    ASSERT_GE(watchRow, 0);
    screen->terminalsView()->didSelectRow(screen->terminalsView()->terminalsTableView(),
                                          {0, watchRow});
    ASSERT_TRUE(waitUntil([screen] {
        return screen->curChildModel()->terminalModel.IMEIText == QLatin1String("861000000002011");
    }));
    EXPECT_FALSE(screen->terminalsView()->isVisible());
    // value(0) gives an empty map when no request was recorded, so a choice that was not sent
    // fails the comparison rather than reading past the end of the list.
    EXPECT_EQ(contextsOf(7, 64).value(0).value("imei").toString(),
              QStringLiteral("861000000002011"));
    EXPECT_TRUE(screen->markerOf(QStringLiteral("861000000002011")));

    // Footprints open the period chooser on the chosen terminal.
    screen->toolbarButtonAction(MapToolbarItems::Footprints);
    auto* chooser = qobject_cast<FootprintPeriodScreen*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(chooser->childModel());
    EXPECT_EQ(chooser->childModel()->terminalModel.IMEIText, QStringLiteral("861000000002011"));
    EXPECT_EQ(chooser->identityType(), 1);
}

// A child's terminal chosen again while the service still holds the first choice: the later
// choice goes only once the first has ended, so that the service keeps it rather than the
// first landing after it.
TEST_F(MapLocationTest, ATerminalChosenAgainGoesAfterTheFirstChoiceEnded)
{
    logIn("parent", 1);
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
    // Opens the chooser and waits for it to be both visible and filled, since a view from an
    // earlier opening may still exist with its old rows. It uses EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    const auto chooser = [&] {
        screen->rightBtnItem()->click();
        EXPECT_TRUE(waitUntil([screen] {
            return screen->terminalsView() && screen->terminalsView()->isVisible() &&
                   screen->terminalsView()->datas().size() >= 3;
        }));
        return screen->terminalsView();
    };
    // Two terminals of one child.
    const QList<ChildrenModelPtr> terminals = chooser()->datas();
    int first = -1;
    int second = -1;
    // Looks for the first two rows with the same child. For child ids 31, 32, 31 the pair is found
    // at i = 2, j = 0, giving first = 0 and second = 2. The break leaves the inner loop and the
    // test on second ends the outer one, so a later pair cannot overwrite it.
    for (int i = 0; i < terminals.size() && second < 0; ++i) {
        for (int j = 0; j < i; ++j) {
            if (terminals.at(i)->childId == terminals.at(j)->childId) {
                first = j;
                second = i;
                break;
            }
        }
    }
    ASSERT_GE(second, 0) << "a child with two terminals";
    const QString firstImei = terminals.at(first)->terminalModel.IMEIText;
    const QString secondImei = terminals.at(second)->terminalModel.IMEIText;

    // The hold begins only after the rows are known, and it covers the choice request alone, so
    // opening the chooser a second time is still answered.
    testsupport::HeldReply held(server, 7, 64);
    screen->terminalsView()->didSelectRow(screen->terminalsView()->terminalsTableView(),
                                          {0, first});
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    TerminalChooserView* again = chooser();
    again->didSelectRow(again->terminalsTableView(), {0, second});
    ASSERT_TRUE(waitUntil([screen, secondImei] {
        return screen->curChildModel()->terminalModel.IMEIText == secondImei;
    })) << "the map shows the later choice at once";
    // A request that must not come cannot be waited for by condition, so events run for a fixed
    // 300 ms, which gives a wrongly sent second choice the time to arrive and be counted.
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1) << "the later choice waits for the first";
    held.release();
    ASSERT_TRUE(waitUntil([this] { return contextsOf(7, 64).size() == 2; }));
    EXPECT_EQ(contextsOf(7, 64).at(0).value("imei").toString(), firstImei);
    EXPECT_EQ(contextsOf(7, 64).at(1).value("imei").toString(), secondImei);
}

// The terminal chosen, its answer lost while the service holds it, chosen again: told once as
// of unknown outcome, nothing more is sent, and the alert goes by itself once the choice is
// answered late.
TEST_F(MapLocationTest, AChoiceWhoseAnswerWasLostChosenAgainSendsNothingMore)
{
    logIn("parent", 1);
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
    // An ASSERT that fails in here leaves only the lambda, not the test, which is why the calls to
    // it are wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto choose = [screen](int row) {
        screen->rightBtnItem()->click();
        ASSERT_TRUE(waitUntil([screen] {
            return screen->terminalsView() && screen->terminalsView()->isVisible() &&
                   screen->terminalsView()->datas().size() >= 3;
        }));
        screen->terminalsView()->didSelectRow(screen->terminalsView()->terminalsTableView(),
                                              {0, row});
    };
    // Only the reply wait is cut, to 1500 ms, so that the held choice runs out quickly; the
    // connect wait keeps its default. The setting is global and has to be put back at the end, or
    // the following tests would run with the short wait too.
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply held(server, 7, 64);
    ASSERT_NO_FATAL_FAILURE(choose(0));
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    ASSERT_TRUE(waitUntil([] { return alertTexts().contains(UnknownOutcomeAlert::text()); }));
    ASSERT_NO_FATAL_FAILURE(choose(0));
    testsupport::processEventsFor(300);
    EXPECT_EQ(held.count(), 1) << "the same choice is still on its way";

    held.release();
    EXPECT_TRUE(waitUntil([] { return !alertTexts().contains(UnknownOutcomeAlert::text()); }))
        << "answered late, the unknown outcome no longer stands";
    waitForRequests();
    testsupport::processEventsFor(300);
    // Checked once all requests have ended, since a second choice queued behind the first would
    // have gone out only after the release.
    EXPECT_EQ(contextsOf(7, 64).size(), 1);
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                         gateframes::kDefaultReplyTimeoutMs);
}

// A child's terminal chosen just before a quit, the service holding the choice, and the
// child's other terminal chosen after the restart: the later choice goes at once; when the held
// one lands after it, the service's default terminals, read meanwhile with no screen asking,
// show it, and the later choice goes again, once, long before the held one's bound. The
// service ends holding the later choice, and nothing is told of the choice sent again.
TEST_F(MapLocationTest, AfterARestartTheLaterTerminalChoiceIsTheOneKept)
{
    // A reading every 300 ms keeps the test short. The value is global, so it is set back to 0 as
    // the last step.
    PressJournal::setReadIntervalForTesting(300);
    logIn("parent", 1);
    // The map opened anew, its chooser shown.
    const auto chooser = [this]() -> TerminalChooserView* {
        LocationMapScreen* screen = openMap({{"identityType", 1}});
        if (!waitUntil([] { return positionMarkers().size() == 2; })) {
            return nullptr;
        }
        screen->rightBtnItem()->click();
        if (!waitUntil([screen] {
                return screen->terminalsView() && screen->terminalsView()->isVisible() &&
                       screen->terminalsView()->datas().size() >= 3;
            })) {
            return nullptr;
        }
        return screen->terminalsView();
    };
    const auto choose = [](TerminalChooserView* view, const QString& imei) {
        const QList<ChildrenModelPtr> rows = view->datas();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i)->terminalModel.IMEIText == imei) {
                view->didSelectRow(view->terminalsTableView(), {0, i});
                return true;
            }
        }
        return false;
    };
    TerminalChooserView* view = chooser();
    ASSERT_TRUE(view);
    // Two terminals of one child.
    const QList<ChildrenModelPtr> terminals = view->datas();
    QString first;
    QString second;
    quint32 child = 0;
    for (int i = 0; i < terminals.size() && second.isEmpty(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (terminals.at(i)->childId == terminals.at(j)->childId) {
                first = terminals.at(j)->terminalModel.IMEIText;
                second = terminals.at(i)->terminalModel.IMEIText;
                child = terminals.at(i)->childId;
                break;
            }
        }
    }
    ASSERT_FALSE(second.isEmpty()) << "a child with two terminals";
    // The child's default terminal as the service lists it.
    const auto held = [this, child] {
        const QVariantMap defaults = server.handler(15, 8)(
            {{"context", QVariantMap{{"uid", BaseUser::shareInstance().userIdentity()->uid()}}}});
        for (const QVariant& row : defaults.value("mapGetChildIMEIByUidResult").toList()) {
            if (row.toMap().value("uid_child").toUInt() == child) {
                return row.toMap().value("imei").toString();
            }
        }
        return QString();
    };

    // The filter holds back just the choice of the first terminal. The later choice of the second
    // one goes to the same command and must pass freely.
    HeldWrite lastRun(server, 7, 64, [first](const QVariantMap& c) {
        return c.value("imei").toString() == first;
    });
    // The short wait is in force only around the first choice, so that it alone loses its answer;
    // it is lifted before the restart, whose own requests need the usual time.
    shortReplyWait(true);
    ASSERT_TRUE(choose(view, first));
    ASSERT_TRUE(waitUntil([] { return alertTexts().contains(UnknownOutcomeAlert::text()); }));
    shortReplyWait(false);
    nav->popToRootViewController(false);
    AlertPresenter::shareInstance().removeAllObject();
    restart(60000);
    waitForRequests();
    // The records are cleared after the restart's requests have ended, so the counts below start
    // from zero: one for the later choice, two once it has been sent again.
    server.clearRecords();

    view = chooser();
    ASSERT_TRUE(view && choose(view, second));
    ASSERT_TRUE(waitUntil([&] { return contextsOf(7, 64).size() == 1 && held() == second; }))
        << "the later choice goes at once";
    EXPECT_EQ(lastRun.landed(), 0);
    // The map is left before the old choice lands, so the correction that follows has to come
    // about without any location screen open.
    nav->popToRootViewController(false);

    lastRun.land();
    ASSERT_TRUE(waitUntil([&] { return lastRun.landed() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return contextsOf(7, 64).size() == 2 && held() == second; }))
        << "the later choice sent again once the held one was read";
    // Four read intervals, 1200 ms here, leave room for further readings after the correction. If
    // each reading sent the choice again, the count below would be above two.
    testsupport::processEventsFor(4 * PressJournal::readIntervalMs());
    waitForRequests();
    const QList<QVariantMap> sent = contextsOf(7, 64);
    ASSERT_EQ(sent.size(), 2) << "nothing more goes";
    EXPECT_EQ(sent.at(1).value("imei").toString(), second);
    EXPECT_EQ(held(), second);
    EXPECT_FALSE(alertTexts().contains(UnknownOutcomeAlert::text()));
    PressJournal::setReadIntervalForTesting(0);
}

// One body serves all the ways of asking, because the rule is the same for each: the map is
// shared, and a screen that is covered must not touch it. A case only has to log in, open the map
// and leave one position request held.
TEST_F(MapLocationTest, ALateAnswerUnderTheFootprintsScreenLeavesTheSharedMapAlone)
{
    // Each way a position answer reaches the location map after the footprints screen has
    // taken the shared map: the answer is kept for the map's return, nothing is drawn.
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"the panel's reload",
         [this] {
             logIn("parent", 1);
             auto* screen = openMap({{"identityType", 1}});
             ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
             holdPositions();
             screen->panelViewButtonActionWithType(MapPanelView::AllPositions);
         }},
        {"the terminal switch",
         [this] {
             logIn("parent", 1);
             auto* screen = openMap({{"identityType", 1}});
             ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
             screen->rightBtnItem()->click();
             ASSERT_TRUE(waitUntil([screen] {
                 return screen->terminalsView() && !screen->terminalsView()->datas().isEmpty();
             }));
             // Held only once the chooser has its rows, so the request that is caught is the one
             // the switch makes and not one from the screen's first load.
             holdPositions();
             screen->terminalsView()->didSelectRow(screen->terminalsView()->terminalsTableView(),
                                                   {0, 0});
         }},
        {"the opener's pupil",
         [this] {
             logIn("teacher", 0);
             // Here the hold comes before the screen opens, because the very first position
             // request is the one under test.
             holdPositions();
             MapLocationEntry::openForTerminal(nav->topViewController(), 860000000000008LL);
         }},
        {"the one terminal's first load",
         [this] {
             logIn("parent", 1);
             holdPositions();
             openMap({{"identityType", 4}, {"imei", QStringLiteral("860000000000002")}});
         }},
    };
    const auto positions = server.handler(15, 1);
    showWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the plain handler, so that the loads which open the next case are answered at
        // once and the next hold wraps the real handler rather than the previous case's hold.
        server.setHandler(15, 1, positions);
        ASSERT_NO_FATAL_FAILURE(c.ask());
        ASSERT_TRUE(waitUntil([this] { return positionsHeld(); }, 15000));
        auto* map = qobject_cast<LocationMapScreen*>(nav->topViewController());
        ASSERT_TRUE(map);
        pushFootprints();
        // The snapshot is taken after the footprints screen has claimed the map and before the
        // answer is let go. Taken earlier it would differ through the footprints screen's own
        // clearing, and taken later it might already contain the late drawing.
        const MapState covered = mapState();
        releasePositions();
        waitForRequests();
        // Runs what the answer queued for the event loop; without it a forbidden drawing could
        // still be waiting when the states are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(mapState(), covered);
        // Shown again, the map draws what it kept.
        nav->popViewController(false);
        EXPECT_TRUE(waitUntil([map] { return !map->datas().isEmpty(); }));
        EXPECT_TRUE(waitUntil([] { return !positionMarkers().isEmpty(); }));

        nav->popToRootViewController(false);
        // The requests of this case must end before the next one logs in, since an answer arriving
        // then would land among the next case's screens.
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
    }
}

TEST_F(MapLocationTest, ThePhonesPositionComesFromTheLocationService)
{
    logIn("parent", 1);
    // Undoes the setting made in SetUp, and before the map opens, so that the screen goes to the
    // positioning source made by the factory.
    qunsetenv("LUMAPOST_POSITION");
    HandPositionSource* source = nullptr;
    // The factory writes to a local variable of this test through a reference. It is therefore
    // replaced by an empty one at the end; a map opened in a later test would otherwise write to a
    // variable that no longer exists.
    DevicePosition::setSourceFactory([&source](QObject* parent) {
        source = new HandPositionSource(parent);
        return source;
    });
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([&source] { return source && source->started; }));

    // A fix: the phone's dot and its heading arrow, in the service's datum.
    const QGeoCoordinate phone(39.9, 116.39);
    source->fix(phone, 90.0);
    // The source speaks WGS-84 while the map works in BD-09, so the expected point goes through
    // the same converter. The tolerance of 1e-9 degrees is about a tenth of a millimetre, which a
    // point left unconverted would miss by far.
    const MapCoordinate expected =
        CoordinateConverter::wgs84ToBd09({phone.latitude(), phone.longitude()});
    EXPECT_NEAR(screen->deviceCoordinate().latitude, expected.latitude, 1e-9);
    EXPECT_NEAR(map()->userLocation().longitude, expected.longitude, 1e-9);
    int arrows = 0;
    for (int id : map()->annotationIds()) {
        const MapPointAnnotation* marker = map()->annotation(id);
        if (marker->isDirectionPoint) {
            ++arrows;
            EXPECT_FLOAT_EQ(marker->magneticHeading, 90.0F);
        }
    }
    EXPECT_EQ(arrows, 1);
    EXPECT_FALSE(screen->locationIsFaild());

    // A failure: from then on the map centres on the children, not on the phone.
    source->fail();
    EXPECT_TRUE(screen->locationIsFaild());
    DevicePosition::setSourceFactory({});
}

// Covers both timers of the screen: the delayed first load, which must be cancelled if the screen
// is left before it fires, and the repeating refresh, which must be armed again on return and
// stopped on leaving. A plain ViewController serves as the covering screen because it sends no
// requests of its own.
TEST_F(MapLocationTest, NoLoadOrRefreshRunsWhileTheScreenIsHidden)
{
    logIn("parent", 1);
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    // Gone within the first second: the delayed first load is cancelled.
    EXPECT_TRUE(screen->isFirstLoadPending());
    nav->pushViewController(new ViewController, false);
    EXPECT_FALSE(screen->isFirstLoadPending());
    waitForRequests();
    EXPECT_TRUE(contextsOf(15, 8).isEmpty());

    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([screen] { return screen->isRefreshArmed(); }));
    // Leaving stops the refresh, and nothing is asked while the screen is away.
    server.clearRecords();
    nav->pushViewController(new ViewController, false);
    EXPECT_FALSE(screen->isRefreshArmed());
    waitForRequests();
    EXPECT_TRUE(contextsOf(15, 8).isEmpty());
}

TEST_F(MapLocationTest, MarkersFollowNewPositionsAndImpossiblePositionsAreNeverDrawn)
{
    logIn("parent", 1);
    const auto original = server.handler(15, 1);
    double shift = 0.0;
    bool impossible = false;
    // The handler reads shift and impossible by reference at the time of each request, so the test
    // changes what the service answers by setting a variable, without installing a new handler.
    server.setHandler(15, 1, [&](const QVariantMap& request) {
        QVariantMap reply = original(request);
        QVariantList rows = reply.value("position").toList();
        for (QVariant& row : rows) {
            // QVariant hands out copies, so a changed row has to be written back at every level:
            // the map into the row, and after the loop the rows into the reply. A step left out
            // would send the original position unchanged.
            QVariantMap r = row.toMap();
            // A latitude of 95 lies beyond the pole at 90, so no place on earth has it, whatever
            // the datum.
            r["lat_baidu"] =
                impossible ? QVariant(95.0) : QVariant(r["lat_baidu"].toDouble() + shift);
            row = r;
        }
        reply["position"] = rows;
        return reply;
    });
    LocationMapScreen* screen =
        openMap({{"identityType", 4}, {"imei", QStringLiteral("860000000000002")}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 1; }));
    // The id is kept across the refreshes, so the checks below also show that the marker is moved
    // in place and not taken away and added again.
    const int marker = screen->markerOf(QStringLiteral("860000000000002"));
    const double before = map()->annotation(marker)->coordinate.latitude;

    shift = 0.01;
    screen->toolbarButtonAction(2); // locate
    ASSERT_TRUE(waitUntil([&] {
        // The tolerance is a hundredth of the shift, wide enough for rounding on the way to the
        // map and far too narrow for a marker that has not moved.
        return std::fabs(map()->annotation(marker)->coordinate.latitude - before - 0.01) < 1e-4;
    }));
    EXPECT_EQ(positionMarkers().size(), 1);

    impossible = true;
    const MapRegion region = map()->region();
    screen->toolbarButtonAction(2);
    waitForRequests();
    QCoreApplication::processEvents();
    // The marker must still stand where the last valid answer put it. The region is compared as
    // well, because fitting the view to the impossible point would move the map even if the point
    // itself were not drawn.
    EXPECT_LT(map()->annotation(marker)->coordinate.latitude, 90.0);
    EXPECT_EQ(map()->region(), region);
}

// A refresh whose answer is lost (the service silent) leaves the positions shown and the bar
// that acts on them; the next one that answers moves the markers as before. A terminal chooser
// whose list is lost goes, and leaves the map free.
TEST_F(MapLocationTest, ALostRefreshAnswerKeepsTheToolbar)
{
    logIn("parent", 1);
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
    ASSERT_TRUE(waitUntil([screen] { return screen->toolbarView()->isVisible(); }));
    const auto original = server.handler(15, 8);
    server.setHandler(15, 8, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    shortReplyWait(true);
    // The refresh is started by hand instead of waiting for its timer. It has given up when the
    // client has no operation in use any more, and only then is the usual reply wait restored;
    // restored sooner, the request might be given the long wait.
    screen->refreshNowForTesting();
    ASSERT_TRUE(waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }, 10000))
        << "the refresh gave up";
    shortReplyWait(false);
    server.setHandler(15, 8, original);
    AlertPresenter::shareInstance().removeAllObject();
    EXPECT_TRUE(screen->toolbarView()->isVisible());
    EXPECT_EQ(positionMarkers().size(), 2);
    screen->refreshNowForTesting();
    waitForRequests();
    EXPECT_TRUE(screen->toolbarView()->isVisible());

    const auto terminals = server.handler(7, 45);
    server.setHandler(7, 45, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    shortReplyWait(true);
    screen->rightBtnItem()->click(); // 终端切换
    ASSERT_TRUE(waitUntil([] { return Client::shareInstance().usedOperations().isEmpty(); }, 10000))
        << "the list gave up";
    shortReplyWait(false);
    server.setHandler(7, 45, terminals);
    AlertPresenter::shareInstance().removeAllObject();
    // Accepts either outcome, the view destroyed or merely hidden, since both leave the map free
    // to be touched.
    EXPECT_TRUE(waitUntil([screen] {
        return !screen->terminalsView() || !screen->terminalsView()->isVisible();
    })) << "the chooser went";
}

// The parent's positions are asked terminal by terminal, so one that fails could stop the chain.
// The count of two shows that the second was asked and that the failed one was not asked again.
TEST_F(MapLocationTest, TheParentsDetailLoadGoesOnPastARefusedTerminal)
{
    logIn("parent", 1);
    const auto original = server.handler(15, 1);
    int asked = 0;
    server.setHandler(15, 1, [&](const QVariantMap& request) {
        // The first terminal's request fails; the second is still asked and drawn.
        return ++asked == 1 ? sandbox::SandboxServer::noReply() : original(request);
    });
    openMap({{"identityType", 1}});
    // The long wait is needed because the first request must run through its whole reply wait
    // before the second one is sent.
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 1; }, 20000));
    EXPECT_EQ(asked, 2);
}

TEST_F(MapLocationTest, ARowWithoutImeiIsSkippedAndAListenWithoutNumberDialsNothing)
{
    logIn("parent", 1);
    const auto defaults = server.handler(15, 8);
    server.setHandler(15, 8, [&](const QVariantMap& request) {
        QVariantMap reply = defaults(request);
        QVariantList rows = reply.value("mapGetChildIMEIByUidResult").toList();
        QVariantMap first = rows.value(0).toMap();
        // The key is removed rather than set to an empty text, so the screen meets a row that
        // lacks the field altogether. With two terminals in the list this leaves one to ask about.
        first.remove("imei");
        rows[0] = first;
        reply["mapGetChildIMEIByUidResult"] = rows;
        return reply;
    });
    const auto current = server.handler(15, 1);
    server.setHandler(15, 1, [&](const QVariantMap& request) {
        QVariantMap reply = current(request);
        QVariantList rows = reply.value("position").toList();
        for (QVariant& row : rows) {
            QVariantMap r = row.toMap();
            r["tel"] = QString();
            row = r;
        }
        reply["position"] = rows;
        return reply;
    });
    server.setHandler(7, 51, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 1; }));
    waitForRequests();
    const auto asked = contextsOf(15, 1);
    ASSERT_EQ(asked.size(), 1) << "no request for the row without a terminal";
    EXPECT_FALSE(asked.first().value("imei").toString().isEmpty());

    screen->panelViewButtonActionWithType(MapPanelView::Listen);
    EXPECT_TRUE(alertShows(QStringLiteral("监护功能启用成功！")));
    // A call would follow the success notice, so the empty record is checked only after the notice
    // has gone and the events it caused have run; checked sooner, it would be empty in any case.
    ASSERT_TRUE(waitUntil([] { return !alertShowsNow(QStringLiteral("监护功能启用成功！")); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialled.isEmpty());
    // The recorder refers to the local list, so it must be cleared before this test returns.
    PhoneDialer::setRecorderForTesting({});
}

// Listening switched on for one terminal, pressed again meanwhile for it and for another one:
// the same press sends nothing more, the other goes once the first has ended, and each call
// dials the number of the terminal it was pressed for.
TEST_F(MapLocationTest, AListenPressedForAnotherTerminalMeanwhileGoesAfterTheFirst)
{
    logIn("parent", 1);
    server.setHandler(7, 51, [](const QVariantMap&) { return QVariantMap{{"res", 0}}; });
    // One number each, dialled at once.
    editRows(15, 1, "position", [](QVariantList& rows) {
        for (QVariant& row : rows) {
            QVariantMap r = row.toMap();
            // Takes the part before the first comma: "111,222" becomes "111", and a number without
            // a comma stays as it is.
            r["tel"] = r.value("tel").toString().section(QLatin1Char(','), 0, 0);
            row = r;
        }
    });
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    LocationMapScreen* screen = openMap({{"identityType", 1}});
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 2; }));
    waitForRequests();
    const ChildrenModelPtr first = screen->curChildModel();
    ASSERT_TRUE(first);
    ChildrenModelPtr second;
    // Any terminal other than the current one will do. The assertions below make sure that one was
    // found and that the two numbers differ; with equal numbers the order of the calls could not
    // be told.
    for (const ChildrenModelPtr& row : screen->datas()) {
        if (row->terminalModel.IMEIText != first->terminalModel.IMEIText) {
            second = row;
        }
    }
    ASSERT_TRUE(second);
    ASSERT_NE(first->telphoneText, second->telphoneText);
    // Notices close after 10 ms, so that the calls which follow them come soon enough for the
    // waits below.
    AlertPresenter::setAutoDismissDelayForTesting(10);
    {
        testsupport::HeldReply held(server, 7, 51);
        screen->panelViewButtonActionWithType(MapPanelView::Listen);
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        // The same terminal is pressed again first, while it is still the current one, and only
        // then does the current child change. The terminal must be fixed at the press: by the time
        // the first call is dialled, the current child is already the second.
        screen->panelViewButtonActionWithType(MapPanelView::Listen);
        screen->setCurChildModel(second);
        screen->panelViewButtonActionWithType(MapPanelView::Listen);
        testsupport::processEventsFor(300);
        EXPECT_EQ(held.count(), 1) << "the other goes once the first has ended";
        held.release();
        ASSERT_TRUE(waitUntil([&] { return dialled.size() == 2; }));
    }
    waitForRequests();
    testsupport::processEventsFor(300);
    const QList<QVariantMap> sent = contextsOf(7, 51);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).value("imei").toString(), first->terminalModel.IMEIText);
    EXPECT_EQ(sent.at(1).value("imei").toString(), second->terminalModel.IMEIText);
    EXPECT_EQ(dialled, QStringList({first->telphoneText, second->telphoneText}));
    PhoneDialer::setRecorderForTesting({});
}

// The two lists are asked separately and may answer in either order. A map that kept just the
// latest answer would end with fifteen markers, so the test forces one order and expects the
// markers of both pages together.
TEST_F(MapLocationTest, TheTeachersMapShowsThePupilsWhicheverListAnswersFirst)
{
    logIn("teacher", 0);
    const auto lists = server.handler(15, 4);
    server.setHandler(15, 4, [&](const QVariantMap& request) {
        // The in-school page comes last, after the out-of-school one has been handled.
        if (request.value("context").toMap().value("io").toInt() == 0) {
            QThread::msleep(300);
        }
        return lists(request);
    });
    LocationMapScreen* screen = openMap({{"identityType", 0}});
    ASSERT_TRUE(waitUntil([screen] {
        // The button starts with a count of 0, so a different title means that the in-school
        // answer has been handled. The button is tested first because it does not exist until the
        // screen has built it.
        return screen->inSchoolBtn() &&
               screen->inSchoolBtn()->titleForState(Button::ControlState::Normal) !=
                   QStringLiteral("校内人数：0");
    }));
    // A page holds fifteen pupils, so thirty markers are one page of each list.
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 30; }));
}

TEST_F(MapLocationTest, TheTeachersListsFitTheMapWithoutTheInSchoolPageAndPageOnTheirOwn)
{
    logIn("teacher", 0);
    const auto lists = server.handler(15, 4);
    int inSchoolAsked = 0;
    server.setHandler(15, 4, [&](const QVariantMap& request) {
        const QVariantMap context = request.value("context").toMap();
        // The in-school list's first answer is lost; the out-of-school list ends at page 1.
        if (context.value("io").toInt() == 0 && ++inSchoolAsked == 1) {
            return sandbox::SandboxServer::noReply();
        }
        if (context.value("io").toInt() == 1 && context.value("index").toInt() > 1) {
            QVariantMap reply = lists(request);
            reply["mapCommandEntityResult"] = QVariantList();
            return reply;
        }
        return lists(request);
    });
    LocationMapScreen* screen = openMap({{"identityType", 0}});
    // The out-of-school page alone brings its markers, the fit and the toolbar.
    ASSERT_TRUE(waitUntil([] { return positionMarkers().size() == 15; }, 10000));
    ASSERT_TRUE(waitUntil([screen] { return screen->toolbarView()->isVisible(); }));
    const MapRegion region = map()->region();
    for (const MapPointAnnotation* marker : positionMarkers()) {
        EXPECT_LE(std::fabs(marker->coordinate.latitude - region.center.latitude),
                  region.latitudeSpan / 2);
    }
    // One footer and one header serve both lists, so what they say has to follow the list that is
    // shown. The steps below rely on this: the end reached by one list must not stay on the footer
    // when the other is chosen.
    RefreshControl* footer = screen->listKit()->tableView()->refreshFooter();
    EXPECT_EQ(footer->stateText(), QStringLiteral("上拉可加载下一页..."));
    EXPECT_EQ(screen->listKit()->tableView()->refreshHeader()->stateText(),
              QStringLiteral("下拉可加载上一页..."));

    // The in-school list loads its first page by hand; then the out-of-school list reaches
    // its end, and the in-school list still pages on.
    Button* reload = screen->findChild<Button*>("scrollTopBtn");
    screen->usersListBtnAction(screen->inSchoolBtn());
    screen->usersListBtnAction(reload);
    ASSERT_TRUE(waitUntil([screen] { return screen->listRows().size() == 15; }));
    screen->usersListBtnAction(screen->outSchoolBtn());
    footer->beginRefreshing();
    ASSERT_TRUE(
        waitUntil([footer] { return footer->state() == RefreshControl::State::NoMoreData; }));
    screen->usersListBtnAction(screen->inSchoolBtn());
    footer->beginRefreshing();
    // The last request decides. Page 2 of the in-school list shows that its paging went on from
    // its own page 1 and did not take over the other list's page or its end.
    ASSERT_TRUE(waitUntil([this] {
        const auto asked = contextsOf(15, 4);
        return asked.last().value("io").toInt() == 0 && asked.last().value("index").toInt() == 2;
    }));
    waitForRequests();

    // Reloading a page again and again shows the same pupils on the map, not more.
    for (int round = 0; round < 3; ++round) {
        screen->usersListBtnAction(reload);
        waitForRequests();
    }
    EXPECT_EQ(screen->datas().size(), 30);
}

// A failed page must release whatever was shown as busy, or the list could not be asked again. The
// footer and the round button each have their own busy sign, so each is driven into a failure of
// its own.
TEST_F(MapLocationTest, AFailedListPageStopsTheSpinners)
{
    logIn("teacher", 0);
    LocationMapScreen* screen = openMap({{"identityType", 0}});
    ASSERT_TRUE(waitUntil([screen] { return screen->listKit() && !positionMarkers().isEmpty(); }));
    screen->usersListBtnAction(screen->outSchoolBtn());
    // Set after the first load, so there is a page on screen whose survival can be checked.
    server.setHandler(15, 4, [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); });
    screen->listKit()->tableView()->refreshFooter()->beginRefreshing();
    EXPECT_TRUE(screen->listKit()->isLoading());
    ASSERT_TRUE(waitUntil([screen] { return !screen->listKit()->isLoading(); }));
    EXPECT_FALSE(screen->listRows().isEmpty()) << "the page shown stays";

    // The scroll-to-top button's spin ends with a failed first page too.
    screen->usersListBtnAction(screen->scrollTopBtn());
    EXPECT_TRUE(screen->scrollTopSpin()->isSpinning());
    ASSERT_TRUE(waitUntil([screen] { return !screen->scrollTopSpin()->isSpinning(); }));
    EXPECT_EQ(screen->scrollTopSpin()->angle(), 0);
}

TEST_F(MapLocationTest, TheScrollToTopButtonSpinsUntilTheFirstPageIsIn)
{
    logIn("teacher", 0);
    LocationMapScreen* screen = openMap({{"identityType", 0}});
    ASSERT_TRUE(waitUntil([screen] { return screen->listKit() && !positionMarkers().isEmpty(); }));
    screen->usersListBtnAction(screen->outSchoolBtn());
    Button* reload = screen->scrollTopBtn();
    // A drawn round arrow, not a word.
    EXPECT_TRUE(reload->currentTitle().isEmpty());
    EXPECT_FALSE(reload->currentImage().isNull());
    // Kept to compare the pixels at the end: the arrow must come back exactly as it was, not as
    // the result of turning an already turned picture back.
    const QImage upright = reload->currentImage().toImage();

    const auto lists = server.handler(15, 4);
    server.setHandler(15, 4, [lists](const QVariantMap& request) {
        // Holds the page for 600 ms so that the turning can be observed; an answer given at once
        // could end the spin before the angle passes 30.
        QThread::msleep(600);
        return lists(request);
    });
    // Switched on for this test alone and off again at its end, since the setting is shared by all
    // screens.
    ViewController::setAnimationsEnabled(true);
    screen->usersListBtnAction(reload);
    EXPECT_TRUE(screen->scrollTopSpin()->isSpinning());
    // It turns while the page is on its way: the arrow is drawn at another angle.
    EXPECT_TRUE(waitUntil([screen] { return screen->scrollTopSpin()->angle() > 30; }));
    EXPECT_NE(reload->currentImage().toImage(), upright);
    shoot("map-teacher-list-reloading");
    ASSERT_TRUE(waitUntil([screen] { return !screen->scrollTopSpin()->isSpinning(); }, 10000));
    EXPECT_EQ(screen->listRows().size(), 15);
    EXPECT_EQ(screen->scrollTopSpin()->angle(), 0);
    EXPECT_EQ(reload->currentImage().toImage(), upright);
    ViewController::setAnimationsEnabled(false);
}

TEST_F(MapLocationTest, ATeacherCountsListsLocatesAndSearchesPupils)
{
    logIn("teacher", 0);
    QStringList dialled;
    PhoneDialer::setRecorderForTesting([&](const QString& n) { dialled.append(n); });
    LocationMapScreen* screen = openMap({{"identityType", 0}});
    ASSERT_TRUE(waitUntil([screen] {
        return screen->inSchoolBtn() &&
               screen->inSchoolBtn()->titleForState(Button::ControlState::Normal) !=
                   QStringLiteral("校内人数：0") &&
               !positionMarkers().isEmpty();
    }));
    const QString inTitle = screen->inSchoolBtn()->titleForState(Button::ControlState::Normal);
    // Reads the figure after the full-width colon: in "校内人数：612" the colon is at index 4, so
    // mid(5) leaves "612". A total above 600 also shows that the title gives the service's count
    // and not the fifteen rows of the page.
    const int inSchool = inTitle.mid(inTitle.indexOf(QStringLiteral("：")) + 1).toInt();
    EXPECT_GT(inSchool, 600);
    EXPECT_EQ(screen->rightItemTitle(), QStringLiteral("搜索"));
    EXPECT_FALSE(screen->teacherListView()->isVisible());

    screen->usersListBtnAction(screen->inSchoolBtn());
    EXPECT_TRUE(screen->teacherListView()->isVisible());
    ASSERT_EQ(screen->listRows().size(), 15);
    shoot("map-teacher-list");
    // A function row opens under the tapped pupil and moves with the next tap.
    screen->tableViewWithIndexPath(0);
    EXPECT_FALSE(screen->listRows().at(1));
    // Rows are numbered as displayed, with the open function row counted. After the first tap the
    // list is p0, function row, p1, p2, so row 3 is p2. The old function row closes, p2 moves up
    // to row 2 and its function row opens at row 3, which is why row 1 holds a pupil again.
    screen->tableViewWithIndexPath(3);
    EXPECT_FALSE(screen->listRows().at(3));
    EXPECT_TRUE(screen->listRows().at(1));
    const ChildrenModelPtr pupil = screen->listRows().at(2);
    // Locate: the pupil becomes current without a new request and the list closes.
    screen->cellForRow(screen->listKit()->tableView(), {0, 3});
    auto* cell = static_cast<MapLocationUserCell*>(
        screen->cellForRow(screen->listKit()->tableView(), {0, 3}));
    // Button 2 is the one that locates; the same number is passed to the search screen's action
    // further down.
    cell->functionButton(2)->click();
    EXPECT_EQ(screen->curChildModel(), pupil);
    EXPECT_FALSE(screen->teacherListView()->isVisible());
    EXPECT_TRUE(map()->annotation(screen->markerOf(pupil->terminalModel.IMEIText))->choosedPoint);

    // The search finds a pupil by name and locates him on the map.
    screen->rightBtnItem()->click();
    auto* search = qobject_cast<MapPupilSearchScreen*>(nav->topViewController());
    ASSERT_TRUE(search);
    // The bar's cancel button shows while a name is edited, and goes with a search or itself.
    EXPECT_FALSE(search->cancelButton()->isVisible());
    testsupport::tap(search->searchBar());
    EXPECT_TRUE(search->cancelButton()->isVisible());
    testsupport::tap(search->cancelButton());
    EXPECT_FALSE(search->cancelButton()->isVisible());
    EXPECT_FALSE(search->searchBar()->hasFocus());
    // The newline at the end stands for the return key and starts the search.
    testsupport::tapAndType(search->searchBar(), QStringLiteral("张小\n"));
    EXPECT_FALSE(search->cancelButton()->isVisible());
    ASSERT_TRUE(waitUntil([search] { return !search->datas().isEmpty(); }));
    const ChildrenModelPtr found = search->datas().first();
    EXPECT_TRUE(found->realNameText.contains(QStringLiteral("张小")));
    EXPECT_GT(found->terminalModel.latitude, 39.0f);
    // A tap on the list ends the editing as well.
    testsupport::tap(search->searchBar());
    ASSERT_TRUE(search->cancelButton()->isVisible());
    // Clicks in a scrolling view arrive at its viewport, so the click is sent there and not to the
    // table itself.
    QWidget* list = search->findChild<TableView*>()->viewport();
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, list->height() - 10));
    EXPECT_FALSE(search->cancelButton()->isVisible());
    search->tableViewWithIndexPath(0);
    search->functionBtnActionWithType(2, found);
    // Compares the pointers: the map takes over the very model the search found, so no second copy
    // of the pupil is made along the way.
    ASSERT_TRUE(waitUntil([screen, found] { return screen->curChildModel() == found; }));
    EXPECT_TRUE(screen->markerOf(found->terminalModel.IMEIText));
    PhoneDialer::setRecorderForTesting({});
}

TEST_F(MapLocationTest, AnAttendanceLocateOpensTheTeachersMapOnThePupil)
{
    logIn("teacher", 0);
    showWindow();
    // The opener takes the IMEI as a number. It has fifteen digits and does not fit 32 bits, hence
    // the LL suffix; the screen looks its marker up by the same digits as text.
    auto* map = qobject_cast<LocationMapScreen*>(
        MapLocationEntry::openForTerminal(nav->topViewController(), 860000000000008LL));
    ASSERT_TRUE(map);
    ASSERT_TRUE(waitUntil(
        [map] {
            return map->curChildModel() &&
                   map->curChildModel()->realNameText == QStringLiteral("周杰");
        },
        10000));
    const int marker = map->markerOf(QStringLiteral("860000000000008"));
    // The marker's id is tested as a truth value, so 0 stands for a terminal without a marker.
    ASSERT_TRUE(marker);
    EXPECT_TRUE(SharedMapView::shareInstance()->annotation(marker)->choosedPoint);
    EXPECT_TRUE(map->panelView()->isVisible());
}

TEST_F(MapLocationTest, StreetPanoramaOnAStreetAndItsAbsenceElsewhere)
{
    // The picture service is the sandbox's own web port, which is known only once the server runs,
    // so the address is put together here and set before any view is made.
    qputenv("LUMAPOST_PANORAMA",
            QByteArray("http://127.0.0.1:") + QByteArray::number(server.httpPort()) + "/panorama");
    showWindow();
    const MapCoordinate onStreet = sandbox::TownMap::shared().offset(600, 0);
    // Held by a QPointer because the view deletes itself when closed or when there is no picture;
    // a plain pointer would then dangle, while this one turns null and can be tested.
    QPointer<MapPanoramaView> street = new MapPanoramaView(onStreet.longitude, onStreet.latitude,
                                                           QStringLiteral("学府路12号附近"));
    street->showInView(nav);
    ASSERT_TRUE(waitUntil([street] { return street && street->hasPicture(); }, 10000));
    EXPECT_EQ(street->geometry(), window.rect());
    shoot("map-panorama");
    const double yaw = street->yaw();
    QTest::mousePress(street, Qt::LeftButton, {}, QPoint(200, 200));
    // Built by hand so that it carries the left button as held, which makes it a drag, 80 pixels
    // to the left. The changed button of a move event is NoButton, as Qt expects.
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 200), QPointF(120, 200), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(street, &move);
    EXPECT_NE(street->yaw(), yaw) << "dragging looks round";
    street->closePanoramaView();

    // Inside a block and away from the streets, where the sandbox has no picture. The view must
    // say so and then remove itself, which the null check below waits for.
    const MapCoordinate inBlock = sandbox::TownMap::shared().offset(150, 450);
    QPointer<MapPanoramaView> none =
        new MapPanoramaView(inBlock.longitude, inBlock.latitude, QString());
    none->showInView(nav);
    EXPECT_TRUE(alertShows(QStringLiteral("此位置暂无全景数据!")));
    EXPECT_TRUE(waitUntil([none] { return !none; }));
    qunsetenv("LUMAPOST_PANORAMA");
}

TEST_F(MapLocationTest, ClosingAPanoramaWhileItLoadsOnlyClosesIt)
{
    // A panorama service that takes the request and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    qputenv("LUMAPOST_PANORAMA",
            QByteArray("http://127.0.0.1:") + QByteArray::number(silent.serverPort()) + "/p");
    showWindow();
    QPointer<MapPanoramaView> view = new MapPanoramaView(116.4, 39.9, QStringLiteral("学府路"));
    view->showInView(nav);
    // The waiting connection proves that the load has begun; closing before that would not test
    // the closing of a view that is loading.
    ASSERT_TRUE(waitUntil([&silent] { return silent.hasPendingConnections(); }));
    view->closePanoramaView();
    EXPECT_TRUE(view->isHidden());
    // A deferred delete runs when control returns to the event loop. Sending those events here
    // carries it out at once, so the next line can check that the view is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view) << "closed, it is gone";
    // The given-up load would have said so at once.
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("此位置暂无全景数据!"), 0));
    qunsetenv("LUMAPOST_PANORAMA");
}

// One row is read by the different fill functions to show where they differ. "type" and
// "product_type_id" are given unequal values, 2 and 3, so the result tells which key was read: the
// position fill takes the second and the list fill takes the first.
TEST(MapModelTest, FillRulesOfTheThreeReplies)
{
    const QVariantMap watchRow{{"imei", "1"},
                               {"name", "手表"},
                               {"type", 2},
                               {"product_type_id", 3},
                               {"addr", QVariant::fromValue(nullptr)},
                               {"tel", 13900001111LL},
                               {"grade_type_id", 4},
                               {"lat_baidu", "39.5"}};
    const ChildrenModelPtr position = ChildrenModel::fromPositionRow(watchRow);
    EXPECT_EQ(position->terminalModel.terminalType, 3);
    EXPECT_EQ(position->realNameText, QStringLiteral("手表"))
        << "falls back to the terminal's name";
    EXPECT_EQ(position->telphoneText, QStringLiteral("13900001111"));
    EXPECT_EQ(position->gradeTypeText(), QStringLiteral("职"));
    // The service sends null for the address; the model must hold an empty text and not a null
    // one, so the check is on isNull and not on isEmpty.
    EXPECT_FALSE(position->terminalModel.addressText.isNull());
    EXPECT_FLOAT_EQ(position->terminalModel.latitude, 39.5f);
    EXPECT_TRUE(position->isGPSTypeData()) << "no position type reads as a satellite fix";

    const ChildrenModelPtr listed = ChildrenModel::fromListRow(watchRow);
    EXPECT_EQ(listed->terminalModel.terminalType, 2);
    // The same row has a terminal name but no real name. The list fill leaves the name empty,
    // where the position fill above uses the terminal's.
    EXPECT_TRUE(listed->realNameText.isEmpty());

    EXPECT_FALSE(ChildrenModel().isGPSTypeData());
    QVariantMap baseStation = watchRow;
    baseStation["position_type"] = QStringLiteral("基站定位");
    // An unlisted grade type is shown as its plain number, so 9 gives "9" where 4 gave a word.
    baseStation["grade_type_id"] = 9;
    EXPECT_FALSE(ChildrenModel::fromPositionRow(baseStation)->isGPSTypeData());
    EXPECT_EQ(ChildrenModel::fromPositionRow(baseStation)->gradeTypeText(), QStringLiteral("9"));

    TerminalRowModel unbound;
    unbound.bind_child_uid = 0;
    EXPECT_FALSE(ChildrenModel::fromTerminalRow(unbound));

    // A search record takes "*_baidu" when "changed", else converts the satellite's WGS-84.
    const QVariantMap plain{{"lat", 39.9}, {"lng", 116.4}, {"flag", 0}, {"lat_baidu", 1.0}};
    const ChildrenModelPtr converted = ChildrenModel::fromSearchRow(plain);
    EXPECT_GT(converted->terminalModel.latitude, 39.9f);
    EXPECT_EQ(converted->studyTypeText, QStringLiteral("走读"));
    QVariantMap changed = plain;
    changed["changed"] = true;
    EXPECT_FLOAT_EQ(ChildrenModel::fromSearchRow(changed)->terminalModel.latitude, 1.0f);
}

// A list reply read on the worker gives the children the generic parse gives, rows of other
// kinds passed over; a text it cannot take is left to the generic parse.
TEST(MapModelTest, AListReadOnTheWorkerMatchesTheGenericParse)
{
    // Gathers the awkward shapes in one reply: a longitude given as text, a null address, a bare 7
    // among the rows, an IMEI as a number, and a key given twice. The 7 is passed over, leaving
    // two children, and the last of the two names counts, so the second is called "新".
    const QByteArray text =
        R"({"count":3,"mapCommandEntityResult":[{"imei":"861","real_name":"学生",)"
        R"("lat_baidu":39.9,"lng_baidu":"116.4","io":1,"type":2,"grade_type_id":1,)"
        R"("class_name":"一年级(1)班","tel":13900001111,"addr":null},7,)"
        R"({"imei":862,"type":0,"real_name":"旧","real_name":"新"}]})";
    const std::optional<QVariant> own = SchoolListReader::readContext(text);
    ASSERT_TRUE(own);
    const SchoolListReader::Rows quick = SchoolListReader::fromContext(*own);
    // The reference result: the same text through Qt's own parser and then the same fill, so a
    // difference can come only from the quick reading.
    const SchoolListReader::Rows generic =
        SchoolListReader::fromContext(QJsonDocument::fromJson(text).toVariant());
    EXPECT_EQ(quick.rest, generic.rest);
    ASSERT_EQ(quick.children.size(), 2);
    ASSERT_EQ(generic.children.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const ChildrenModel& a = *quick.children.at(i);
        const ChildrenModel& b = *generic.children.at(i);
        EXPECT_EQ(a.terminalModel.IMEIText, b.terminalModel.IMEIText) << i;
        EXPECT_EQ(a.realNameText, b.realNameText) << i;
        EXPECT_EQ(a.classNameText, b.classNameText) << i;
        EXPECT_EQ(a.gradeTypeText(), b.gradeTypeText()) << i;
        EXPECT_EQ(a.telphoneText, b.telphoneText) << i;
        EXPECT_EQ(a.terminalModel.addressText, b.terminalModel.addressText) << i;
        EXPECT_EQ(a.terminalModel.terminalType, b.terminalModel.terminalType) << i;
        EXPECT_EQ(a.terminalModel.outSchool, b.terminalModel.outSchool) << i;
        EXPECT_FLOAT_EQ(a.terminalModel.latitude, b.terminalModel.latitude) << i;
        EXPECT_FLOAT_EQ(a.terminalModel.longitude, b.terminalModel.longitude) << i;
    }
    EXPECT_EQ(quick.children.at(1)->realNameText, QStringLiteral("新"));
    EXPECT_EQ(quick.rest.value("count").toInt(), 3);

    // Each of these has to give no value, which sends the caller to the generic parse: one with a
    // command key at the top, one without the list, and one with a number beyond the range of a
    // double.
    EXPECT_FALSE(SchoolListReader::readContext(R"({"command":1,"mapCommandEntityResult":[]})"));
    EXPECT_FALSE(SchoolListReader::readContext(R"({"count":0})"));
    EXPECT_FALSE(SchoolListReader::readContext(R"({"mapCommandEntityResult":[{"a":1e400}]})"));
}

TEST(MapModelTest, PanelDistanceText)
{
    // The switch lies just above 1000: exactly 1000 is still metres, and 1001 / 1000 gives 1.001
    // kilometres. Three decimals are kept, so 1050 gives 1.050 and not 1.05.
    const std::pair<int, const char*> cases[] = {{0, "0米"},
                                                 {1000, "1000米"},
                                                 {1001, "1.001公里"},
                                                 {1050, "1.050公里"},
                                                 {1200, "1.200公里"}};
    for (const auto& [metres, text] : cases) {
        EXPECT_EQ(MapPanelView::distanceText(metres), QString::fromUtf8(text)) << metres;
    }
}

// Whether a colour is the panel's blue, or a blend of it with the white card, rather than a
// grey (whose red, green and blue are alike).
bool isBluish(QRgb pixel)
{
    // A grey or white pixel has blue minus red of 0. Blending a blue with white lowers the
    // difference in proportion, so a blue with a difference of 200 still has 100 at half strength,
    // and the limit of 30 catches the smoothed edges of the letters too.
    return qBlue(pixel) - qRed(pixel) > 30;
}

int bluishPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // A QRect's bottom and right belong to the rectangle, so both loops include them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += isBluish(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

TEST(MapPanelTest, OnlyTheBatteryFigureIsBlue)
{
    MapPanelView panel;
    panel.resize(359, MapPanelView::kCardHeight);
    panel.panelWithName(QStringLiteral("小明"), QStringLiteral("三"), QStringLiteral("年级"),
                        QStringLiteral("2"), QStringLiteral("861000000000001"),
                        QStringLiteral("2016-05-04T08:00:00"), true, 1200, 80,
                        QStringLiteral("GPS"), QStringLiteral("学校路1号"));
    panel.displayPanel(true);
    EXPECT_EQ(panel.batteryTitleLabel()->text(), QStringLiteral("剩余电量："));
    EXPECT_EQ(panel.batteryLabel()->text(), QStringLiteral("80%"));
    EXPECT_EQ(panel.distanceLabel()->text(), QStringLiteral("距离学校：1.200公里\t"));
    // The figure sits right after its words, on the same line.
    EXPECT_EQ(panel.batteryLabel()->x(), panel.batteryTitleLabel()->geometry().right() + 1);
    EXPECT_EQ(panel.batteryLabel()->y(), panel.batteryTitleLabel()->y());

    const QImage drawn = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    testsupport::saveGrab(&panel, QStringLiteral("map-panel-battery"));
    // A label's geometry is in logical units and the grabbed image in device pixels, so the
    // rectangle is scaled: with a ratio of 2 a label at (10, 20) is looked for at (20, 40).
    // Without this the count would be taken from the wrong part of the picture on a dense screen.
    const auto area = [&](QLabel* label) {
        const qreal dpr = drawn.devicePixelRatio();
        const QRect r = label->geometry();
        return QRect(int(r.x() * dpr), int(r.y() * dpr), int(r.width() * dpr),
                     int(r.height() * dpr));
    };
    EXPECT_EQ(bluishPixels(drawn, area(panel.batteryTitleLabel())), 0);
    EXPECT_EQ(bluishPixels(drawn, area(panel.distanceLabel())), 0);
    // More than ten pixels means that the figure itself is drawn in blue, and not that a few stray
    // pixels happened to pass the test.
    EXPECT_GT(bluishPixels(drawn, area(panel.batteryLabel())), 10);
}

TEST(MapToolbarTest, TheExpandButtonTurnsIntoACrossAndBack)
{
    MapToolbarView toolbar;
    toolbar.resize(375, 60);
    QList<Button*> items;
    for (int i = 1; i <= 5; ++i) {
        items.append(new Button);
        items.last()->setProperty("tag", i);
    }
    toolbar.setItems(items);
    Button* expand = toolbar.expandButton();
    ASSERT_TRUE(expand);
    const QImage plus = expand->backgroundImageForState(Button::ControlState::Normal).toImage();

    expand->click();
    // It turns over a moment rather than jumping, and ends turned by 45 degrees.
    EXPECT_LT(toolbar.expandButtonAngle(), MapToolbarView::kExpandedDegrees);
    ASSERT_TRUE(
        waitUntil([&] { return toolbar.expandButtonAngle() == MapToolbarView::kExpandedDegrees; }));
    // The button has a picture of its own for each state, so both must be turned; otherwise the
    // cross would change back to a plus when the state changed.
    for (auto state : {Button::ControlState::Normal, Button::ControlState::Selected}) {
        EXPECT_NE(expand->backgroundImageForState(state).toImage(), plus);
    }
    testsupport::saveGrab(&toolbar, QStringLiteral("map-toolbar-expanded"));

    expand->click();
    EXPECT_FALSE(toolbar.isExpanded());
    ASSERT_TRUE(waitUntil([&] { return toolbar.expandButtonAngle() == 0; }));
    // Compared pixel by pixel, so the upright picture must be restored as it was and not turned
    // back with losses.
    EXPECT_EQ(expand->backgroundImageForState(Button::ControlState::Normal).toImage(), plus);
}

// Guards the layout against being worked out once, when the buttons are set. Placed for 640 the
// middle button would be centred at 320; at 375 its centre must be at 187, which is the integer
// result of 375 / 2, give or take one for rounding.
TEST(MapToolbarTest, ButtonsArePlacedAgainForTheWidthTheBarGets)
{
    // A screen builds its bar before it has its size (a widget starts 640 wide).
    MapToolbarView toolbar;
    toolbar.resize(640, 60);
    QList<Button*> items;
    for (int i = 1; i <= 5; ++i) {
        items.append(new Button);
        items.last()->setProperty("tag", i);
    }
    toolbar.setItems(items);
    toolbar.show();
    toolbar.resize(375, 60);
    for (Button* button : toolbar.items()) {
        EXPECT_LE(button->geometry().right(), 375) << button->property("tag").toInt();
    }
    EXPECT_NEAR(toolbar.expandButton()->geometry().center().x(), 375 / 2, 1);
}

// Eight buttons are more than the closed bar shows, so this also covers opening it to its full
// height. The second round must remove the first round's buttons before the count is taken.
TEST(MapToolbarTest, SettingItemsTwiceReplacesTheButtons)
{
    MapToolbarView toolbar;
    toolbar.resize(375, 60);
    for (int round = 0; round < 2; ++round) {
        QList<Button*> items;
        for (int i = 1; i <= 8; ++i) {
            items.append(new Button);
            items.last()->setProperty("tag", i);
        }
        toolbar.setItems(items);
    }
    // Eight items and the expand button make nine. Buttons left over from the first round would
    // raise the count, and the search keeps to direct children so that nothing nested inside a
    // button is counted.
    EXPECT_EQ(toolbar.findChildren<Button*>(Qt::FindDirectChildrenOnly).size(), 9);
    EXPECT_EQ(toolbar.toolbarMaxHeight(), 130);
    QList<int> tags;
    toolbar.buttonActionWithBlock(
        [&](bool, Button* b) { tags.append(b->property("tag").toInt()); });
    toolbar.expandButton()->click();
    EXPECT_TRUE(toolbar.isExpanded());
    EXPECT_EQ(toolbar.height(), 130);
    // The block is told of the expand button by its own tag, and exactly once; opening the bar
    // must not report any of the items as pressed.
    EXPECT_EQ(tags, QList<int>{MapToolbarView::kExpandTag});
}
} // namespace
