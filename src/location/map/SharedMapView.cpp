/*
 * Keeps the state of the one shared map and mirrors each change to a renderer when there is one.
 * State is stored first and the renderer told second, so changes made without a canvas are kept
 * and replayed once a screen takes the view. The canvas moves between screens through takeView and
 * releaseView, and is built anew if it was deleted along with a screen. User actions come back
 * through the report calls, which update the state where needed, tell the delegate and then emit a
 * signal.
 */
#include "location/map/SharedMapView.h"

#include "location/map/MapPreviewRenderer.h"
#include "location/map/MapRenderer.h"
#include "platform/MapService.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace
{
SharedMapView::RendererFactory& rendererFactory()
{
    static SharedMapView::RendererFactory factory;
    return factory;
}

// Turns null when the map is deleted, so code that may run after the map can test for it.
QPointer<SharedMapView>& instance()
{
    static QPointer<SharedMapView> map;
    return map;
}
} // namespace

MapViewDelegate::~MapViewDelegate()
{
    // Uses instance() and not shareInstance(), so that a dying delegate does not create a map.
    if (SharedMapView* map = instance()) {
        map->delegateDestroyed(this);
    }
}

SharedMapView* SharedMapView::shareInstance()
{
    QPointer<SharedMapView>& map = instance();
    if (!map) {
        // Owned by the application, so that it goes with it and a later one gets a new map.
        map = new SharedMapView;
        // Looks the map up on each call instead of capturing it, since the map may be gone by
        // then.
        MapService::setForegroundObserver([](bool foreground) {
            if (instance()) {
                instance()->setActive(foreground);
            }
        });
    }
    return map;
}

void SharedMapView::setRendererFactory(RendererFactory factory)
{
    // Takes effect at the next canvas; a renderer already drawing stays.
    rendererFactory() = std::move(factory);
}

SharedMapView::SharedMapView() : QObject(QCoreApplication::instance()) {}

SharedMapView::~SharedMapView()
{
    // The renderer goes before the canvas it draws on. A canvas inside a screen belongs to that
    // screen; only one without a parent has to be deleted here.
    m_renderer.reset();
    if (m_canvas && !m_canvas->parent()) {
        delete m_canvas;
    }
}

void SharedMapView::delegateDestroyed(MapViewDelegate* delegate)
{
    if (m_delegate == delegate) {
        m_delegate = nullptr;
    }
}

void SharedMapView::ensureCanvas()
{
    if (m_canvas) {
        return;
    }
    // A screen that held the widget was deleted with it: start a new one and draw everything
    // the map still holds on it.
    m_renderer.reset();
    m_loaded = false;
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("BDMapView"));
    auto* layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(0, 0, 0, 0);
    m_canvas = canvas;
    // A renderer must not be called once its widget is gone. Until the next takeView, changes then
    // only reach the kept state.
    connect(canvas, &QObject::destroyed, this, [this] {
        m_renderer.reset();
        m_loaded = false;
    });
    if (rendererFactory()) {
        m_renderer = rendererFactory()(this, canvas);
        if (m_renderer) {
            // The web engine tears its profile down as the application ends, before the
            // application's children go: the map's page must go first. Routines run last
            // registered first, and the engine registered its own when it started.
            static const bool registered = [] {
                // The static registers this once per process, however many canvases are made. It
                // deletes the map that exists at that time, and deleting null does nothing.
                qAddPostRoutine([] { delete instance().data(); });
                return true;
            }();
            Q_UNUSED(registered);
        }
    }
    // Reached without a factory and also when the factory returns null. The preview has no page to
    // wait for, so it counts as loaded at once.
    if (!m_renderer) {
        m_renderer = std::make_unique<MapPreviewRenderer>(this, canvas);
        m_loaded = true;
    }
    layout->addWidget(m_renderer->widget());
    // Comes before the replay, so that a renderer made while the program is in the background
    // knows it before it is given anything to draw.
    m_renderer->setActive(m_active);
    replayInto(m_renderer.get());
}

// Brings a new renderer up to date. Order matters: items go in the order they were added, and the
// selection follows the markers because its marker must exist to be brought to the front. NaN
// coordinates are invalid and hide the user's dot.
void SharedMapView::replayInto(MapRenderer* renderer)
{
    for (int id : m_overlayOrder) {
        renderer->overlayAdded(id, m_overlays.value(id));
    }
    for (int id : m_annotationOrder) {
        renderer->annotationAdded(id, m_annotations.value(id));
    }
    if (m_selected) {
        renderer->annotationSelected(m_selected);
    }
    if (m_region.isValid()) {
        renderer->regionSet(m_region, false);
    }
    renderer->userLocationChanged(m_showsUserLocation ? m_userLocation
                                                      : MapCoordinate{qQNaN(), qQNaN()});
}

QWidget* SharedMapView::takeView(QWidget* parent)
{
    ensureCanvas();
    if (m_canvas->parentWidget() != parent) {
        m_canvas->setParent(parent);
    }
    // Qt hides a widget when its parent changes, so it has to be shown again.
    m_canvas->show();
    return m_canvas;
}

void SharedMapView::releaseView(QWidget* parent)
{
    // Only the present holder can let go: if screen B took the view before screen A releases it,
    // A's call does nothing. Without a parent the canvas survives the deletion of the screen.
    if (m_canvas && m_canvas->parentWidget() == parent) {
        m_canvas->hide();
        m_canvas->setParent(nullptr);
    }
}

int SharedMapView::addAnnotation(const MapPointAnnotation& annotation)
{
    // Markers and overlays draw from one counter, so an id never stands for both, and a removed id
    // is not handed out again.
    const int id = m_nextId++;
    m_annotations.insert(id, annotation);
    m_annotationOrder.append(id);
    if (m_renderer) {
        m_renderer->annotationAdded(id, annotation);
    }
    return id;
}

void SharedMapView::updateAnnotation(int id, const MapPointAnnotation& annotation)
{
    auto it = m_annotations.find(id);
    if (it == m_annotations.end()) {
        return;
    }
    *it = annotation;
    if (m_renderer) {
        m_renderer->annotationChanged(id, annotation);
    }
}

void SharedMapView::removeAnnotation(int id)
{
    if (!m_annotations.remove(id)) {
        return;
    }
    m_annotationOrder.removeOne(id);
    // Otherwise a later replay would select a marker that no longer exists.
    if (m_selected == id) {
        m_selected = 0;
    }
    if (m_renderer) {
        m_renderer->annotationRemoved(id);
    }
}

void SharedMapView::removeAnnotations()
{
    // All at once: one by one, each removal would search the order list again.
    const QList<int> ids = std::exchange(m_annotationOrder, {});
    // The state is emptied before the renderer hears of the first removal, so a renderer that
    // reads it back finds no half-removed set.
    m_annotations.clear();
    m_selected = 0;
    if (m_renderer) {
        for (int id : ids) {
            m_renderer->annotationRemoved(id);
        }
    }
}

void SharedMapView::selectAnnotation(int id)
{
    if (!m_annotations.contains(id)) {
        return;
    }
    m_selected = id;
    if (m_renderer) {
        m_renderer->annotationSelected(id);
    }
}

// Null for an unknown id. The pointer leads into the kept state, so do not hold it across a change
// to the markers.
const MapPointAnnotation* SharedMapView::annotation(int id) const
{
    auto it = m_annotations.constFind(id);
    return it == m_annotations.constEnd() ? nullptr : &*it;
}

int SharedMapView::addOverlay(const MapOverlay& overlay)
{
    const int id = m_nextId++;
    m_overlays.insert(id, overlay);
    m_overlayOrder.append(id);
    if (m_renderer) {
        m_renderer->overlayAdded(id, overlay);
    }
    return id;
}

void SharedMapView::appendToPolyline(int id, const MapCoordinate& coordinate, bool startsPart)
{
    auto it = m_overlays.find(id);
    auto* line = it == m_overlays.end() ? nullptr : std::get_if<MapPolyline>(&*it);
    // Also ends here when the id belongs to a circle or a ground image, for which get_if gives
    // null.
    if (!line || !coordinate.isValid()) {
        return;
    }
    // The first point begins the line's first part anyway.
    startsPart = startsPart && !line->points.isEmpty();
    if (startsPart) {
        // Must come before the append, as the size is then the new point's index. With 3 points
        // held, 3 is noted, and partRanges gives [0, 3) and [3, 4).
        line->partStarts.append(int(line->points.size()));
    }
    line->points.append(coordinate);
    if (m_renderer) {
        m_renderer->polylineExtended(id, coordinate, startsPart);
    }
}

void SharedMapView::removeOverlay(int id)
{
    if (!m_overlays.remove(id)) {
        return;
    }
    m_overlayOrder.removeOne(id);
    if (m_renderer) {
        m_renderer->overlayRemoved(id);
    }
}

void SharedMapView::removeOverlays()
{
    // A copy, because removeOverlay shortens m_overlayOrder during the loop.
    const QList<int> ids = m_overlayOrder;
    for (int id : ids) {
        removeOverlay(id);
    }
}

const MapOverlay* SharedMapView::overlay(int id) const
{
    auto it = m_overlays.constFind(id);
    return it == m_overlays.constEnd() ? nullptr : &*it;
}

void SharedMapView::setCenterCoordinate(const MapCoordinate& center, bool animated)
{
    if (!center.isValid()) {
        return;
    }
    // A centre alone makes no region, so the first one gets spans of 0.02 degrees; later ones keep
    // the spans in use.
    if (!m_region.isValid()) {
        m_region = {center, 0.02, 0.02};
    }
    m_region.center = center;
    if (m_renderer) {
        m_renderer->centerSet(center, animated);
    }
}

void SharedMapView::setRegion(const MapRegion& region, bool animated)
{
    if (!region.isValid()) {
        return;
    }
    m_region = region;
    if (m_renderer) {
        m_renderer->regionSet(region, animated);
    }
}

// Hiding the dot does not forget the position, so showing it again needs no new location.
void SharedMapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    if (m_renderer) {
        m_renderer->userLocationChanged(shows ? m_userLocation : MapCoordinate{qQNaN(), qQNaN()});
    }
}

void SharedMapView::updateLocationData(const MapCoordinate& location)
{
    if (!location.isValid()) {
        return;
    }
    // Kept even while the dot is hidden, for setShowsUserLocation to send later.
    m_userLocation = location;
    if (m_renderer && m_showsUserLocation) {
        m_renderer->userLocationChanged(location);
    }
}

void SharedMapView::reportLoaded()
{
    m_loaded = true;
    if (m_delegate) {
        m_delegate->mapViewDidFinishLoading(this);
    }
    emit loaded();
}

void SharedMapView::reportBlankTap(const MapCoordinate& coordinate)
{
    if (!coordinate.isValid()) {
        return;
    }
    if (m_delegate) {
        m_delegate->mapViewOnClickedBlank(this, coordinate);
    }
    emit blankTapped(coordinate);
}

void SharedMapView::reportPlaceTap(const QString& name, const MapCoordinate& coordinate)
{
    if (!coordinate.isValid()) {
        return;
    }
    if (m_delegate) {
        m_delegate->mapViewOnClickedPlace(this, name, coordinate);
    }
    emit placeTapped(name, coordinate);
}

void SharedMapView::reportAnnotationTap(int id)
{
    // Drops a tap on a marker that has been removed in the meantime.
    if (!m_annotations.contains(id)) {
        return;
    }
    if (m_delegate) {
        m_delegate->mapViewDidSelectAnnotation(this, id);
    }
    emit annotationTapped(id);
}

void SharedMapView::reportAnnotationDrag(int id, MapViewDelegate::DragState state,
                                         const MapCoordinate& coordinate)
{
    auto it = m_annotations.find(id);
    if (it == m_annotations.end()) {
        return;
    }
    if (coordinate.isValid()) {
        // The page has already moved the marker; only the kept state follows.
        it->coordinate = coordinate;
    }
    // Told even when the coordinate is invalid, so a change of drag state is not lost. The
    // iterator is not used from here on, as the delegate may remove the marker.
    if (m_delegate) {
        m_delegate->mapViewAnnotationDragStateChanged(this, id, state, coordinate);
    }
    emit annotationDragged(id, state, coordinate);
}

void SharedMapView::setActive(bool active)
{
    // Remembered for a renderer made later, which gets it in ensureCanvas.
    m_active = active;
    if (m_renderer) {
        m_renderer->setActive(active);
    }
}

void SharedMapView::reportRegion(const MapRegion& region)
{
    if (!region.isValid()) {
        return;
    }
    // Stored without calling regionSet: the renderer already shows this region, and sending it
    // back could set off another report.
    m_region = region;
    if (m_delegate) {
        m_delegate->mapViewRegionDidChange(this, region);
    }
    emit regionChanged(region);
}
