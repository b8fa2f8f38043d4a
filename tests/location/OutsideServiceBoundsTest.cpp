// What the map reads from outside services, against a stand-in on loopback: answers past their
// bound are cut off and give nothing, place names far from the asked point or too long are not
// taken as they are, routes that do not join their two places are none, panoramas and tiles
// larger than their kind are refused from their header.
#include "../terminal/TerminalTestSupport.h"
#include "OutsideServices.h"
#include "geo/CoordinateConverter.h"
#include "location/map/LeafletMapRenderer.h"
#include "location/screen/MapPanoramaView.h"
#include "location/search/MapReverseGeocoder.h"
#include "location/search/MapRouteSearch.h"
#include "location/search/MapWebService.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using testsupport::waitUntil;

namespace
{
// Far more than the bound of any answer, far less than the gigabyte the client would read
// without one (what the loopback's buffers take before the close is seen lies in between).
constexpr qint64 kReadAtMost = 64 * 1024 * 1024;

// The image has a single colour, so it packs into few bytes even when it is very wide. A refusal
// then comes from the dimensions and not from the amount of data.
QByteArray picture(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The reverse answer for the asked point moved by (dLat, dLon) degrees, with this road.
OutsideServices::Answer placeName(const QByteArray& path, double dLat, double dLon,
                                  const QString& road)
{
    // Echoes the coordinates the client itself sent: for "/x?lat=39.9&lon=116.4" and dLat 9.0 the
    // answer lies at latitude 48.9. A missing parameter would read as 0.
    const QUrlQuery query(QString::fromUtf8(path.mid(path.indexOf('?') + 1)));
    const double lat = query.queryItemValue(QStringLiteral("lat")).toDouble() + dLat;
    const double lon = query.queryItemValue(QStringLiteral("lon")).toDouble() + dLon;
    // The coordinates go out as JSON strings. Seven decimals of a degree are about a centimetre,
    // so rounding does not matter to the distance check.
    const QByteArray body = QJsonDocument(QJsonObject{
                                              {"lat", QString::number(lat, 'f', 7)},
                                              {"lon", QString::number(lon, 'f', 7)},
                                              {"address", QJsonObject{{"road", road}}},
                                          })
                                .toJson();
    return OutsideServices::whole("application/json", body);
}

class OutsideServiceBoundsTest : public TerminalFixture
{
};

TEST_F(OutsideServiceBoundsTest, PlaceNamesAreTakenOnlyNearTheAskedPointAndWithinBounds)
{
    const QString longRoad(300, QChar(0x957F)); // 长
    struct Case {
        const char* what;
        OutsideServices::Rule rule;
        int error;
        QString road;
    };
    // One degree of latitude is about 111 km: 0.002 degrees is some 220 m, still near, while 9.0
    // degrees is about 1000 km. The near answer also shows that an overlong name is shortened to
    // 64 characters instead of costing the whole result.
    const Case cases[] = {
        {"near, with a long road name",
         [&](const QByteArray& path) { return placeName(path, 0.002, 0.002, longRoad); },
         MapReverseGeocoder::kNoError, longRoad.left(64)},
        {"a thousand kilometres off",
         [](const QByteArray& path) { return placeName(path, 9.0, 0.0, QStringLiteral("远路")); },
         MapReverseGeocoder::kNotFound,
         {}},
        {"a body without end",
         [](const QByteArray&) { return OutsideServices::endless("application/json"); },
         MapReverseGeocoder::kNotFound,
         {}},
        {"a gigabyte announced",
         [](const QByteArray&) {
             return OutsideServices::endless("application/json", qint64(1) << 30);
         },
         MapReverseGeocoder::kNotFound,
         {}},
    };
    for (const Case& c : cases) {
        OutsideServices service(c.rule);
        qputenv("LUMAPOST_GEOCODER", service.base());
        MapReverseGeocoder geocoder;
        // Means that the callback has not run yet; the wait below depends on no answer using this
        // value.
        int error = -1;
        QString road;
        ASSERT_TRUE(geocoder.reverseGeoCode({39.9087, 116.3975},
                                            [&](int e, const MapReverseGeocoder::Result& result) {
                                                error = e;
                                                road = result.streetName;
                                            }))
            << c.what;
        // The byte count of a connection enters mostSent() only when it closes. Without waiting
        // for open() to reach 0, the check of the bound could read 0 and pass without having
        // measured anything.
        ASSERT_TRUE(waitUntil([&] { return error != -1 && service.open() == 0; }, 20000)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(road, c.road) << c.what;
        EXPECT_LT(service.mostSent(), kReadAtMost) << c.what;
    }
    qunsetenv("LUMAPOST_GEOCODER");
}

// A route answer whose steps begin at these points (in the service's datum) and which arrives
// at `arrival`, claiming `metres`.
OutsideServices::Answer routeAnswer(const QList<MapCoordinate>& steps, const MapCoordinate& arrival,
                                    double metres)
{
    // Turns a point from BD-09 into WGS-84 and writes it longitude first, the reverse of the order
    // in MapCoordinate.
    const auto stepAt = [](const MapCoordinate& at, const char* type) {
        const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(at);
        return QJsonObject{
            {"name", "学府路"},
            {"distance", 10},
            {"maneuver",
             QJsonObject{{"type", type}, {"location", QJsonArray{wgs.longitude, wgs.latitude}}}}};
    };
    QJsonArray json;
    for (const MapCoordinate& at : steps) {
        // The array is empty only for the first point, so {from, corner} with arrival `to` becomes
        // depart, turn, arrive.
        json.append(stepAt(at, json.isEmpty() ? "depart" : "turn"));
    }
    json.append(stepAt(arrival, "arrive"));
    const QJsonObject route{{"distance", metres},
                            {"legs", QJsonArray{QJsonObject{{"steps", json}}}}};
    return OutsideServices::whole(
        "application/json",
        QJsonDocument(QJsonObject{{"code", "Ok"}, {"routes", QJsonArray{route}}}).toJson());
}

TEST_F(OutsideServiceBoundsTest, RoutesAreTakenOnlyWhenTheyJoinTheTwoPlaces)
{
    const MapCoordinate from{39.9087, 116.3975};
    const MapCoordinate to{39.9120, 116.4010};
    const MapCoordinate corner{39.9087, 116.4010};
    const MapCoordinate farAway{48.9087, 116.3975}; // a thousand kilometres north
    struct Case {
        const char* what;
        OutsideServices::Answer answer;
        int steps; // -1: no route
    };
    // The arrival is not counted, so the first case has 2 steps out of 3 in the answer. Its legs
    // are about 300 m east and 370 m north, together some 670 m, which fits the 700 claimed. Each
    // other case breaks one condition: where the route begins, where it arrives, how far a step
    // strays from the claimed length, or how many steps there are. In the last one all steps lie
    // at `from`, so that their number is what stands out.
    const Case cases[] = {
        {"round the corner", routeAnswer({from, corner}, to, 700), 2},
        {"a thousand kilometres off, claiming ten metres", routeAnswer({farAway}, farAway, 10), -1},
        {"arriving elsewhere", routeAnswer({from, corner}, farAway, 700), -1},
        {"straying further than it is long", routeAnswer({from, farAway, corner}, to, 700), -1},
        {"more steps than a street route has",
         routeAnswer(QList<MapCoordinate>(MapRouteSearch::kMaxSteps + 1, from), to, 700), -1},
    };
    for (const Case& c : cases) {
        OutsideServices service([&c](const QByteArray&) { return c.answer; });
        qputenv("LUMAPOST_ROUTES", service.base());
        MapRouteSearch search;
        // Three outcomes are kept apart: empty while no answer has come, -1 when the search
        // reports no route, and otherwise the number of steps.
        std::optional<int> steps;
        ASSERT_TRUE(search.search(MapRouteSearch::Kind::Walking, from, to,
                                  [&](int, const std::optional<MapRouteSearch::Route>& route) {
                                      steps = route ? int(route->steps.size()) : -1;
                                  }))
            << c.what;
        ASSERT_TRUE(waitUntil([&] { return steps.has_value(); }, 20000)) << c.what;
        EXPECT_EQ(*steps, c.steps) << c.what;
    }
    qunsetenv("LUMAPOST_ROUTES");
}

TEST_F(OutsideServiceBoundsTest, PanoramasLargerThanAPanoramaAreRefused)
{
    showWindow();
    struct Case {
        const char* what;
        OutsideServices::Answer answer;
        bool shown;
    };
    // 9000 by 20 is 180000 pixels, fewer than the 320000 of the accepted 800 by 400, so that case
    // is about the width and not the area.
    const Case cases[] = {
        {"a panorama", OutsideServices::whole("image/jpeg", picture(800, 400, "JPEG")), true},
        {"a picture wider than a panorama", OutsideServices::whole("image/png", picture(9000, 20)),
         false},
        {"a body without end", OutsideServices::endless("image/jpeg"), false},
        {"a gigabyte announced", OutsideServices::endless("image/jpeg", qint64(1) << 30), false},
    };
    for (const Case& c : cases) {
        OutsideServices service([&c](const QByteArray&) { return c.answer; });
        qputenv("LUMAPOST_PANORAMA", service.base() + "/panorama");
        // The refused cases all expect the same alert text. One left from the round before would
        // satisfy the check even if the present view showed nothing.
        AlertPresenter::shareInstance().removeAllObject();
        QPointer<MapPanoramaView> view =
            new MapPanoramaView(116.3975, 39.9087, QStringLiteral("学府路"));
        view->showInView(&window);
        if (c.shown) {
            EXPECT_TRUE(waitUntil([&] { return view && view->hasPicture(); }, 20000)) << c.what;
        } else {
            EXPECT_TRUE(alertShows(QStringLiteral("此位置暂无全景数据!"))) << c.what;
        }
        // The view is still alive here, so the connection has to close through the view's own
        // handling of the answer and not through its destruction below.
        EXPECT_TRUE(waitUntil([&] { return service.open() == 0; }, 20000)) << c.what;
        EXPECT_LT(service.mostSent(), kReadAtMost) << c.what;
        delete view;
    }
    qunsetenv("LUMAPOST_PANORAMA");
}

TEST_F(OutsideServiceBoundsTest, TilesLargerThanATileAreRefusedFromTheirHeader)
{
    // An empty `starts` means that the tile is refused. The widest accepted case is 512 pixels and
    // 513 is already too much, while 20000 by 1 has few pixels but a side far over the limit. The
    // function gets only the bytes, so the picture type in the expected prefix has to come from
    // them.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* starts;
    } cases[] = {
        {"a tile", picture(256, 256), "data:image/png;base64,"},
        {"a high-density tile", picture(512, 512, "JPEG"), "data:image/jpeg;base64,"},
        {"one pixel too wide", picture(513, 256), ""},
        {"twenty thousand pixels wide", picture(20000, 1), ""},
        {"garbage", QByteArray(5000, 'g'), ""},
        {"nothing", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        const QByteArray url = LeafletMapRenderer::tileDataUrl(c.bytes);
        // Every array starts with an empty prefix, so a refusal needs its own check for an empty
        // result; startsWith alone would accept any URL there.
        EXPECT_TRUE(QByteArray(c.starts).isEmpty() ? url.isEmpty() : url.startsWith(c.starts))
            << c.what;
    }
}

// Checks cappedName on its own, without a window or a server, which is why it is a plain TEST and
// not one of the fixture's.
TEST(OutsideNamesTest, NamesAreOneLineAndCutToAShowableLength)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two halves
    // The limit of 64 counts UTF-16 units, of which the face takes two. 63 letters and the face
    // make 65, and a cut at 64 would leave half a character, so the face is dropped whole and 63
    // remain. 62 letters and the face make exactly 64 and stay as they are. In the first case the
    // line break becomes a space and the outer spaces go.
    const struct {
        QString given;
        QString kept;
    } cases[] = {
        {QStringLiteral(" 学府路\n12号 "), QStringLiteral("学府路 12号")},
        {QString(100, QLatin1Char('a')), QString(64, QLatin1Char('a'))},
        {QString(63, QLatin1Char('a')) + face, QString(63, QLatin1Char('a'))},
        {QString(62, QLatin1Char('a')) + face, QString(62, QLatin1Char('a')) + face},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapWebService::cappedName(c.given), c.kept) << c.given.toStdString();
    }
}
} // namespace
