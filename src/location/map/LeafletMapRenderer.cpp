/*
 * Turns the map's calls into JSON commands for a web page and the page's calls back into reports
 * to SharedMapView. Commands pass through send into m_pending, while marker changes wait in
 * m_markers until the next send or flush moves them over, so the page sees everything in the order
 * it happened. flush hands the whole queue over as one script, but only once the page has loaded
 * and while the map is active. Tile requests run the other way: the page asks by id, loadTile
 * fetches or finds the picture, and answerTile replies through the same queue.
 */
#include "location/map/LeafletMapRenderer.h"

#include "geo/CoordinateConverter.h"
#include "location/LocationLog.h"
#include "location/map/MapImages.h"
#include "location/map/MapPlace.h"
#include "location/map/SharedMapView.h"
#include "net/URLLoading.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QThreadPool>
#include <QWidget>

#include <utility>

namespace
{
// The constructor installs the page's function under this name, and webViewBridgeCall ignores
// calls under another one.
const QString kBridge = QStringLiteral("lumapostMap");
// A town has some hundreds of named places; an answer may list more, but no more are drawn.
constexpr qsizetype kMaxPlaces = 2000;
constexpr qint64 kMaxPlacesBytes = 16 * 1024 * 1024;
// A tile is 256 pixels square, twice that on a high-density server, and some tens of
// kilobytes; a server that takes longer than this is down for the moment.
constexpr int kMaxTileSide = 512;
constexpr qint64 kMaxTileBytes = 1024 * 1024;
constexpr int kTileTimeoutMs = 10000;
// Cost limit of m_tiles, counted in kilobytes of base64 text rather than of picture bytes. A tile
// of 20480 bytes becomes 27330 characters and costs 27, so about 600 such tiles fit.
constexpr int kTileCacheKilobytes = 16 * 1024;

// Red, green and blue run from 0 to 255 but alpha from 0 to 1: QColor(255, 0, 0, 51) gives 255, 0,
// 0 and about 0.2.
QJsonArray colorOf(const QColor& c)
{
    return {c.red(), c.green(), c.blue(), c.alphaF()};
}

// Takes a position in the service's datum. The result already has the lat and lng keys of a
// command, so callers add their op and other fields to it.
QJsonObject pointOf(const MapCoordinate& service)
{
    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(service);
    return {{QStringLiteral("lat"), wgs.latitude}, {QStringLiteral("lng"), wgs.longitude}};
}

// The way back from pointOf, for positions the page reports. An argument that does not read as a
// number counts as 0.
MapCoordinate serviceOf(const QVariant& lat, const QVariant& lng)
{
    return CoordinateConverter::wgs84ToBd09({lat.toDouble(), lng.toDouble()});
}
} // namespace

// Outside any namespace: the resource's initialiser is a global function.
static void initMapPageResources()
{
    // Must have run before the constructor loads the qrc address; a resource linked in from a
    // static library is not registered without it.
    Q_INIT_RESOURCE(MapPage);
}

QString LeafletMapRenderer::tileTemplate()
{
    // A variable that is set but empty counts as not set.
    const QString configured = qEnvironmentVariable("LUMAPOST_TILES");
    return configured.isEmpty() ? QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png")
                                : configured;
}

QByteArray LeafletMapRenderer::tileDataUrl(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // size and format come from the picture's header. A format that cannot tell its size without
    // decoding gives an invalid size and is refused below.
    const QSize size = reader.size();
    const QByteArray format = reader.format();
    // Both sides are checked on their own: 512 by 512 passes, 513 by 1 does not.
    if (format.isEmpty() || !size.isValid() || size.width() > kMaxTileSide ||
        size.height() > kMaxTileSide) {
        return {};
    }
    // The bytes go on as they came, not decoded and encoded again; the type is the one found in
    // the data, not the one the server named.
    return "data:image/" + format + ";base64," + bytes.toBase64();
}

LeafletMapRenderer::LeafletMapRenderer(SharedMapView* map, QWidget* canvas, WebViewFactory* factory)
    : m_map(map), m_tiles(kTileCacheKilobytes), m_flushCall([this] { flush(); })
{
    initMapPageResources();
    m_view = factory->createWebView(canvas);
    m_widget = m_view->widget();
    // Set before loadRequest, so that the end of the load and the page's first calls reach this
    // object.
    m_view->setDelegate(this);
    m_view->setBounces(false);
    m_view->installBridgeFunction(kBridge);
    // The page is not loaded yet, so this only queues; being first in m_pending, it reaches the
    // page ahead of all other commands.
    send({{QStringLiteral("op"), QStringLiteral("tiles")},
          {QStringLiteral("template"), tileTemplate()}});
    m_view->loadRequest(QUrl(QStringLiteral("qrc:/map/map.html")), 30000);
    loadPlaces();
}

// Works in three steps: the answer arrives on this thread, a worker parses it, and a queued call
// brings the list back here to be sent. Without LUMAPOST_PLACES nothing is asked and the page gets
// no places command.
void LeafletMapRenderer::loadPlaces()
{
    const QString address = qEnvironmentVariable("LUMAPOST_PLACES");
    if (address.isEmpty()) {
        return;
    }
    URLRequest request;
    request.request = QNetworkRequest(QUrl(address));
    request.timeoutMs = 20000;
    request.maxBytes = kMaxPlacesBytes;
    QNetworkReply* reply = URLLoading::send(request);
    // The destructor does not abort this request, so it can outlive the renderer. The weak pointer
    // expires together with m_alive and tells the later steps that this is gone.
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, alive, reply] {
        reply->deleteLater();
        if (alive.expired() || URLLoading::loadingError(reply)) {
            return;
        }
        // Read on a worker: a large answer must not hold the window meanwhile.
        QThreadPool::globalInstance()->start([this, alive, json = reply->readAll()] {
            QJsonArray places;
            for (const MapPlace& place : MapPlace::fromGeoJson(json, kMaxPlaces)) {
                places.append(QJsonObject{{QStringLiteral("name"), place.name},
                                          {QStringLiteral("lat"), place.wgs84.latitude},
                                          {QStringLiteral("lng"), place.wgs84.longitude}});
            }
            // Back to the application's thread, where the renderer is also destroyed: there the
            // check of alive and the send cannot be split by a destruction.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive, places = std::move(places)] {
                    if (!alive.expired()) {
                        send({{QStringLiteral("op"), QStringLiteral("places")},
                              {QStringLiteral("places"), places}});
                    }
                },
                Qt::QueuedConnection);
        });
    });
}

LeafletMapRenderer::~LeafletMapRenderer()
{
    *m_alive = false;
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_tileLoads)) {
        if (reply) {
            // abort emits finished at once. The handler is cut off first so that it does not run
            // into a half-destroyed renderer, which is why deleteLater has to be called here
            // instead.
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }
    // The canvas owns the view's widget; it may be gone already.
    if (m_widget) {
        m_view->setDelegate(nullptr);
    }
}

QWidget* LeafletMapRenderer::widget()
{
    return m_widget;
}

void LeafletMapRenderer::send(const QJsonObject& command)
{
    // Marker changes gathered before this command go first.
    m_pending.append(m_markers.take());
    m_pending.append(QJsonDocument(command).toJson(QJsonDocument::Compact));
    scheduleFlush();
}

void LeafletMapRenderer::scheduleFlush()
{
    // Before the page has loaded nothing is posted, as webViewDidFinishLoad flushes by itself.
    // After that one posted call serves all the commands gathered until it runs.
    if (!m_ready || m_flushScheduled) {
        return;
    }
    m_flushScheduled = true;
    m_flushCall.post();
}

void LeafletMapRenderer::flush()
{
    // Cleared before the early return below; if it stayed set, scheduleFlush would never post
    // again.
    m_flushScheduled = false;
    m_pending.append(m_markers.take());
    // The commands stay in m_pending when the page is not ready or the map is inactive, and go out
    // with a later flush.
    if (!m_ready || !m_active || m_pending.isEmpty() || !m_widget) {
        return;
    }
    // The commands are JSON objects already: joined, not parsed and written again.
    const QByteArray script = "window.lumapostApply && window.lumapostApply([" +
                              std::exchange(m_pending, {}).join(',') + "]);";
    m_view->runJavaScript(QString::fromUtf8(script));
}

// Sends a picture once per renderer, under its name; markers and ground overlays then refer to it
// by that name. Call it before queueing the command that uses the picture, so the page has it in
// time.
void LeafletMapRenderer::ensureImage(const QString& name)
{
    if (m_sentImages.contains(name)) {
        return;
    }
    m_sentImages.insert(name);
    const QImage image = MapImages::image(name);
    send({{QStringLiteral("op"), QStringLiteral("image")},
          {QStringLiteral("name"), name},
          {QStringLiteral("url"), QString::fromLatin1(MapImages::dataUrl(name))},
          {QStringLiteral("w"), image.width()},
          {QStringLiteral("h"), image.height()}});
}

// Serves both new and changed markers. The change goes to m_markers and not through send, so that
// neighbouring changes can share one command; scheduleFlush is therefore called here.
void LeafletMapRenderer::putMarker(int id, const MapPointAnnotation& annotation)
{
    // Before the put: for a new picture this calls send, which moves the markers gathered so far
    // into the queue, then the picture, and this marker follows both.
    ensureImage(annotation.image);
    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(annotation.coordinate);
    m_markers.put(id, wgs.latitude, wgs.longitude, annotation);
    scheduleFlush();
}

// Each request ends in one answerTile, with or without a picture, unless the page cancels it or
// asks again under the same id before it is done.
void LeafletMapRenderer::loadTile(int id, const QString& address)
{
    if (const QByteArray* cached = m_tiles.object(address)) {
        answerTile(id, *cached);
        return;
    }
    const QUrl url(address);
    URLRequest request;
    request.request = QNetworkRequest(url);
    request.timeoutMs = kTileTimeoutMs;
    request.maxBytes = kMaxTileBytes;
    // Qt's network access also reads file and qrc addresses, so the scheme is checked. A refused
    // address is answered at once, without a picture, and the page does not wait for it.
    if (request.isNull() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        answerTile(id, {});
        return;
    }
    QNetworkReply* reply = URLLoading::send(request);
    // If the id is still loading, the newer reply takes its place, and the older one finds at its
    // end that the entry is no longer its own.
    m_tileLoads.insert(id, reply);
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, alive, reply, id, address] {
        reply->deleteLater();
        if (alive.expired() || m_tileLoads.value(id) != reply) {
            return; // given up by the page
        }
        m_tileLoads.remove(id);
        // Stays 0 when no HTTP answer came, as after a timeout, so the test for 200 fails then
        // too.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray dataUrl;
        if (!URLLoading::loadingError(reply) && status == 200) {
            dataUrl = tileDataUrl(reply->readAll());
        }
        if (dataUrl.isEmpty()) {
            LPLOG(lcLocation) << "地图瓦片加载失败: " << address << status;
        } else {
            // The cache owns the new array and drops the least recently used tiles to make room.
            // The 1 added keeps a tile under a kilobyte from costing nothing. Failures are not
            // stored, so the next request for the address goes out again.
            m_tiles.insert(address, new QByteArray(dataUrl), int(dataUrl.size() / 1024) + 1);
        }
        answerTile(id, dataUrl);
    });
}

void LeafletMapRenderer::cancelTile(int id)
{
    // Taken out of the table before the abort: abort runs the finished handler at once, which then
    // finds no entry, deletes the reply and sends no answer.
    if (QPointer<QNetworkReply> reply = m_tileLoads.take(id)) {
        reply->abort();
    }
}

void LeafletMapRenderer::answerTile(int id, const QByteArray& dataUrl)
{
    QJsonObject command{{QStringLiteral("op"), QStringLiteral("tile")}, {QStringLiteral("id"), id}};
    // A command without url tells the page that the tile could not be had.
    if (!dataUrl.isEmpty()) {
        command.insert(QStringLiteral("url"), QString::fromLatin1(dataUrl));
    }
    send(command);
}

void LeafletMapRenderer::annotationAdded(int id, const MapPointAnnotation& annotation)
{
    // A marker without a valid position is not sent; a later annotationChanged with a valid one
    // puts it on the page.
    if (!annotation.coordinate.isValid()) {
        return;
    }
    putMarker(id, annotation);
}

void LeafletMapRenderer::annotationChanged(int id, const MapPointAnnotation& annotation)
{
    // A marker that lost its position is taken off the page instead of staying at the old place.
    if (!annotation.coordinate.isValid()) {
        annotationRemoved(id);
        return;
    }
    putMarker(id, annotation);
}

void LeafletMapRenderer::annotationRemoved(int id)
{
    // Not through send, so that a run of removals stays together: removing 3 and then 4 gives one
    // command with the ids 3 and 4.
    m_markers.remove(id);
    scheduleFlush();
}

void LeafletMapRenderer::annotationSelected(int id)
{
    send({{QStringLiteral("op"), QStringLiteral("selectMarker")}, {QStringLiteral("id"), id}});
}

// Builds one addOverlay command, with fields that depend on the kind. A circle or ground image
// with an invalid position is dropped whole, while a line only loses its invalid points.
void LeafletMapRenderer::overlayAdded(int id, const MapOverlay& overlay)
{
    QJsonObject command{{QStringLiteral("op"), QStringLiteral("addOverlay")},
                        {QStringLiteral("id"), id}};
    if (const auto* circle = std::get_if<MapCircle>(&overlay)) {
        if (!circle->center.isValid()) {
            return;
        }
        const QJsonObject at = pointOf(circle->center);
        command.insert(QStringLiteral("kind"), QStringLiteral("circle"));
        command.insert(QStringLiteral("lat"), at.value(QStringLiteral("lat")));
        command.insert(QStringLiteral("lng"), at.value(QStringLiteral("lng")));
        command.insert(QStringLiteral("radius"), circle->radiusMetres);
        command.insert(QStringLiteral("fill"), colorOf(circle->fillColor));
        command.insert(QStringLiteral("stroke"), colorOf(circle->strokeColor));
        command.insert(QStringLiteral("width"), circle->lineWidth);
    } else if (const auto* ground = std::get_if<MapGroundImage>(&overlay)) {
        if (!ground->southWest.isValid() || !ground->northEast.isValid()) {
            return;
        }
        ensureImage(ground->image);
        // Only the two corners are converted; the page gets the picture's bounds as south, west,
        // north and east.
        const MapCoordinate sw = CoordinateConverter::bd09ToWgs84(ground->southWest);
        const MapCoordinate ne = CoordinateConverter::bd09ToWgs84(ground->northEast);
        command.insert(QStringLiteral("kind"), QStringLiteral("ground"));
        command.insert(QStringLiteral("image"), ground->image);
        command.insert(QStringLiteral("south"), sw.latitude);
        command.insert(QStringLiteral("west"), sw.longitude);
        command.insert(QStringLiteral("north"), ne.latitude);
        command.insert(QStringLiteral("east"), ne.longitude);
    } else if (const auto* line = std::get_if<MapPolyline>(&overlay)) {
        // The line's parts, each a list of points.
        QJsonArray parts;
        // Each range is half open: first belongs to the part, end does not. A part whose points
        // are all invalid still goes out, as an empty list.
        for (const auto& [first, end] : line->partRanges()) {
            QJsonArray part;
            for (qsizetype i = first; i < end; ++i) {
                if (const MapCoordinate& c = line->points.at(i); c.isValid()) {
                    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(c);
                    part.append(QJsonArray{wgs.latitude, wgs.longitude});
                }
            }
            parts.append(part);
        }
        QStringList dash;
        // The lengths become one text separated by blanks: 10 and 5 give "10 5".
        for (double d : line->dashPattern) {
            dash.append(QString::number(d));
        }
        command.insert(QStringLiteral("kind"), QStringLiteral("line"));
        command.insert(QStringLiteral("parts"), parts);
        command.insert(QStringLiteral("stroke"), colorOf(line->strokeColor));
        command.insert(QStringLiteral("width"), line->lineWidth);
        command.insert(QStringLiteral("dash"), dash.join(QLatin1Char(' ')));
        command.insert(QStringLiteral("visible"), line->visible);
    }
    send(command);
}

// Sends just the new point, so a growing track does not repeat its whole line each time. With
// startsPart the point opens a new part instead of continuing the last.
void LeafletMapRenderer::polylineExtended(int id, const MapCoordinate& coordinate, bool startsPart)
{
    QJsonObject command = pointOf(coordinate);
    command.insert(QStringLiteral("op"), QStringLiteral("extendLine"));
    command.insert(QStringLiteral("id"), id);
    command.insert(QStringLiteral("part"), startsPart);
    send(command);
}

void LeafletMapRenderer::overlayRemoved(int id)
{
    send({{QStringLiteral("op"), QStringLiteral("removeOverlay")}, {QStringLiteral("id"), id}});
}

void LeafletMapRenderer::regionSet(const MapRegion& region, bool animated)
{
    // The corners are worked out in the service's datum and converted afterwards: a centre
    // latitude of 39.9 with a span of 0.2 gives 39.8 and 40.0 before conversion.
    const MapCoordinate sw =
        CoordinateConverter::bd09ToWgs84({region.center.latitude - region.latitudeSpan / 2,
                                          region.center.longitude - region.longitudeSpan / 2});
    const MapCoordinate ne =
        CoordinateConverter::bd09ToWgs84({region.center.latitude + region.latitudeSpan / 2,
                                          region.center.longitude + region.longitudeSpan / 2});
    send({{QStringLiteral("op"), QStringLiteral("region")},
          {QStringLiteral("south"), std::max(-85.0, sw.latitude)},
          {QStringLiteral("west"), std::max(-180.0, sw.longitude)},
          {QStringLiteral("north"), std::min(85.0, ne.latitude)},
          {QStringLiteral("east"), std::min(180.0, ne.longitude)},
          {QStringLiteral("animated"), animated}});
}

void LeafletMapRenderer::centerSet(const MapCoordinate& center, bool animated)
{
    QJsonObject command = pointOf(center);
    command.insert(QStringLiteral("op"), QStringLiteral("center"));
    command.insert(QStringLiteral("animated"), animated);
    send(command);
}

void LeafletMapRenderer::userLocationChanged(const MapCoordinate& location)
{
    QJsonObject command = pointOf(location);
    command.insert(QStringLiteral("op"), QStringLiteral("user"));
    command.insert(QStringLiteral("show"), location.isValid());
    // An invalid location hides the mark. The zeros replace whatever the conversion made of it, so
    // the page still gets plain numbers.
    if (!location.isValid()) {
        command.insert(QStringLiteral("lat"), 0);
        command.insert(QStringLiteral("lng"), 0);
    }
    send(command);
}

void LeafletMapRenderer::setActive(bool active)
{
    // In the background the commands queue up; they are applied in one go on return.
    m_active = active;
    if (active) {
        // m_active is already set here, otherwise flush would return without sending.
        flush();
    }
}

void LeafletMapRenderer::webViewDidFinishLoad(WebView*)
{
    // Set before flush, which sends nothing without it. The queue goes first, so commands that
    // reportLoaded may cause come after those gathered during the load.
    m_ready = true;
    flush();
    m_map->reportLoaded();
}

void LeafletMapRenderer::webViewDidFailLoad(WebView*, const QString& error)
{
    LPLOG(lcLocation) << "地图页面加载失败: " << error;
}

void LeafletMapRenderer::webViewBridgeCall(WebView*, const QString& function,
                                           const QVariantList& arguments)
{
    // Calls with too few arguments or an unknown kind fall through the chain below without effect.
    if (function != kBridge || arguments.isEmpty()) {
        return;
    }
    const QString kind = arguments.value(0).toString();
    if (kind == QLatin1String("tap") && arguments.size() >= 3) {
        m_map->reportBlankTap(serviceOf(arguments.value(1), arguments.value(2)));
    } else if (kind == QLatin1String("marker") && arguments.size() >= 2) {
        m_map->reportAnnotationTap(arguments.value(1).toInt());
    } else if (kind == QLatin1String("drag") && arguments.size() >= 5) {
        // The page's number is not passed on unchecked: every value other than DragStateStarting
        // counts as the end of the drag.
        const int state = arguments.value(2).toInt();
        m_map->reportAnnotationDrag(arguments.value(1).toInt(),
                                    state == MapViewDelegate::DragStateStarting
                                        ? MapViewDelegate::DragStateStarting
                                        : MapViewDelegate::DragStateEnding,
                                    serviceOf(arguments.value(3), arguments.value(4)));
    } else if (kind == QLatin1String("place") && arguments.size() >= 4) {
        m_map->reportPlaceTap(arguments.value(1).toString(),
                              serviceOf(arguments.value(2), arguments.value(3)));
    } else if (kind == QLatin1String("tile") && arguments.size() >= 3) {
        loadTile(arguments.value(1).toInt(), arguments.value(2).toString());
    } else if (kind == QLatin1String("tileCancel") && arguments.size() >= 2) {
        cancelTile(arguments.value(1).toInt());
    } else if (kind == QLatin1String("drawn") && arguments.size() >= 2) {
        m_map->reportDrawn(arguments.value(1).toInt());
    } else if (kind == QLatin1String("region") && arguments.size() >= 5) {
        // The arguments are south, west, north and east. This reverses regionSet: latitudes 39.8
        // and 40.0 give a centre of 39.9 and a span of 0.2.
        const MapCoordinate sw = serviceOf(arguments.value(1), arguments.value(2));
        const MapCoordinate ne = serviceOf(arguments.value(3), arguments.value(4));
        m_map->reportRegion({{(sw.latitude + ne.latitude) / 2, (sw.longitude + ne.longitude) / 2},
                             ne.latitude - sw.latitude,
                             ne.longitude - sw.longitude});
    }
}
