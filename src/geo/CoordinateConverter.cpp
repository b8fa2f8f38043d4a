/*
 * Converts map coordinates between WGS-84, GCJ-02 and BD-09 and measures distances on a sphere.
 * The steps from WGS-84 to GCJ-02 and on to BD-09 are direct formulas; the way back searches for
 * the input whose forward result matches. Conversions between the outer two systems chain through
 * GCJ-02. The conversions return invalid coordinates unchanged, and the WGS-84/GCJ-02 steps do the
 * same outside a bounding box.
 */
#include "geo/CoordinateConverter.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kBdPi = kPi * 3000.0 / 180.0;
// Krasovsky 1940, which the national datum's offset is defined on.
constexpr double kAxis = 6378245.0;
constexpr double kEccentricity2 = 0.00669342162296594323;

// A plain rectangle, not the border: neighbouring land inside it is shifted as well.
bool outsideChina(const MapCoordinate& c)
{
    return c.longitude < 72.004 || c.longitude > 137.8347 || c.latitude < 0.8293 ||
           c.latitude > 55.8271;
}

// Takes degrees east of 105 and north of 35 and gives metres, which wgs84ToGcj02 turns into
// degrees. At x = y = 0 the sines vanish and -100 remains.
double offsetLatitude(double x, double y)
{
    double r =
        -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return r;
}

double offsetLongitude(double x, double y)
{
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return r;
}

// Solves forward(x) == target by fixed-point steps; the offsets are small and smooth, so a
// handful of steps reach far below a millimetre.
template <typename Forward> MapCoordinate invert(const MapCoordinate& target, Forward forward)
{
    // The target is already close to the answer. If forward added exactly 0.006, the first step
    // would subtract 0.006 and the second would find no difference and stop.
    MapCoordinate guess = target;
    for (int i = 0; i < 30; ++i) {
        const MapCoordinate there = forward(guess);
        const double dLat = there.latitude - target.latitude;
        const double dLng = there.longitude - target.longitude;
        guess.latitude -= dLat;
        guess.longitude -= dLng;
        // 1e-10 degrees of latitude is about 0.01 mm; the loop's limit ends the search even if
        // this is not reached.
        if (std::fabs(dLat) < 1e-10 && std::fabs(dLng) < 1e-10) {
            break;
        }
    }
    return guess;
}
} // namespace

MapCoordinate CoordinateConverter::gcj02ToBd09(const MapCoordinate& gcj02)
{
    if (!gcj02.isValid()) {
        return gcj02;
    }
    const double x = gcj02.longitude;
    const double y = gcj02.latitude;
    // Treats the pair as a point in a plane, nudges its radius and angle slightly, then adds a
    // constant shift. Latitude is the sine part and comes first in the result.
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kBdPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kBdPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

MapCoordinate CoordinateConverter::bd09ToGcj02(const MapCoordinate& bd09)
{
    if (!bd09.isValid()) {
        return bd09;
    }
    return invert(bd09, gcj02ToBd09);
}

MapCoordinate CoordinateConverter::wgs84ToGcj02(const MapCoordinate& wgs84)
{
    if (!wgs84.isValid() || outsideChina(wgs84)) {
        return wgs84;
    }
    const double x = wgs84.longitude - 105.0;
    const double y = wgs84.latitude - 35.0;
    double dLat = offsetLatitude(x, y);
    double dLng = offsetLongitude(x, y);
    const double radLat = wgs84.latitude / 180.0 * kPi;
    double magic = std::sin(radLat);
    magic = 1 - kEccentricity2 * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Divides metres by the ellipsoid's radius of curvature along the meridian, and below by the
    // radius of the parallel, which shrinks with cos(latitude); 180 / pi makes degrees of the
    // radians.
    dLat = (dLat * 180.0) / ((kAxis * (1 - kEccentricity2)) / (magic * sqrtMagic) * kPi);
    dLng = (dLng * 180.0) / (kAxis / sqrtMagic * std::cos(radLat) * kPi);
    return {wgs84.latitude + dLat, wgs84.longitude + dLng};
}

MapCoordinate CoordinateConverter::gcj02ToWgs84(const MapCoordinate& gcj02)
{
    if (!gcj02.isValid() || outsideChina(gcj02)) {
        return gcj02;
    }
    return invert(gcj02, wgs84ToGcj02);
}

MapCoordinate CoordinateConverter::bd09ToWgs84(const MapCoordinate& bd09)
{
    return gcj02ToWgs84(bd09ToGcj02(bd09));
}

MapCoordinate CoordinateConverter::wgs84ToBd09(const MapCoordinate& wgs84)
{
    return gcj02ToBd09(wgs84ToGcj02(wgs84));
}

double CoordinateConverter::distanceMetres(const MapCoordinate& a, const MapCoordinate& b)
{
    constexpr double earthRadius = 6371008.8;
    const double lat1 = a.latitude * kPi / 180.0;
    const double lat2 = b.latitude * kPi / 180.0;
    const double dLat = lat2 - lat1;
    const double dLng = (b.longitude - a.longitude) * kPi / 180.0;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN. One
    // degree of latitude comes to about 111195 m.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}
