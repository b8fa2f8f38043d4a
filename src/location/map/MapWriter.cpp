/*
 * Passes a screen's changes on to the shared map while the map accepts them from that screen, and
 * drops them otherwise. Calls without a result go through apply; the two that return an id test
 * canWrite themselves, so that they can answer 0. The test is made anew on each call, so the same
 * writer works again once its screen is back.
 */
#include "location/map/MapWriter.h"

#include "location/map/SharedMapView.h"

#include <QWidget>

MapWriter::MapWriter(SharedMapView* map, const MapViewDelegate* screen)
    : m_map(map), m_screen(screen)
{
}

bool MapWriter::canWrite() const
{
    // m_map turns null when the map is deleted, so a writer may outlive it. The screen pointer is
    // only handed on here, not followed.
    return m_map && m_map->takesChangesFrom(m_screen);
}

// The change runs before apply returns or not at all, which is why the callers' lambdas may
// capture their arguments by reference.
template <class Change> void MapWriter::apply(Change change) const
{
    if (canWrite()) {
        change(*m_map);
    }
}

int MapWriter::addAnnotation(const MapPointAnnotation& annotation)
{
    return canWrite() ? m_map->addAnnotation(annotation) : 0;
}

void MapWriter::updateAnnotation(int id, const MapPointAnnotation& annotation)
{
    apply([&](SharedMapView& map) { map.updateAnnotation(id, annotation); });
}

void MapWriter::removeAnnotation(int id)
{
    apply([&](SharedMapView& map) { map.removeAnnotation(id); });
}

void MapWriter::removeAnnotations()
{
    apply([](SharedMapView& map) { map.removeAnnotations(); });
}

void MapWriter::selectAnnotation(int id)
{
    apply([&](SharedMapView& map) { map.selectAnnotation(id); });
}

int MapWriter::addOverlay(const MapOverlay& overlay)
{
    return canWrite() ? m_map->addOverlay(overlay) : 0;
}

void MapWriter::appendToPolyline(int id, const MapCoordinate& coordinate, bool startsPart)
{
    apply([&](SharedMapView& map) { map.appendToPolyline(id, coordinate, startsPart); });
}

void MapWriter::removeOverlay(int id)
{
    apply([&](SharedMapView& map) { map.removeOverlay(id); });
}

void MapWriter::removeOverlays()
{
    apply([](SharedMapView& map) { map.removeOverlays(); });
}

void MapWriter::setCenterCoordinate(const MapCoordinate& center, bool animated)
{
    apply([&](SharedMapView& map) { map.setCenterCoordinate(center, animated); });
}

void MapWriter::setRegion(const MapRegion& region, bool animated)
{
    apply([&](SharedMapView& map) { map.setRegion(region, animated); });
}

void MapWriter::setShowsUserLocation(bool shows)
{
    apply([&](SharedMapView& map) { map.setShowsUserLocation(shows); });
}

void MapWriter::updateLocationData(const MapCoordinate& location)
{
    apply([&](SharedMapView& map) { map.updateLocationData(location); });
}
