/*
 * Checks positions and regions before use: NaN and infinity fail, exactly 90 or 180 degrees
 * passes, and a span of zero fails.
 */
#include "geo/MapCoordinate.h"

#include <cmath>

bool MapCoordinate::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
           std::fabs(longitude) <= 180.0;
}

bool MapRegion::isValid() const
{
    return center.isValid() && std::isfinite(latitudeSpan) && std::isfinite(longitudeSpan) &&
           latitudeSpan > 0.0 && longitudeSpan > 0.0;
}
