#include "location/map/MapWriter.h"

#include "location/map/BDMapView.h"

#include <QWidget>

MapWriter::MapWriter(BDMapView* map, const MapViewDelegate* screen) : m_map(map), m_screen(screen)
{
}

bool MapWriter::canWrite() const
{
    return m_map && m_map->takesChangesFrom(m_screen);
}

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
    apply([&](BDMapView& map) { map.updateAnnotation(id, annotation); });
}

void MapWriter::removeAnnotation(int id)
{
    apply([&](BDMapView& map) { map.removeAnnotation(id); });
}

void MapWriter::removeAnnotations()
{
    apply([](BDMapView& map) { map.removeAnnotations(); });
}

void MapWriter::selectAnnotation(int id)
{
    apply([&](BDMapView& map) { map.selectAnnotation(id); });
}

int MapWriter::addOverlay(const MapOverlay& overlay)
{
    return canWrite() ? m_map->addOverlay(overlay) : 0;
}

void MapWriter::appendToPolyline(int id, const MapCoordinate& coordinate, bool startsPart)
{
    apply([&](BDMapView& map) { map.appendToPolyline(id, coordinate, startsPart); });
}

void MapWriter::removeOverlay(int id)
{
    apply([&](BDMapView& map) { map.removeOverlay(id); });
}

void MapWriter::removeOverlays()
{
    apply([](BDMapView& map) { map.removeOverlays(); });
}

void MapWriter::setCenterCoordinate(const MapCoordinate& center, bool animated)
{
    apply([&](BDMapView& map) { map.setCenterCoordinate(center, animated); });
}

void MapWriter::setRegion(const MapRegion& region, bool animated)
{
    apply([&](BDMapView& map) { map.setRegion(region, animated); });
}

void MapWriter::setShowsUserLocation(bool shows)
{
    apply([&](BDMapView& map) { map.setShowsUserLocation(shows); });
}

void MapWriter::updateLocationData(const MapCoordinate& location)
{
    apply([&](BDMapView& map) { map.updateLocationData(location); });
}
