#pragma once
// A named place of the map that a tap may choose (a park, a library...), read from GeoJSON
// points with a "name" property. Coordinates are WGS-84, as GeoJSON has them.
#include "geo/MapCoordinate.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct MapPlace {
    QString name;
    MapCoordinate wgs84;

    // The named points of a FeatureCollection (or of a single Feature), the first `limit` of
    // them when it is not negative; features that are not points, have no name or lie out of
    // range are left out, and text that is not GeoJSON gives none. Names are cut to a length a
    // screen can show.
    static QList<MapPlace> fromGeoJson(const QByteArray& json, qsizetype limit = -1);
};
