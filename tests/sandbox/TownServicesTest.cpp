// The sandbox town: routes run along its streets and turn at crossings, place names are the
// nearest street's, the datum round trip stays on the spot, and a terminal's footprints are
// one fix a minute along the streets with both kinds of fix.
#include "sandbox/TownServices.h"
#include "sandbox/SandboxTown.h"
#include "sandbox/SeedData.h"
#include "sandbox/handlers/FootprintHandlers.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using sandbox::SandboxTown;
using sandbox::TownPoint;
using sandbox::TownServices;

// GoogleTest builds this fixture anew for each test, so a seed or town changed in one test can't
// reach the next.
class TownServicesTest : public ::testing::Test
{
protected:
    // Writes a town point the way route paths want it, longitude first. toWgs84 gives latitude in
    // x and longitude in y, hence the swapped order here. Seven decimals keep the rounding to
    // about a centimetre, far below the tolerances used in the tests.
    QByteArray lngLat(const TownPoint& p) const
    {
        const QPointF wgs = town.toWgs84(p);
        return QByteArray::number(wgs.y(), 'f', 7) + ',' + QByteArray::number(wgs.x(), 'f', 7);
    }

    // Must stay declared before town: members are initialised in declaration order, and town is
    // built from seed.school().
    sandbox::SeedData seed;
    SandboxTown town{seed.school()};
};

TEST_F(TownServicesTest, RoutesRunAlongStreetsAndTurnAtCrossings)
{
    // From 朝阳路 (north 300) to 文化路 (north 900): the nearer way north is 民主街 (east 0).
    const auto answer = TownServices::respond(
        town, "/route/v1/walking/" + lngLat({100, 300}) + ';' + lngLat({150, 900}), {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body.value("code").toString(), QStringLiteral("Ok"));
    const QVariantMap route = answer->body.value("routes").toList().first().toMap();
    // West along the first street from east 100 to 0, north from 300 to 900, then east from 0 to
    // 150: 850 in all. The tolerance absorbs rounding along the way.
    EXPECT_NEAR(route.value("distance").toDouble(), 100 + 600 + 150, 3);
    const QVariantList steps = route.value("legs").toList().first().toMap().value("steps").toList();
    QStringList roads;
    for (const QVariant& step : steps) {
        roads.append(step.toMap().value("name").toString());
    }
    // Three streets are walked but four steps come back: the last step repeats the name of the
    // street the route ends on.
    EXPECT_EQ(roads, QStringList({"朝阳路", "民主街", "文化路", "文化路"}));
    // Step 1 is the one that enters 民主街, so its maneuver lies where that street meets 朝阳路, at (0,
    // 300). The location is a longitude and latitude pair, while fromWgs84 takes latitude first,
    // so index 1 is passed before index 0.
    const QVariantList turn =
        steps.at(1).toMap().value("maneuver").toMap().value("location").toList();
    const QPointF corner =
        town.fromWgs84(turn.at(1).toDouble(), turn.at(0).toDouble()) - TownPoint(0, 300);
    EXPECT_LT(std::hypot(corner.x(), corner.y()), 1.0) << "the turn is at the crossing";

    // An unknown way of travelling, a single point with no destination, and a longitude of 200
    // with a latitude of 95, outside the ranges of 180 and 90 degrees.
    const struct {
        QByteArray path;
        int status;
    } bad[] = {{"/route/v1/flying/" + lngLat({0, 0}) + ';' + lngLat({1, 1}), 400},
               {"/route/v1/walking/" + lngLat({0, 0}), 400},
               {"/route/v1/walking/200,95;1,1", 400}};
    for (const auto& b : bad) {
        EXPECT_EQ(TownServices::respond(town, b.path, {})->status, b.status) << b.path.data();
    }
}

TEST_F(TownServicesTest, ReverseNamesTheNearestStreetAndTheDatumsRoundTrip)
{
    const QPointF wgs = town.toWgs84({-310, 425});
    const auto answer =
        TownServices::respond(town, "/reverse",
                              "lat=" + QByteArray::number(wgs.x(), 'f', 7) +
                                  "&lon=" + QByteArray::number(wgs.y(), 'f', 7) + "&format=json");
    ASSERT_TRUE(answer);
    const QVariantMap address = answer->body.value("address").toMap();
    EXPECT_EQ(address.value("road").toString(), QStringLiteral("东风街"));
    EXPECT_EQ(address.value("house_number").toString(), QStringLiteral("72号"));
    EXPECT_EQ(address.value("state").toString(), QStringLiteral("北京市"));
    EXPECT_EQ(address.value("city_district").toString(), QStringLiteral("东城区"));
    EXPECT_FALSE(address.value("house_number").toString().isEmpty());
    // Text that isn't a number is answered with a 400, not read as latitude 0.
    EXPECT_EQ(TownServices::respond(town, "/reverse", "lat=abc&lon=1")->status, 400);

    // toService yields latitude in x and longitude in y, the order fromService takes. The way
    // there and back may shift the point by less than one town unit.
    const QPointF service = town.toService({250, -130});
    const TownPoint back = town.fromService(service.x(), service.y()) - TownPoint(250, -130);
    EXPECT_LT(std::hypot(back.x(), back.y()), 1.0);
}

TEST_F(TownServicesTest, FootprintsAreOneFixAMinuteAlongTheStreets)
{
    // The handlers take a shared seed, so this test makes its own instead of using the fixture's.
    // The fixture's town still serves to check the positions.
    const auto seedPtr = std::make_shared<sandbox::SeedData>();
    const auto table = sandbox::footprintHandlers(seedPtr);
    ASSERT_EQ(table.size(), 1);
    // The store cuts every period to its last three days by the seed's clock: left running, a
    // minute can turn between two asks and take one fix off the second.
    const QDateTime now(QDate::currentDate(), QTime(12, 0, 30));
    seedPtr->clock()->pin(now);
    // Asks for the fixes from the given number of days ago up to the pinned time. Type 0 returns
    // both kinds of fix, type 1 leaves out the base station ones.
    auto ask = [&](int days, int type) {
        const QVariantMap context{
            {"imei", "860000000000001"},
            {"time_begin", now.addDays(-days).toString("yyyy-MM-dd HH:mm:ss")},
            {"time_end", now.toString("yyyy-MM-dd HH:mm:ss")},
            {"position_type", type}};
        return table.first()
            .handler({{"context", context}})
            .value("mTPositionRepotLogRouteEntityResult")
            .toList();
    };
    const QVariantList all = ask(3, 0);
    // Three days of 1440 minutes make 4320 fixes; the margin of 2 allows for the fixes at either
    // end of the period.
    EXPECT_NEAR(all.size(), 3 * 24 * 60, 2);
    int base = 0;
    int moving = 0;
    for (const QVariant& v : all) {
        const QVariantMap row = v.toMap();
        const bool isBase = row.value("position_type").toString().contains("基站");
        base += isBase ? 1 : 0;
        moving += row.value("spd").toDouble() > 0 ? 1 : 0;
        // Base station fixes are only counted, not held to a street.
        if (!isBase) {
            const TownPoint p = town.fromService(row.value("lat_baidu").toDouble(),
                                                 row.value("lng_baidu").toDouble());
            // addressAt gives the nearest point on a street, so the difference is how far the fix
            // lies from it.
            const QPointF onStreet = town.addressAt(p).point - p;
            ASSERT_LT(std::hypot(onStreet.x(), onStreet.y()), 2.0)
                << "a satellite fix is on a street";
        }
    }
    EXPECT_GT(base, 0);
    EXPECT_GT(moving, 30);
    EXPECT_GT(all.size() - moving, 1000) << "stops at home and at school";
    const QVariantList satellite = ask(3, 1);
    EXPECT_EQ(satellite.size(), all.size() - base);
    // With -1 the beginning is a day after now while the end stays at now, so the period also
    // begins after it ends.
    EXPECT_TRUE(ask(-1, 0).isEmpty()) << "a period in the future has no fixes";
}

} // namespace
