#pragma once
// The sandbox's town around its school: named streets on a grid, blocks, a river, a park and
// the school grounds, laid out in metres around the school. It draws standard map tiles
// (Web Mercator, WGS-84) of it, a street-level panorama per street, and names the street
// nearest a position, so that positions, addresses, tiles and panoramas agree. Thread-safe.
#include "geo/MapCoordinate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace sandbox
{

class TownMap
{
public:
    // The town of the seed's school (its position in the service's datum).
    static const TownMap& shared();

    explicit TownMap(const MapCoordinate& schoolServiceDatum);

    // A 256-pixel PNG tile of the standard {z}/{x}/{y} scheme.
    QByteArray tilePng(int z, int x, int y) const;
    // An equirectangular JPEG looking round the street at that position (service datum), or
    // none where there is no street close by.
    std::optional<QByteArray> panoramaJpeg(const MapCoordinate& serviceDatum) const;
    // "<street>NN号附近" for a position (service datum), or the district's name out of town.
    QString addressOf(const MapCoordinate& serviceDatum) const;
    // The position (service datum) east and north of the school by these metres.
    MapCoordinate offset(double eastMetres, double northMetres) const;

    // A named place of the town (park, library, hospital...), drawn on the tiles with its name.
    struct Place {
        QString name;
        double east = 0.0; // metres east of the school
        double north = 0.0;
    };
    static QList<Place> places();
    // The places as GeoJSON points (WGS-84, as GeoJSON has it) with a "name" property, for
    // the map page to tell a tap on a place from a tap on a blank spot.
    QByteArray placesGeoJson() const;

    struct Street {
        QString name;
        bool eastWest = true;
        double at = 0.0; // metres north (east-west streets) or east (north-south streets)
    };

private:
    // Metres east and north of the school of a WGS-84 position.
    std::pair<double, double> metres(const MapCoordinate& wgs84) const;
    std::optional<Street> streetNear(double east, double north, double within) const;

    MapCoordinate m_centerWgs;
};

} // namespace sandbox
