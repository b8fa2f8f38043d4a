#pragma once
// The map drawn without a web engine: circles, lines and markers projected onto a plain
// background, so that a map screen still shows where things are when the engine is missing
// and tests can look at it. No tiles, no panning.
#include "location/map/MapRenderer.h"

#include <QPointer>

class SharedMapView;
class MapPreviewWidget;

class MapPreviewRenderer : public MapRenderer
{
public:
    MapPreviewRenderer(SharedMapView* map, QWidget* canvas);
    ~MapPreviewRenderer() override;

    QWidget* widget() override;
    void annotationAdded(int, const MapPointAnnotation&) override { update(); }
    void annotationChanged(int, const MapPointAnnotation&) override { update(); }
    void annotationRemoved(int) override { update(); }
    void annotationSelected(int) override { update(); }
    void overlayAdded(int, const MapOverlay&) override { update(); }
    void overlayRemoved(int) override { update(); }
    void polylineExtended(int id, const MapCoordinate& coordinate, bool startsPart) override;
    void regionSet(const MapRegion&, bool) override { update(); }
    void centerSet(const MapCoordinate&, bool) override { update(); }
    void userLocationChanged(const MapCoordinate&) override { update(); }

private:
    void update();

    SharedMapView* m_map;
    QPointer<MapPreviewWidget> m_widget;
};
