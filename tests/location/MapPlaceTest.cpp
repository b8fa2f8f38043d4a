// Named places for taps on the map: what the map layer reads from GeoJSON, and the sandbox
// town's places, which its tiles draw and the map page lets the user tap.
#include "location/map/MapPlace.h"
#include "geo/CoordinateConverter.h"
#include "sandbox/TownMap.h"

#include <gtest/gtest.h>

namespace
{
TEST(MapPlaceTest, ReadsNamedPointsAndLeavesOutEverythingElse)
{
    // Only the first and last of the eight entries may come through. Each of the six between them
    // breaks one rule: a line instead of a point, no name, latitude 95 beyond the pole,
    // coordinates as strings, a lone longitude, and an entry that is not an object.
    const QByteArray collection = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","geometry":{"type":"Point","coordinates":[116.39,39.90]},
         "properties":{"name":" 市图书馆 "}},
        {"type":"Feature","geometry":{"type":"LineString","coordinates":[[116,39],[117,40]]},
         "properties":{"name":"长江路"}},
        {"type":"Feature","geometry":{"type":"Point","coordinates":[116.40,39.91]},
         "properties":{}},
        {"type":"Feature","geometry":{"type":"Point","coordinates":[116.40,95.0]},
         "properties":{"name":"北极以北"}},
        {"type":"Feature","geometry":{"type":"Point","coordinates":["116.4","39.9"]},
         "properties":{"name":"文字坐标"}},
        {"type":"Feature","geometry":{"type":"Point","coordinates":[116.41]},
         "properties":{"name":"缺纬度"}},
        "not a feature",
        {"type":"Feature","geometry":{"type":"Point","coordinates":[116.42,39.92]},
         "properties":{"name":"人民医院"}}]})";
    const QList<MapPlace> places = MapPlace::fromGeoJson(collection);
    // Stops the test here on a wrong count, since the at() calls below need both elements to
    // exist.
    ASSERT_EQ(places.size(), 2);
    // The input name has a space on either side, so this also checks that names are trimmed.
    EXPECT_EQ(places.at(0).name, QStringLiteral("市图书馆"));
    // Longitude comes first in GeoJSON.
    EXPECT_DOUBLE_EQ(places.at(0).wgs84.latitude, 39.90);
    EXPECT_DOUBLE_EQ(places.at(0).wgs84.longitude, 116.39);
    EXPECT_EQ(places.at(1).name, QStringLiteral("人民医院"));

    struct Case {
        const char* what;
        QByteArray json;
        int count;
    };
    // A bare Feature counts as a collection of one. Input of the wrong shape must give an empty
    // list, the same result as a collection with no usable places.
    const Case cases[] = {
        {"a single feature",
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[1,2]},)"
         R"("properties":{"name":"a"}})",
         1},
        {"not JSON", "<html>404</html>", 0},
        {"empty", "", 0},
        {"an array", "[1,2,3]", 0},
        {"features that are not a list", R"({"type":"FeatureCollection","features":7})", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapPlace::fromGeoJson(c.json).size(), c.count) << c.what;
    }
}

TEST(MapPlaceTest, AnAnswerOfManyPlacesGivesTheFirstOnesWithNamesAScreenCanShow)
{
    QByteArray json = R"({"type":"FeatureCollection","features":[)";
    for (int i = 0; i < 5000; ++i) {
        // The raw string keeps \n as a backslash and an n, which is a valid JSON escape; the
        // parser turns it into a real line break. An actual newline inside a JSON string would be
        // invalid.
        const QByteArray name = i == 0   ? QByteArray(100000, 'x')
                                : i == 1 ? QByteArray(R"(两行\n名字)")
                                         : QByteArray("p");
        json += (i ? "," : "") + QByteArray(R"({"type":"Feature","geometry":{"type":"Point",)") +
                R"("coordinates":[116.4,39.9]},"properties":{"name":")" + name + R"("}})";
    }
    json += "]}";
    // The two odd names sit at indexes 0 and 1, so finding them below shows that the limit keeps
    // the front of the list.
    const QList<MapPlace> places = MapPlace::fromGeoJson(json, 2000);
    ASSERT_EQ(places.size(), 2000);
    // 100000 characters are cut to 64.
    EXPECT_EQ(places.at(0).name, QString(64, QLatin1Char('x')));
    EXPECT_EQ(places.at(1).name, QStringLiteral("两行 名字"));
    // Without the second argument, all 5000 places must come back.
    EXPECT_EQ(MapPlace::fromGeoJson(json).size(), 5000);
}

TEST(MapPlaceTest, TheTownServesItsPlacesWhereTheyLie)
{
    const MapCoordinate school{39.9087, 116.3975};
    const sandbox::TownMap town(school);
    const QList<MapPlace> served = MapPlace::fromGeoJson(town.placesGeoJson());
    const QList<sandbox::TownMap::Place> places = sandbox::TownMap::places();
    // Equal sizes let the loop pair both lists by index, so the order must match too.
    ASSERT_EQ(served.size(), places.size());
    ASSERT_GE(places.size(), 5);
    for (int i = 0; i < places.size(); ++i) {
        EXPECT_EQ(served.at(i).name, places.at(i).name);
        // Served in WGS-84; back in the service's datum it is the town's own point.
        const MapCoordinate back = CoordinateConverter::wgs84ToBd09(served.at(i).wgs84);
        // One metre leaves room for rounding in the conversion there and back, while a skipped
        // datum conversion would be off by hundreds of metres here.
        EXPECT_LT(CoordinateConverter::distanceMetres(
                      back, town.offset(places.at(i).east, places.at(i).north)),
                  1.0)
            << places.at(i).name.toStdString();
    }
}
} // namespace
