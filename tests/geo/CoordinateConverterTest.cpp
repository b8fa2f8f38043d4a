#include "geo/CoordinateConverter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Place {
    const char* name;
    MapCoordinate wgs84;
};

// Places across the country's extent, and one outside it where only the BD-09 offset applies.
const Place kPlaces[] = {
    {"capital", {39.9087, 116.3975}},    {"coast", {31.2304, 121.4737}},
    {"south", {22.5431, 114.0579}},      {"west", {43.8256, 87.6168}},
    {"north-east", {45.8038, 126.5350}}, {"island", {20.0440, 110.1999}},
    {"outside", {48.8566, 2.3522}},
};

TEST(CoordinateConverterTest, RoundTripsStayWithinAMetre)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const MapCoordinate bd = CoordinateConverter::wgs84ToBd09(place.wgs84);
        const MapCoordinate back = CoordinateConverter::bd09ToWgs84(bd);
        EXPECT_LT(CoordinateConverter::distanceMetres(place.wgs84, back), 1.0);
        const MapCoordinate gcj = CoordinateConverter::wgs84ToGcj02(place.wgs84);
        EXPECT_LT(CoordinateConverter::distanceMetres(place.wgs84,
                                                      CoordinateConverter::gcj02ToWgs84(gcj)),
                  1.0);
    }
}

TEST(CoordinateConverterTest, OffsetsHaveTheKnownSizeAndDirection)
{
    // In China the service's datum lies a few hundred metres north-east of WGS-84; outside
    // it only the fixed BD-09 shift of roughly a kilometre's hundredth of a degree remains.
    const MapCoordinate capital = kPlaces[0].wgs84;
    const MapCoordinate bd = CoordinateConverter::wgs84ToBd09(capital);
    const double metres = CoordinateConverter::distanceMetres(capital, bd);
    EXPECT_GT(metres, 300.0);
    EXPECT_LT(metres, 1500.0);
    EXPECT_GT(bd.latitude, capital.latitude);
    EXPECT_GT(bd.longitude, capital.longitude);

    const MapCoordinate paris = kPlaces[6].wgs84;
    EXPECT_EQ(CoordinateConverter::wgs84ToGcj02(paris), paris);
    const MapCoordinate parisBd = CoordinateConverter::wgs84ToBd09(paris);
    EXPECT_NEAR(parisBd.latitude - paris.latitude, 0.006, 0.001);
    EXPECT_NEAR(parisBd.longitude - paris.longitude, 0.0065, 0.001);
}

TEST(CoordinateConverterTest, InvalidPositionsPassThroughUntouched)
{
    const MapCoordinate cases[] = {{NAN, 116.0}, {91.0, 116.0}, {39.0, 181.0}, {-90.5, 0.0}};
    for (const MapCoordinate& c : cases) {
        EXPECT_FALSE(c.isValid());
        const MapCoordinate out = CoordinateConverter::bd09ToWgs84(c);
        EXPECT_FALSE(out.isValid());
    }
    EXPECT_TRUE((MapCoordinate{-90.0, 180.0}).isValid());
}
} // namespace
