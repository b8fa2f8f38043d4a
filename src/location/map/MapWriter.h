#pragma once
// How a map screen changes the shared map. A screen writes through the writer made for it; the
// map takes the change only while that screen is its delegate, the one screen showing it. A
// screen that is covered or gone has its changes dropped (its late replies and its timers
// cannot draw on another screen's map) and draws again from its own state when it shows the
// map next. Reads go to the map itself.
#include "geo/MapCoordinate.h"
#include "location/map/MapOverlay.h"
#include "location/map/MapPointAnnotation.h"

#include <QPointer>

class SharedMapView;
class MapViewDelegate;

class MapWriter
{
public:
    MapWriter(SharedMapView* map, const MapViewDelegate* screen);

    // Whether the map takes this screen's changes now.
    bool canWrite() const;

    // 0 when the change was dropped.
    int addAnnotation(const MapPointAnnotation& annotation);
    void updateAnnotation(int id, const MapPointAnnotation& annotation);
    void removeAnnotation(int id);
    void removeAnnotations();
    void selectAnnotation(int id);

    // 0 when the change was dropped.
    int addOverlay(const MapOverlay& overlay);
    void appendToPolyline(int id, const MapCoordinate& coordinate, bool startsPart = false);
    void removeOverlay(int id);
    void removeOverlays();

    void setCenterCoordinate(const MapCoordinate& center, bool animated);
    void setRegion(const MapRegion& region, bool animated);

    void setShowsUserLocation(bool shows);
    void updateLocationData(const MapCoordinate& location);

private:
    template <class Change> void apply(Change change) const;

    QPointer<SharedMapView> m_map;
    const MapViewDelegate* m_screen;
};
