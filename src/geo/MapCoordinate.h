#pragma once
// A position on the map and a region around it. Every coordinate the map layer takes or gives
// is in the service's datum (BD-09, what the "*_baidu" fields, the school and the geofences
// carry); the layer converts to WGS-84 only to draw on standard tiles.
#include <QMetaType>

struct MapCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    // Finite, |latitude| <= 90 and |longitude| <= 180; anything else is never drawn and never
    // moves the map.
    bool isValid() const;
    bool operator==(const MapCoordinate& other) const = default;
};

// A centre with the full height and width of the shown area, in degrees.
struct MapRegion {
    MapCoordinate center;
    double latitudeSpan = 0.0;
    double longitudeSpan = 0.0;

    bool isValid() const;
    bool operator==(const MapRegion& other) const = default;
};

Q_DECLARE_METATYPE(MapCoordinate)
