#pragma once
// The one map of the process, shared by every map screen (location map, footprints, geofence
// editor). It keeps what the screens put on it (markers, overlays, region, the phone's dot)
// and hands each change to its renderer; the screen that shows it parents its widget, becomes
// its delegate, clears what earlier screens drew and gives the widget back when it leaves.
// Screens change it through writer(this) (MapWriter.h), so that only the screen showing the
// map changes it.
// Coordinates are in the service's datum (see MapCoordinate.h). Main thread only.
#include "geo/MapCoordinate.h"
#include "location/map/MapOverlay.h"
#include "location/map/MapPointAnnotation.h"
#include "location/map/MapViewDelegate.h"
#include "location/map/MapWriter.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QtNumeric>

#include <functional>
#include <memory>

class MapRenderer;
class QWidget;

class SharedMapView : public QObject
{
    Q_OBJECT
public:
    // Makes the renderer for a new map widget (`canvas`, the widget screens parent); none
    // means the plain preview. Installed once at start-up by the app, replaced by tests.
    using RendererFactory = std::function<std::unique_ptr<MapRenderer>(SharedMapView*, QWidget*)>;

    static SharedMapView* shareInstance();
    static void setRendererFactory(RendererFactory factory);

    ~SharedMapView() override;

    // --- Showing the map ---
    // Parents the map's widget to `parent` (creating it, and its renderer, on first use or
    // after a parent deleted it), shows it and returns it for the screen to place.
    QWidget* takeView(QWidget* parent);
    // Unparents and hides the widget when `parent` still holds it; another screen may have
    // taken it since, which this leaves alone.
    void releaseView(QWidget* parent);
    // The widget while one exists (it may have no parent).
    QWidget* view() const { return m_canvas; }
    // Whether the renderer reported its page drawn (the preview is at once).
    bool isLoaded() const { return m_loaded; }

    void setDelegate(MapViewDelegate* delegate) { m_delegate = delegate; }
    MapViewDelegate* delegate() const { return m_delegate; }
    // Called by the delegate's destructor.
    void delegateDestroyed(MapViewDelegate* delegate);
    // Whether a screen's changes are taken: only the delegate's, the screen showing the map.
    bool takesChangesFrom(const MapViewDelegate* screen) const
    {
        return screen && screen == m_delegate;
    }
    // What `screen` changes the map through.
    MapWriter writer(const MapViewDelegate* screen) { return MapWriter(this, screen); }

    // --- Markers ---
    // Returns the new marker's id (ids are never reused). A marker with an invalid coordinate
    // is kept but not drawn.
    int addAnnotation(const MapPointAnnotation& annotation);
    // Replaces a marker's position, picture, flags and model; unknown ids are ignored.
    void updateAnnotation(int id, const MapPointAnnotation& annotation);
    void removeAnnotation(int id);
    // Removes every marker.
    void removeAnnotations();
    // Draws the marker in front (the chosen marker).
    void selectAnnotation(int id);
    // Markers in the order they were added.
    QList<int> annotationIds() const { return m_annotationOrder; }
    const MapPointAnnotation* annotation(int id) const;

    // --- Overlays ---
    int addOverlay(const MapOverlay& overlay);
    // Extends the polyline overlay `id` by one point, joined to its last point or, with
    // `startsPart`, beginning a new part; a path that grows piece by piece stays one overlay.
    // Ignored for an unknown id, an overlay that is no polyline and an invalid coordinate.
    void appendToPolyline(int id, const MapCoordinate& coordinate, bool startsPart = false);
    void removeOverlay(int id);
    void removeOverlays();
    QList<int> overlayIds() const { return m_overlayOrder; }
    const MapOverlay* overlay(int id) const;

    // --- Region ---
    // Invalid centres and regions are ignored (they never move the map).
    void setCenterCoordinate(const MapCoordinate& center, bool animated);
    void setRegion(const MapRegion& region, bool animated);
    MapRegion region() const { return m_region; }

    // --- The phone's own position ---
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    void updateLocationData(const MapCoordinate& location);
    MapCoordinate userLocation() const { return m_userLocation; }

    // --- Reports from the renderer (tests use them as the user's hand) ---
    void reportLoaded();
    void reportBlankTap(const MapCoordinate& coordinate);
    void reportPlaceTap(const QString& name, const MapCoordinate& coordinate);
    void reportAnnotationTap(int id);
    void reportAnnotationDrag(int id, MapViewDelegate::DragState state,
                              const MapCoordinate& coordinate);
    // The user panned or zoomed; the region follows without telling the renderer back.
    void reportRegion(const MapRegion& region);
    // The renderer has painted every change handed to it so far, with this many markers.
    void reportDrawn(int markers) { emit drawn(markers); }
    // The program's background (false) and foreground (true) hooks.
    void setActive(bool active);
    bool isActive() const { return m_active; }

signals:
    // The same events as the delegate's, for observers that are not the showing screen.
    void loaded();
    void annotationTapped(int id);
    void blankTapped(const MapCoordinate& coordinate);
    void placeTapped(const QString& name, const MapCoordinate& coordinate);
    void annotationDragged(int id, int state, const MapCoordinate& coordinate);
    void regionChanged(const MapRegion& region);
    void drawn(int markers);

private:
    SharedMapView();
    void ensureCanvas();
    void replayInto(MapRenderer* renderer);

    QPointer<QWidget> m_canvas;
    std::unique_ptr<MapRenderer> m_renderer;
    MapViewDelegate* m_delegate = nullptr;
    bool m_loaded = false;
    bool m_active = true;

    QMap<int, MapPointAnnotation> m_annotations;
    QList<int> m_annotationOrder;
    QMap<int, MapOverlay> m_overlays;
    QList<int> m_overlayOrder;
    int m_nextId = 1;
    int m_selected = 0;
    MapRegion m_region;
    bool m_showsUserLocation = false;
    MapCoordinate m_userLocation{qQNaN(), qQNaN()};
};
