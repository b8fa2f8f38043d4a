// The shared map on the real web engine and the sandbox town's tiles: the parent's map draws
// the town with the school and the children, and the page's tap comes back to the map as a
// position. Skipped where the engine plugin cannot load.
#include "../terminal/TerminalTestSupport.h"
#include "OutsideServices.h"
#include "geo/CoordinateConverter.h"
#include "location/LocationScenes.h"
#include "location/map/SharedMapView.h"
#include "location/screen/LocationMapScreen.h"
#include "sandbox/TownMap.h"
#include "ui/WebView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPluginLoader>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using testsupport::waitUntil;

namespace
{
WebViewFactory* enginePlugin()
{
#ifdef LUMAPOST_WEBVIEW_PLUGIN_PATH
    static WebViewFactory* factory = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (::geteuid() == 0 || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            flags += " --no-sandbox --disable-gpu";
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
        auto* loader = new QPluginLoader(QStringLiteral(LUMAPOST_WEBVIEW_PLUGIN_PATH),
                                         QCoreApplication::instance());
        QObject* root = loader->instance();
        return root ? qobject_cast<WebViewFactory*>(root) : nullptr;
    }();
    return factory;
#else
    return nullptr;
#endif
}

// Share of the picture's pixels in the town's block colours: tiles have arrived and drawn.
double townShare(const QImage& image)
{
    int town = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if ((std::abs(c.red() - 230) < 6 && std::abs(c.green() - 224) < 6) ||
                (std::abs(c.red() - 224) < 6 && std::abs(c.blue() - 230) < 6)) {
                ++town;
            }
        }
    }
    return double(town) / ((image.height() / 4) * (image.width() / 4) + 1);
}

class LeafletMapTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        if (testsupport::webEngineCannotRunHere()) {
            GTEST_SKIP() << "the web engine stops under AddressSanitizer inside its own "
                            "library; ASAN_OPTIONS=new_delete_type_mismatch=0 includes this test";
        }
        if (!enginePlugin()) {
            GTEST_SKIP() << "the web engine plugin cannot load here";
        }
        registerLocationScenes([] { return enginePlugin(); });
        // The map of earlier tests of this program drew with the preview: a new one draws on
        // the web page.
        delete SharedMapView::shareInstance();
        qputenv("LUMAPOST_POSITION", "none");
        const QByteArray http = "http://127.0.0.1:" + QByteArray::number(server.httpPort());
        qputenv("LUMAPOST_TILES", http + "/tiles/{z}/{x}/{y}.png");
        qputenv("LUMAPOST_PLACES", http + "/places.geojson");
    }
    void TearDown() override
    {
        if (nav) {
            nav->popToRootViewController(false);
        }
        SharedMapView::setRendererFactory({});
        delete SharedMapView::shareInstance(); // later tests draw with the preview again
        qunsetenv("LUMAPOST_POSITION");
        qunsetenv("LUMAPOST_TILES");
        qunsetenv("LUMAPOST_PLACES");
        TerminalFixture::TearDown();
    }
};

TEST_F(LeafletMapTest, TheParentsMapDrawsTheTownAndReportsTaps)
{
    logIn("parent", 1);
    QElapsedTimer clock;
    clock.start();
    SharedMapView* map = SharedMapView::shareInstance();
    auto* screen =
        push<LocationMapScreen>("Map", "MapLocationViewController", {{"identityType", 1}});
    ASSERT_TRUE(waitUntil([map] { return map->isLoaded(); }, 60000));
    const qint64 pageMs = clock.elapsed();
    ASSERT_TRUE(waitUntil([screen] { return screen->datas().size() == 2; }, 20000));
    ASSERT_TRUE(waitUntil([this] { return townShare(window.grab().toImage()) > 0.15; }, 30000));
    std::printf("map page loaded in %lld ms, drawn with tiles in %lld ms\n", pageMs,
                static_cast<long long>(clock.elapsed()));
    shoot("map-parent-leaflet");

    MapCoordinate tapped;
    QObject::connect(map, &SharedMapView::blankTapped, screen,
                     [&tapped](const MapCoordinate& c) { tapped = c; });
    QWidget* view = map->view();
    ASSERT_TRUE(view);
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPoint centre(view->width() / 2, view->height() / 3);
    QTest::mouseClick(target->childAt(centre) ? target->childAt(centre) : target, Qt::LeftButton,
                      {}, centre);
    ASSERT_TRUE(waitUntil([&tapped] { return tapped.isValid() && tapped.latitude != 0.0; }, 10000));
    // The tap comes back in the service's datum, near the school that the map shows.
    EXPECT_NEAR(tapped.latitude, 39.9087, 0.05);
    EXPECT_NEAR(tapped.longitude, 116.3975, 0.05);
}
// A left click in the middle of the map's page, where the page takes it.
void clickMapCentre(SharedMapView* map)
{
    QWidget* view = map->view();
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPoint centre(view->width() / 2, view->height() / 2);
    QTest::mouseClick(target->childAt(centre) ? target->childAt(centre) : target, Qt::LeftButton,
                      {}, centre);
}

class TapRecorder : public MapViewDelegate
{
public:
    QString place;
    MapCoordinate placeAt{qQNaN(), qQNaN()};
    int blankTaps = 0;
    void mapViewOnClickedPlace(SharedMapView*, const QString& name,
                               const MapCoordinate& coordinate) override
    {
        place = name;
        placeAt = coordinate;
    }
    void mapViewOnClickedBlank(SharedMapView*, const MapCoordinate&) override { ++blankTaps; }
};

TEST_F(LeafletMapTest, ATapOnANamedPlaceReachesTheDelegateAsThatPlace)
{
    const sandbox::TownMap::Place library = sandbox::TownMap::places().at(2);
    ASSERT_EQ(library.name, QStringLiteral("市图书馆"));
    const MapCoordinate at = sandbox::TownMap::shared().offset(library.east, library.north);
    SharedMapView* map = SharedMapView::shareInstance();
    QWidget host;
    host.resize(375, 600);
    host.show();
    map->takeView(&host)->setGeometry(host.rect());
    TapRecorder taps;
    map->setDelegate(&taps);
    ASSERT_TRUE(waitUntil([map] { return map->isLoaded(); }, 60000));
    map->setRegion({at, 0.004, 0.004}, false);
    // The places come from the sandbox beside the page's own loading: tap until they are there.
    QTimer tapping;
    QObject::connect(&tapping, &QTimer::timeout, &host, [map] { clickMapCentre(map); });
    tapping.start(300);
    ASSERT_TRUE(waitUntil([&taps] { return !taps.place.isEmpty(); }, 20000));
    tapping.stop();
    EXPECT_EQ(taps.place, library.name);
    // The place's own point, in the service's datum.
    EXPECT_LT(CoordinateConverter::distanceMetres(taps.placeAt, at), 2.0);

    // Once the places are there, a tap on one is that place only, not also a blank spot.
    taps.place.clear();
    taps.blankTaps = 0;
    clickMapCentre(map);
    ASSERT_TRUE(waitUntil([&taps] { return !taps.place.isEmpty(); }, 10000));
    testsupport::processEventsFor(300);
    EXPECT_EQ(taps.blankTaps, 0);
    map->setDelegate(nullptr);
    map->releaseView(&host);
}
// Whether the picture holds a pixel of about that colour within `radius` of `at`.
bool hasColourNear(const QImage& image, const QPoint& at, const QColor& colour, int radius)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (!image.rect().contains(x, y)) {
                continue;
            }
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 &&
                std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(LeafletMapTest, TheTeachersMapDrawsNineHundredPupilsWithTheChosenOneInFront)
{
    logIn("teacher", 0);
    // 900 pupils in school, in a block of 30 by 30 around the school.
    server.setHandler(15, 4, [](const QVariantMap& request) {
        QVariantList rows;
        if (request.value("context").toMap().value("io").toInt() == 0) {
            for (int i = 0; i < 900; ++i) {
                rows.append(QVariantMap{{"imei", QString::number(861000000100000LL + i)},
                                        {"real_name", QStringLiteral("学生%1").arg(i)},
                                        {"lat_baidu", 39.9077 + (i % 30) * 0.0001},
                                        {"lng_baidu", 116.3960 + (i / 30) * 0.0001},
                                        {"io", 0},
                                        {"type", 1},
                                        {"position_type", "GPS定位"}});
            }
        }
        return QVariantMap{{"mapCommandEntityResult", rows}, {"count", rows.size()}};
    });
    SharedMapView* map = SharedMapView::shareInstance();
    int drawnMarkers = 0;
    QObject::connect(map, &SharedMapView::drawn, map, [&](int markers) { drawnMarkers = markers; });
    push<LocationMapScreen>("Map", "MapLocationViewController", {{"identityType", 0}});
    ASSERT_TRUE(waitUntil(
        [&] {
            const qsizetype markers = map->annotationIds().size();
            return markers >= 900 && drawnMarkers == markers;
        },
        60000))
        << map->annotationIds().size() << " markers, " << drawnMarkers << " drawn";
    // The chosen pupil's marker (orange) in front of the others (blue, so close together that
    // mostly their white rims show), once the frame is through.
    QWidget* view = map->view();
    auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) < 12 &&
                     std::abs(c.green() - colour.green()) < 12 &&
                     std::abs(c.blue() - colour.blue()) < 12;
            }
        }
        return n;
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage shot = view->grab().toImage();
            return count(shot, QColor(255, 112, 67)) > 40 && count(shot, QColor(47, 186, 204)) > 40;
        },
        30000));
    shoot("map-teacher-leaflet");
}

TEST_F(LeafletMapTest, ManyMarkersAreDrawnAndTappedAndALineGrowsInPlace)
{
    // Without named places the markers are the first to need the page's marker canvas.
    qunsetenv("LUMAPOST_PLACES");
    SharedMapView* map = SharedMapView::shareInstance();
    QWidget host;
    host.resize(375, 600);
    host.show();
    map->takeView(&host)->setGeometry(host.rect());
    ASSERT_TRUE(waitUntil([map] { return map->isLoaded(); }, 60000));
    const MapCoordinate centre = sandbox::TownMap::shared().offset(0, 0);
    map->setRegion({centre, 0.01, 0.01}, false);
    int drawnMarkers = -1;
    QObject::connect(map, &SharedMapView::drawn, &host,
                     [&](int markers) { drawnMarkers = markers; });

    // A grid of 900 markers in the map's bottom half, and one alone at the centre.
    MapPointAnnotation marker;
    marker.image = QStringLiteral("Map_location_position_point");
    for (int i = 0; i < 900; ++i) {
        marker.coordinate = {centre.latitude - 0.0045 + (i % 30) * 0.0001,
                             centre.longitude - 0.0045 + (i / 30) * 0.0003};
        map->addAnnotation(marker);
    }
    marker.coordinate = centre;
    const int alone = map->addAnnotation(marker);
    // A line from the centre northwards, grown by a point that turns it east.
    MapPolyline line;
    line.points = {centre, {centre.latitude + 0.002, centre.longitude}};
    line.strokeColor = QColor(200, 30, 200);
    const int path = map->addOverlay(line);
    map->appendToPolyline(path, {centre.latitude + 0.002, centre.longitude + 0.003});
    ASSERT_TRUE(waitUntil([&] { return drawnMarkers == 901; }, 20000));

    // The line runs north from the centre; only the grown stretch reaches east of it. The
    // page's frames reach the widget a little after the page has drawn them.
    QWidget* view = map->view();
    const QPoint middle(view->width() / 2, view->height() / 2);
    QImage shot;
    auto eastOfStart = [&] {
        for (int x = middle.x() + 12; x < view->width(); x += 4) {
            if (hasColourNear(shot, {x, middle.y() / 2}, line.strokeColor, middle.y() / 2)) {
                return true;
            }
        }
        return false;
    };
    const QColor pin(47, 186, 204);
    EXPECT_TRUE(waitUntil(
        [&] {
            shot = view->grab().toImage();
            return eastOfStart() && hasColourNear(shot, middle, pin, 12) &&
                   hasColourNear(shot, middle + QPoint(0, 80), pin, 60);
        },
        30000))
        << "the grown line, the lone marker and the grid are on the page";
    if (const QString dir = qEnvironmentVariable("LUMAPOST_SCREENSHOTS"); !dir.isEmpty()) {
        shot.save(dir + QStringLiteral("/map-markers-leaflet.png"));
    }

    // A tap on the lone marker is that marker, once, and not the map.
    QList<int> tapped;
    int blank = 0;
    QObject::connect(map, &SharedMapView::annotationTapped, &host,
                     [&](int id) { tapped.append(id); });
    QObject::connect(map, &SharedMapView::blankTapped, &host,
                     [&](const MapCoordinate&) { ++blank; });
    clickMapCentre(map);
    ASSERT_TRUE(waitUntil([&] { return !tapped.isEmpty(); }, 10000));
    testsupport::processEventsFor(300);
    EXPECT_EQ(tapped, QList<int>{alone});
    EXPECT_EQ(blank, 0);
    map->removeAnnotations();
    map->removeOverlays();
    map->releaseView(&host);
}

// A tile of one colour.
QByteArray tileOf(const QColor& colour, int side = 256)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Share of the picture's pixels of about that colour.
double shareOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    int all = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4, ++all) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
                 std::abs(c.blue() - colour.blue()) < 8;
        }
    }
    return double(n) / std::max(1, all);
}

TEST_F(LeafletMapTest, TilesComeBackAfterEveryFaultOfTheirService)
{
    struct Fault {
        const char* what;
        OutsideServices::Answer answer;
        // Whether the map is left and shown again once the service is back (else it stays).
        bool reopened;
    };
    const Fault faults[] = {
        {"a server error", OutsideServices::whole("text/plain", "down", 500), true},
        {"garbage", OutsideServices::whole("image/png", QByteArray(3000, 'g')), false},
        {"an empty answer", OutsideServices::whole("image/png", {}), true},
        {"a picture larger than a tile", OutsideServices::whole("image/png", tileOf(Qt::red, 600)),
         false},
        {"a body without end", OutsideServices::endless("image/png"), true},
        {"no answer at all", OutsideServices::hang(), false},
    };
    const Fault* fault = nullptr;
    QColor colour;
    OutsideServices service([&](const QByteArray&) {
        return fault ? fault->answer : OutsideServices::whole("image/png", tileOf(colour));
    });
    qputenv("LUMAPOST_TILES", service.base() + "/tiles/{z}/{x}/{y}.png");
    qunsetenv("LUMAPOST_PLACES");
    SharedMapView* map = SharedMapView::shareInstance();
    QWidget host;
    host.resize(375, 600);
    host.show();
    map->takeView(&host)->setGeometry(host.rect());
    ASSERT_TRUE(waitUntil([map] { return map->isLoaded(); }, 60000));

    for (int round = 0; round < int(std::size(faults)); ++round) {
        const Fault& f = faults[round];
        fault = &f;
        // Each round on fresh ground, whose tiles no earlier round has fetched.
        const int askedBefore = service.asked("/tiles/");
        map->setRegion({{30.0 + round, 110.0}, 0.01, 0.01}, false);
        // The faulty answers have come and gone: the client has closed every connection, the
        // hanging ones once their time was up.
        ASSERT_TRUE(waitUntil(
            [&] { return service.asked("/tiles/") > askedBefore && service.open() == 0; }, 90000))
            << f.what;
        if (f.reopened) {
            map->releaseView(&host);
        }
        fault = nullptr;
        colour = QColor(40 + 30 * round, 160, 200 - 20 * round);
        if (f.reopened) {
            map->takeView(&host)->setGeometry(host.rect());
        }
        EXPECT_TRUE(
            waitUntil([&] { return shareOf(map->view()->grab().toImage(), colour) > 0.5; }, 30000))
            << "the tiles are back after " << f.what;
    }
    map->releaseView(&host);
}
} // namespace
