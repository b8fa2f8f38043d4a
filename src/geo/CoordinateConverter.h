#pragma once
// Converts between the service's datum (BD-09), the obfuscated national datum it is built on
// (GCJ-02) and WGS-84, which standard tiles and positioning use. Outside China GCJ-02 equals
// WGS-84, so only the BD-09 offset applies there. The inverses are solved iteratively, so a
// round trip stays within a few centimetres.
#include "geo/MapCoordinate.h"

class CoordinateConverter
{
public:
    CoordinateConverter() = delete;

    static MapCoordinate bd09ToWgs84(const MapCoordinate& bd09);
    static MapCoordinate wgs84ToBd09(const MapCoordinate& wgs84);

    static MapCoordinate gcj02ToBd09(const MapCoordinate& gcj02);
    static MapCoordinate bd09ToGcj02(const MapCoordinate& bd09);
    static MapCoordinate wgs84ToGcj02(const MapCoordinate& wgs84);
    static MapCoordinate gcj02ToWgs84(const MapCoordinate& gcj02);

    // Great-circle distance in metres.
    static double distanceMetres(const MapCoordinate& a, const MapCoordinate& b);
};
