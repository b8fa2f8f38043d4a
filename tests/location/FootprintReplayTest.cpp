// The footprint replay stepped tick by tick: straight and dashed segments, route planning and
// its time-out, planned routes taken or rejected, pause and resume, the end of a replay, and the
// helpers its steps are made of.
#include "location/footprints/FootprintReplay.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One call of the draw callback, kept raw. The tests count the records by kind, so the order of
// the fields must match the callback's parameters.
struct Drawn {
    int footprint;
    int kind;
    float a, b, c, d;
};

// One request for a route. The four floats between kind and distance are dropped by the callback,
// as no test reads them.
struct Plan {
    int kind;
    float referDistance;
};

// 200 m north of the first point is about 0.0018 degrees of latitude.
constexpr float kLat = 39.9F;
// Every footprint made here lies on this longitude, so segments run due north or south and their
// length comes from latitude alone.
constexpr float kLng = 116.4F;

// Places a footprint dLatMetres north of the base point. A degree of latitude is taken as 111195
// m, so 200 m adds about 0.0018 degrees. The date is fixed, so a smaller clock time is an earlier
// report, not one of the next day.
ReplayFootprint footprint(float dLatMetres, const QString& time, float speed = 3,
                          const QString& type = QStringLiteral("卫星定位"))
{
    return {kLat + dLatMetres / 111195.0F, kLng, type, QStringLiteral("2026-12-12 ") + time, speed};
}

// Runs the engine without real time: clockMs stands in for its clock, tick() for its timer, and
// the three callbacks append to vectors that the tests read afterwards.
class FootprintReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Time moves only when a test changes clockMs, so a slow machine can't make a route wait
        // run out.
        engine.setClockForTesting([this] { return clockMs; });
        engine.footPrintDrawActionWithBlock(
            [this](int f, int kind, float a, float b, float c, float d) {
                drawn.push_back({f, kind, a, b, c, d});
            });
        engine.footPrintControlTypeWithBlock([this](int c) { commands.push_back(c); });
        engine.footPrintPathPlanWihBlock([this](int kind, float, float, float, float, float refer) {
            plans.push_back({kind, refer});
        });
    }
    // The presenter is shared by the whole process. An end alert left in it would be found by the
    // next test's endAlertShown().
    void TearDown() override { AlertPresenter::shareInstance().removeAllObject(); }

    // Runs ticks by hand until the chain ends or max ticks have run.
    int tick(int max)
    {
        // A negative scheduledDelay() means that no further tick is planned. The delay itself is
        // not waited for, so a whole replay runs at once.
        int n = 0;
        for (; n < max && engine.scheduledDelay() >= 0; ++n) {
            engine.doTimer();
        }
        return n;
    }
    int count(int kind) const
    {
        return int(std::count_if(drawn.begin(), drawn.end(),
                                 [kind](const Drawn& d) { return d.kind == kind; }));
    }
    // Alerts come up on the next turn of the event loop: a short look tells that none came.
    static bool endAlertShown(int timeoutMs = 5000)
    {
        // Matches the alert by its text, so other alerts don't count. A test that expects none
        // waits out the full timeoutMs, which is why it passes a short one.
        return testsupport::waitUntil(
            [] {
                for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                    if (item->text() == QStringLiteral("足迹回放结束！")) {
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }

    FootprintReplay engine;
    qint64 clockMs = 0;
    std::vector<Drawn> drawn;
    std::vector<int> commands;
    std::vector<Plan> plans;
};

TEST(FootprintHelpersTest, StraightPathsKeepBothEndsAndNeverDivideByZero)
{
    const ReplayPoint p{10, 20};
    const ReplayPoint q{10.3F, 20.6F};
    const auto thirty = FootprintReplay::productRouteWithCoordinate({p, q}, 30);
    // Thirty parts need 31 points, both ends included, so index 15 is the middle: longitude 20 +
    // 0.6 / 2 = 20.3.
    ASSERT_EQ(thirty.size(), 31);
    EXPECT_EQ(thirty.first(), p);
    EXPECT_NEAR(thirty.last().latitude, q.latitude, 1e-5);
    EXPECT_NEAR(thirty.at(15).longitude, 20.3F, 1e-5);
    EXPECT_EQ(FootprintReplay::productRouteWithCoordinate({p}, 30), QList<ReplayPoint>{p});
    EXPECT_TRUE(FootprintReplay::productRouteWithCoordinate({}, 30).isEmpty());
    // Zero parts would divide by zero if taken as given. The two ends are expected instead, with
    // finite coordinates.
    const auto zeroParts = FootprintReplay::productRouteWithCoordinate({p, q}, 0);
    ASSERT_EQ(zeroParts.size(), 2);
    EXPECT_TRUE(std::isfinite(zeroParts.last().latitude));
}

TEST(FootprintHelpersTest, BearingsRunClockwiseFromNorth)
{
    // The angle is taken from plain differences in degrees: one degree north and one east gives
    // exactly 45. A great-circle bearing at latitude 30 would be nearer 41 and fail the tolerance
    // of 1e-6.
    const ReplayPoint o{30, 120};
    const std::pair<ReplayPoint, double> cases[] = {
        {{31, 120}, 0},   {{31, 121}, 45},  {{30, 121}, 90},  {{29, 121}, 135},
        {{29, 120}, 180}, {{29, 119}, 225}, {{30, 119}, 270}, {{31, 119}, 315},
    };
    for (const auto& [to, degrees] : cases) {
        EXPECT_NEAR(FootprintReplay::getAngle(o, to), degrees, 1e-6)
            << to.latitude << "," << to.longitude;
    }
}

TEST(FootprintHelpersTest, DistancesMinutesAndSpeeds)
{
    const ReplayPoint a{39.9F, 116.4F};
    EXPECT_EQ(FootprintReplay::pointsDistance(a, a), 0.0F) << "the same place is 0 m, not NaN";
    EXPECT_NEAR(FootprintReplay::pointsDistance(a, {39.9F + 0.0018F, 116.4F}), 200, 2);
    // Minutes since midnight: 8 * 60 + 30 = 510, with the 59 seconds ignored. Text that is no time
    // gives 0.
    EXPECT_EQ(FootprintReplay::minitesFromNum("2026-12-12 08:30:59"), 510);
    EXPECT_EQ(FootprintReplay::minitesFromNum("not a time"), 0);
    EXPECT_EQ(FootprintReplay::averageSpeedWithDistance(100, 0), 0.0F);
    // Metres and minutes go in, km/h comes out: 200 m in 2 minutes is 100 m a minute, or 6 km/h.
    // Zero minutes gives 0 in the check above instead of a division by zero.
    EXPECT_FLOAT_EQ(FootprintReplay::averageSpeedWithDistance(200, 2), 6.0F);
}

TEST_F(FootprintReplayTest, NoFootprintsStopsQuietly)
{
    engine.startDraw();
    tick(10);
    EXPECT_EQ(engine.scheduledDelay(), -1) << "the chain ends";
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(engine.playingCommand(), FootprintReplay::Stop);
    // Nothing was replayed, so the end of the chain must not be announced as the end of a replay.
    EXPECT_FALSE(endAlertShown(500));
}

TEST_F(FootprintReplayTest, OneFootprintIsMarkedThenTheReplayEnds)
{
    engine.setFootPrints({footprint(0, "08:00:00")});
    engine.startDraw();
    tick(10);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, FootprintReplay::FootprintReached);
    EXPECT_EQ(drawn[0].a, 0.0F);
    EXPECT_TRUE(endAlertShown());
    // The last command reported is Stop, so a listener learns of the end without asking the
    // engine.
    EXPECT_EQ(commands.back(), FootprintReplay::Stop);
    EXPECT_EQ(engine.scheduledDelay(), -1);
}

TEST_F(FootprintReplayTest, AnUnansweredWalkingPlanFallsBackToTheStraightPathAfterItsTimeOut)
{
    // 200 m in 10 minutes is 1.2 km/h and the reported speeds are 3 and 4, all slow enough for a
    // walking route.
    engine.setFootPrints({footprint(0, "08:00:00", 3), footprint(200, "08:10:00", 4)});
    engine.startDraw();
    tick(3); // status, first marker, new segment
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].kind, FootprintReplay::Walking);
    EXPECT_NEAR(plans[0].referDistance, 200, 2);
    EXPECT_EQ(engine.mapRouteStatus(), 1);
    // The clock stands still during these ticks, so however many run, the wait can't time out.
    tick(5);
    EXPECT_EQ(count(FootprintReplay::WalkerMoved), 0) << "waits for the route";
    // Just over a second passes the engine's default time-out, and the next ticks walk the
    // straight path of 30 parts: 30 moves and 30 solid pieces.
    clockMs += 1001;
    tick(200);
    EXPECT_EQ(count(FootprintReplay::WalkerMoved), 30);
    EXPECT_EQ(count(FootprintReplay::SolidPiece), 30);
    EXPECT_EQ(count(FootprintReplay::DashedPiece), 0);
    EXPECT_EQ(count(FootprintReplay::FootprintReached), 1) << "the walker marks the last";
    EXPECT_TRUE(endAlertShown());
}

TEST_F(FootprintReplayTest, SegmentsChooseDrivingDashedOrWalking)
{
    struct Case {
        const char* name;
        ReplayFootprint second;
        int plan; // 0: none, dashed
    };
    const QString base = QStringLiteral("基站定位");
    // Each row reaches its choice by its own route. The fast terminal averages only 1.2 km/h, so
    // its reported speed of 20 decides; 2 km in 2 minutes averages 60 km/h although the terminal
    // reports 3. Past midnight has the same date as the start, so its minutes run backwards: 10 -
    // 480 = -470.
    const Case cases[] = {
        {"fast terminal", footprint(200, "08:10:00", 20), FootprintReplay::Driving},
        {"2 minutes: 6 km/h", footprint(200, "08:02:00"), FootprintReplay::Walking},
        {"2 km in 2 minutes", footprint(2000, "08:02:00"), FootprintReplay::Driving},
        {"base station", footprint(200, "08:10:00", 3, base), 0},
        {"31 minutes", footprint(3000, "08:31:00"), 0},
        {"6 km", footprint(6000, "08:10:00"), 0},
        {"past midnight", footprint(200, "00:10:00"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine and the vector are reused, so a plan left from the case before would be
        // counted in this one.
        plans.clear();
        engine.setFootPrints({footprint(0, "08:00:00"), c.second});
        engine.startDraw();
        tick(3);
        if (c.plan == 0) {
            EXPECT_TRUE(plans.empty());
            EXPECT_TRUE(engine.useDottedLine());
        } else {
            ASSERT_EQ(plans.size(), 1u);
            EXPECT_EQ(plans[0].kind, c.plan);
        }
        engine.stopDraw();
    }
}

TEST_F(FootprintReplayTest, DashedSegmentsDrawEveryOtherPieceAndSkipZeroLengthPieces)
{
    const QString base = QStringLiteral("基站定位");
    // The last two footprints share one place, so the second segment has 30 pieces of no length.
    // They add 30 walker moves, 60 in all, but no dashes: the 15 drawn come from the first
    // segment.
    engine.setFootPrints({footprint(0, "08:00:00", 3, base), footprint(200, "08:10:00", 3, base),
                          footprint(200, "08:11:00", 3, base)});
    engine.startDraw();
    tick(300);
    EXPECT_EQ(count(FootprintReplay::DashedPiece), 15) << "odd positions of one segment";
    EXPECT_EQ(count(FootprintReplay::SolidPiece), 0);
    EXPECT_EQ(count(FootprintReplay::WalkerMoved), 60) << "the walker still steps in place";
}

TEST_F(FootprintReplayTest, PauseHoldsTheWalkerAndResumeMovesOnFromThere)
{
    // The base-station fix makes the segment dashed. No route is asked for, so ten ticks are
    // enough to bring the walker into the segment.
    engine.setFootPrints(
        {footprint(0, "08:00:00", 3, QStringLiteral("基站")), footprint(200, "08:10:00")});
    engine.startDraw();
    tick(10);
    const int before = count(FootprintReplay::WalkerMoved);
    const int pos = engine.curPlayPos();
    engine.pauseDraw();
    tick(20);
    EXPECT_EQ(count(FootprintReplay::WalkerMoved), before);
    EXPECT_EQ(engine.playingStatus(), 2);
    EXPECT_GE(engine.scheduledDelay(), 0) << "ticks go on while paused";
    engine.resumeDraw();
    // The first of the two ticks only changes the status, so the walker makes one move, not two.
    tick(2); // one tick switches the status back
    EXPECT_EQ(count(FootprintReplay::WalkerMoved), before + 1);
    EXPECT_EQ(engine.curPlayPos(), pos + 1);
}

TEST_F(FootprintReplayTest, ResumeGivesUpAnOutstandingRouteAndRestartBeginsAgain)
{
    engine.setFootPrints({footprint(0, "08:00:00"), footprint(200, "08:10:00")});
    engine.startDraw();
    tick(3);
    ASSERT_EQ(engine.mapRouteStatus(), 1);
    engine.pauseDraw();
    tick(1);
    engine.resumeDraw();
    // The clock has not moved, so it is the resume, not the time-out, that ends the wait. The
    // ticks that follow walk the straight path.
    EXPECT_EQ(engine.mapRouteStatus(), 0);
    tick(4);
    EXPECT_GT(count(FootprintReplay::WalkerMoved), 0);

    commands.clear();
    engine.stopDraw();
    engine.startDraw();
    // Stopping and starting together report exactly these commands in this order. The counter back
    // at 0 shows that the replay begins at its first footprint.
    EXPECT_EQ(commands, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(engine.replayCounter(), 0);
}

TEST_F(FootprintReplayTest, PlannedRoutesAreCutInLegsOrWalkedByTheirSteps)
{
    engine.setFootPrints({footprint(0, "08:00:00"), footprint(1000, "08:10:00")});
    engine.startDraw();
    tick(3);
    // The number of the search whose answer is awaited. It is 0 when none is, so an answer has to
    // carry the current number to be taken.
    const int route = engine.awaitedRoute();
    ASSERT_NE(route, 0);
    const QList<ReplayPoint> straight = engine.subdivisionPoints();
    // Latitude repeats after twelve steps, which keeps even a very long list near the segment. The
    // extra 0.001 of longitude holds the steps off the straight path, so the two can't be mistaken
    // for each other.
    auto steps = [](int n, float dLat = 0, float dLng = 0) {
        QList<ReplayPoint> points;
        for (int i = 0; i < n; ++i) {
            points.append({kLat + dLat + 0.001F * float(i % 12), kLng + dLng + 0.001F});
        }
        return points;
    };
    struct Refused {
        const char* why;
        int route;
        double metres;
        QList<ReplayPoint> steps;
    };
    // The segment is 1000 m, so 2400 m is over twice its length and 1900 m is not. A shift of 9
    // degrees of latitude is about 1000 km; the shift west puts the first step about 2.5 km from
    // the footprint.
    const Refused refused[] = {
        {"more than twice as long", route, 2400, steps(4)},
        {"without steps", route, 900, {}},
        {"the answer of another search", route + 1, 1900, steps(4)},
        {"a thousand kilometres away", route, 10, steps(4, 9.0F)},
        {"starting away from the first footprint", route, 1900, steps(4, 0, -0.03F)},
        {"more steps than a replay walks", route, 1900, steps(FootprintReplay::kMaxRouteSteps + 1)},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(engine.applyPlannedRoute(r.route, r.metres, r.steps, 1000)) << r.why;
        // A refusal leaves the straight path in place and the search still awaited, which is why
        // the same number is accepted after the loop.
        EXPECT_EQ(engine.subdivisionPoints(), straight) << r.why;
    }

    const QList<ReplayPoint> four = steps(4);
    ASSERT_TRUE(engine.applyPlannedRoute(route, 1900, four, 1000));
    // Four steps between the two footprints make five legs, each cut in three: 5 * 3 + 1 = 16
    // points. Index 3 is the end of the first leg, so it is the first step.
    ASSERT_EQ(engine.subdivisionPoints().size(), 16);
    EXPECT_EQ(engine.subdivisionPoints().first(), straight.first());
    EXPECT_EQ(engine.subdivisionPoints().last(), straight.last());
    EXPECT_EQ(engine.subdivisionPoints().at(3), four.at(0));
    EXPECT_EQ(engine.mapRouteStatus(), 0);
    EXPECT_EQ(engine.curPlayPos(), 0);
    EXPECT_FALSE(engine.applyPlannedRoute(route, 1900, four, 1000)) << "taken once";

    // A new start asks again; the last run's answer is not this one's.
    engine.startDraw();
    tick(3);
    EXPECT_FALSE(engine.applyPlannedRoute(route, 1000, steps(12), 1000));
    // Twelve steps are walked as they are: not cut into legs and without the footprints added as
    // ends.
    ASSERT_TRUE(engine.applyPlannedRoute(engine.awaitedRoute(), 1000, steps(12), 1000));
    EXPECT_EQ(engine.subdivisionPoints(), steps(12));

    // An answer after the engine gave up waiting is not taken either.
    engine.startDraw();
    tick(3);
    const int late = engine.awaitedRoute();
    clockMs += 2000;
    // The time-out is noticed by a tick, not by the clock alone, so one has to run before the
    // awaited number falls back to 0.
    tick(1);
    EXPECT_EQ(engine.awaitedRoute(), 0);
    EXPECT_FALSE(engine.applyPlannedRoute(late, 1000, steps(4), 1000));
}

} // namespace
