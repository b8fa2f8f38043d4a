#pragma once
// Draws the shared map on a Leaflet page in the web engine: each change of the map becomes a
// command that the page applies (batched per turn of the event loop, queued until the page has
// loaded), and the page's taps, drags and pans come back over the bridge. Converts between the
// service's datum and the tiles' WGS-84 on the way. Everything the page shows from outside
// (tiles, named places) is fetched here, within bounds of time and size.
#include "location/map/LeafletMarkerBatch.h"
#include "location/map/MapRenderer.h"
#include "platform/PriorityCall.h"
#include "ui/WebView.h"

#include <QCache>
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSet>

class SharedMapView;
class QNetworkReply;
class WebViewFactory;

class LeafletMapRenderer : public MapRenderer, public WebViewDelegate
{
public:
    // The tile address template when LUMAPOST_TILES names none.
    static QString tileTemplate();
    // A tile's answer as a data address for the page; none when it is no picture or one larger
    // than a tile, which is refused from its header before any pixel is decoded.
    static QByteArray tileDataUrl(const QByteArray& bytes);

    LeafletMapRenderer(SharedMapView* map, QWidget* canvas, WebViewFactory* factory);
    ~LeafletMapRenderer() override;

    QWidget* widget() override;
    void annotationAdded(int id, const MapPointAnnotation& annotation) override;
    void annotationChanged(int id, const MapPointAnnotation& annotation) override;
    void annotationRemoved(int id) override;
    void annotationSelected(int id) override;
    void overlayAdded(int id, const MapOverlay& overlay) override;
    void overlayRemoved(int id) override;
    void polylineExtended(int id, const MapCoordinate& coordinate, bool startsPart) override;
    void regionSet(const MapRegion& region, bool animated) override;
    void centerSet(const MapCoordinate& center, bool animated) override;
    void userLocationChanged(const MapCoordinate& location) override;
    void setActive(bool active) override;

    bool webViewShouldStartLoad(WebView*, const QUrl&, int) override { return true; }
    void webViewDidStartLoad(WebView*) override {}
    void webViewDidFinishLoad(WebView* view) override;
    void webViewDidFailLoad(WebView* view, const QString& error) override;
    void webViewBridgeCall(WebView* view, const QString& function,
                           const QVariantList& arguments) override;

private:
    // The named places a tap may choose, from the GeoJSON that LUMAPOST_PLACES names.
    void loadPlaces();
    void send(const QJsonObject& command);
    void scheduleFlush();
    void flush();
    void ensureImage(const QString& name);
    void putMarker(int id, const MapPointAnnotation& annotation);
    // The page asks for each map tile by an id of its own; the answer is the tile as a data
    // address, or none when it could not be had in time, in size, or as a picture of a tile.
    void loadTile(int id, const QString& address);
    void cancelTile(int id);
    void answerTile(int id, const QByteArray& dataUrl);

    SharedMapView* m_map;
    WebView* m_view = nullptr;
    QPointer<QWidget> m_widget;
    // Commands not yet sent, each a compact JSON object.
    QList<QByteArray> m_pending;
    // Marker changes not yet in m_pending: they join it as few commands.
    LeafletMarkerBatch m_markers;
    QSet<QString> m_sentImages;
    QHash<int, QPointer<QNetworkReply>> m_tileLoads;
    // Tiles had lately, by address, so that a pan back draws them without asking again.
    QCache<QString, QByteArray> m_tiles;
    // The page gets the commands of a turn before the window repaints: it draws meanwhile.
    PriorityCall m_flushCall;
    bool m_ready = false;
    bool m_flushScheduled = false;
    bool m_active = true;
    // Guards the queued flush against a renderer gone in the meantime.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
