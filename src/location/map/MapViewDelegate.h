#pragma once
// What the shared map tells the screen that shows it. A screen makes itself the delegate when
// it appears and clears it when it disappears; a delegate that is destroyed first clears
// itself. All calls arrive on the main thread.
#include "geo/MapCoordinate.h"

#include <QString>

class SharedMapView;

class MapViewDelegate
{
public:
    // Drag states of a draggable marker, as map kits number them.
    enum DragState {
        DragStateNone = 0,
        DragStateStarting = 1,
        DragStateDragging = 2,
        DragStateCanceling = 3,
        DragStateEnding = 4,
    };

    virtual ~MapViewDelegate();

    // The page is up and draws (once per map widget; a screen may draw before it).
    virtual void mapViewDidFinishLoading(SharedMapView*) {}
    // A tap on the map where there is no marker and no named place.
    virtual void mapViewOnClickedBlank(SharedMapView*, const MapCoordinate&) {}
    // A tap on a named place (a street or a landmark label of the map).
    virtual void mapViewOnClickedPlace(SharedMapView*, const QString&, const MapCoordinate&) {}
    // A tap on a marker; the marker is not kept selected (screens mark their own choice).
    virtual void mapViewDidSelectAnnotation(SharedMapView*, int) {}
    // A draggable marker's drag; the coordinate is where its point now is.
    virtual void mapViewAnnotationDragStateChanged(SharedMapView*, int, DragState,
                                                   const MapCoordinate&)
    {
    }
    // The shown region changed (by a screen or by the user's pan and zoom).
    virtual void mapViewRegionDidChange(SharedMapView*, const MapRegion&) {}
};
