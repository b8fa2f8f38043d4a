#pragma once
// How the shared map is drawn. SharedMapView keeps what is on the map and tells its renderer each
// change; a renderer reports the user's taps and drags back through SharedMapView's report calls.
// The app installs the Leaflet renderer on the web engine; without one (tests, no engine) the
// map keeps its state and draws a plain preview.
#include "location/map/MapOverlay.h"
#include "location/map/MapPointAnnotation.h"

#include <QtGlobal>

class QWidget;

class MapRenderer
{
public:
    virtual ~MapRenderer() = default;

    // The drawing widget, a child of the map's canvas, owned by the canvas.
    virtual QWidget* widget() = 0;

    virtual void annotationAdded(int id, const MapPointAnnotation& annotation) = 0;
    virtual void annotationChanged(int id, const MapPointAnnotation& annotation) = 0;
    virtual void annotationRemoved(int id) = 0;
    // Draws the marker in front of the others.
    virtual void annotationSelected(int id) = 0;
    virtual void overlayAdded(int id, const MapOverlay& overlay) = 0;
    virtual void overlayRemoved(int id) = 0;
    // A point was appended to the polyline overlay `id` (a valid coordinate); `startsPart`
    // when it begins a new part. The renderer extends the line it drew rather than drawing
    // it anew.
    virtual void polylineExtended(int id, const MapCoordinate& coordinate, bool startsPart) = 0;
    virtual void regionSet(const MapRegion& region, bool animated) = 0;
    virtual void centerSet(const MapCoordinate& center, bool animated) = 0;
    // The phone's own position as a dot; invalid hides it.
    virtual void userLocationChanged(const MapCoordinate& location) = 0;
    // The program went to the background (false) or came back: a renderer may hold its
    // drawing meanwhile and catch up on return.
    virtual void setActive(bool active) { Q_UNUSED(active) }
};
