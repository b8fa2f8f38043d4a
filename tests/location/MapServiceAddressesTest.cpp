// The map's outside services against a sandbox named only by its web side: tiles, place
// names, routes, places and panoramas all answer from the town, a service named on its own
// keeps its address, and without a web side the outside defaults hold.
#include "location/MapServiceAddresses.h"
#include "../terminal/TerminalTestSupport.h"
#include "location/map/LeafletMapRenderer.h"
#include "location/map/MapPlace.h"
#include "location/screen/MapPanoramaView.h"
#include "location/search/MapReverseGeocoder.h"
#include "location/search/MapRouteSearch.h"
#include "sandbox/TownMap.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <array>
#include <optional>

using testsupport::waitUntil;

namespace
{
// SetUp and TearDown both walk this list in order, so the index of a name here is also the index
// of its former value in `saved`. A variable that a test sets must be listed, or its value lasts
// into the tests that follow.
constexpr std::array kVariables = {"LUMAPOST_WEB",    "LUMAPOST_TILES",  "LUMAPOST_GEOCODER",
                                   "LUMAPOST_ROUTES", "LUMAPOST_PLACES", "LUMAPOST_PANORAMA"};

// Gives each test an environment in which none of the listed variables is set, and puts the former
// values back afterwards.
class MapServiceAddressesTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        // A service that already has an address keeps it, so a value left over from the shell
        // would change what the tests see.
        for (const char* variable : kVariables) {
            saved.push_back(qgetenv(variable));
            qunsetenv(variable);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < kVariables.size(); ++i) {
            // qgetenv gives an empty array both for an unset variable and for an empty one, so a
            // variable that was set but empty comes back unset.
            if (saved[i].isEmpty()) {
                qunsetenv(kVariables[i]);
            } else {
                qputenv(kVariables[i], saved[i]);
            }
        }
        TerminalFixture::TearDown();
    }

    // The body of a GET that answered 200; none otherwise.
    std::optional<QByteArray> get(const QString& address)
    {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(address)));
        // ASSERT_TRUE cannot be used in a function that returns a value. After a timeout the check
        // below finds the reply unfinished and the caller gets no body.
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }, 20000)) << address.toStdString();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        std::optional<QByteArray> body;
        if (reply->isFinished() && reply->error() == QNetworkReply::NoError && status == 200) {
            body = reply->readAll();
        }
        delete reply;
        return body;
    }

    std::vector<QByteArray> saved;
};

TEST_F(MapServiceAddressesTest, TheWebSideAloneReachesEveryMapServiceOfTheTown)
{
    showWindow();
    // As the README has it for a standalone sandbox: host and port, no scheme.
    qputenv("LUMAPOST_WEB", "127.0.0.1:" + QByteArray::number(server.httpPort()));
    // Reads LUMAPOST_WEB, so it has to follow the line above. The lookups below then rely on the
    // variables it fills in for the single services.
    MapServiceAddresses::takeFromConfiguredWebSide();

    QString tile = LeafletMapRenderer::tileTemplate();
    // At zoom 15 the world is 32768 tiles wide, so column 26978 begins at 26978 / 32768 * 360 -
    // 180, about 116.39 degrees east.
    tile.replace("{z}", "15").replace("{x}", "26978").replace("{y}", "12416");
    const std::optional<QByteArray> tileBytes = get(tile);
    ASSERT_TRUE(tileBytes) << tile.toStdString();
    EXPECT_FALSE(LeafletMapRenderer::tileDataUrl(*tileBytes).isEmpty()) << "a picture";

    const std::optional<QByteArray> places = get(qEnvironmentVariable("LUMAPOST_PLACES"));
    ASSERT_TRUE(places);
    EXPECT_FALSE(MapPlace::fromGeoJson(*places).isEmpty());

    // A spot on 朝阳路, 300 m north of the school, gets its street's name (a fence's spot).
    const sandbox::TownMap& town = sandbox::TownMap::shared();
    const MapCoordinate spot = town.offset(100, 300);
    MapReverseGeocoder geocoder;
    // Stays empty until the callback has run, which tells an answer without a street name from no
    // answer yet.
    std::optional<QString> road;
    ASSERT_TRUE(geocoder.reverseGeoCode(
        spot, [&](int, const MapReverseGeocoder::Result& result) { road = result.streetName; }));
    ASSERT_TRUE(waitUntil([&] { return road.has_value(); }, 20000));
    EXPECT_EQ(*road, QStringLiteral("朝阳路"));

    MapRouteSearch routes;
    std::optional<int> steps;
    ASSERT_TRUE(routes.search(MapRouteSearch::Kind::Walking, spot, town.offset(150, 900),
                              [&](int, const std::optional<MapRouteSearch::Route>& route) {
                                  // No route counts as 0 steps, so the wait ends and the
                                  // comparison below reports it, rather than the wait running out.
                                  steps = route ? int(route->steps.size()) : 0;
                              }));
    ASSERT_TRUE(waitUntil([&] { return steps.has_value(); }, 20000));
    EXPECT_GT(*steps, 1) << "along the streets, round a corner";

    // This constructor takes the longitude first, whereas MapCoordinate begins with the latitude.
    // The QPointer turns null if the view goes away during the wait, and deleting null does
    // nothing.
    QPointer<MapPanoramaView> panorama =
        new MapPanoramaView(spot.longitude, spot.latitude, QStringLiteral("朝阳路"));
    panorama->showInView(&window);
    EXPECT_TRUE(waitUntil([&] { return panorama && panorama->hasPicture(); }, 20000));
    delete panorama;
}

TEST_F(MapServiceAddressesTest, AServiceNamedOnItsOwnIsKeptAndWithoutAWebSideNoneIsSet)
{
    MapServiceAddresses::takeFromConfiguredWebSide();
    for (const char* variable : kVariables) {
        EXPECT_TRUE(qEnvironmentVariableIsEmpty(variable)) << variable;
    }
    EXPECT_EQ(LeafletMapRenderer::tileTemplate(),
              QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));

    // Has to be set before the web side is taken, since only a variable that already has a value
    // is kept.
    qputenv("LUMAPOST_PLACES", "http://127.0.0.1:1/mine.geojson");
    // The address ends in a slash on purpose: the expected values have one slash before "tiles"
    // and none at the end of the bare addresses. Nothing is fetched here, so nobody has to listen
    // on these ports.
    MapServiceAddresses::takeFromWebSide(QStringLiteral("http://127.0.0.1:8/"));
    const struct {
        const char* variable;
        const char* address;
    } expected[] = {
        {"LUMAPOST_TILES", "http://127.0.0.1:8/tiles/{z}/{x}/{y}.png"},
        {"LUMAPOST_GEOCODER", "http://127.0.0.1:8"},
        {"LUMAPOST_ROUTES", "http://127.0.0.1:8"},
        {"LUMAPOST_PLACES", "http://127.0.0.1:1/mine.geojson"},
        {"LUMAPOST_PANORAMA", "http://127.0.0.1:8/panorama"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(qgetenv(e.variable), QByteArray(e.address)) << e.variable;
    }
}

} // namespace
