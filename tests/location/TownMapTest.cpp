// The sandbox town the map draws: its tiles, panoramas and street addresses agree with one
// another around the school. Here rather than in the sandbox's own windowless tests, since
// the town's names are drawn with the fonts of a GUI application.
#include "sandbox/TownMap.h"
#include "geo/CoordinateConverter.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// The tile holding a WGS-84 position at zoom z.
QPoint tileOf(const MapCoordinate& wgs, int z)
{
    const double n = std::pow(2.0, z);
    const double lat = wgs.latitude * std::numbers::pi / 180.0;
    return {
        int((wgs.longitude + 180.0) / 360.0 * n),
        int((1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * n)};
}

TEST(TownMapTest, TilesDrawTheTownAroundTheSchoolAndNothingFarAway)
{
    const MapCoordinate school{39.9087, 116.3975};
    sandbox::TownMap town(school);
    const QPoint at = tileOf(CoordinateConverter::bd09ToWgs84(school), 16);
    const QImage near = QImage::fromData(town.tilePng(16, at.x(), at.y()));
    ASSERT_EQ(near.size(), QSize(256, 256));
    const QImage far = QImage::fromData(town.tilePng(16, at.x() + 40, at.y()));
    ASSERT_EQ(far.size(), QSize(256, 256));
    // Far away one colour only; the school's tile has streets, blocks and grounds.
    QSet<QRgb> farColours;
    QSet<QRgb> nearColours;
    for (int y = 0; y < 256; y += 8) {
        for (int x = 0; x < 256; x += 8) {
            farColours.insert(far.pixel(x, y));
            nearColours.insert(near.pixel(x, y));
        }
    }
    EXPECT_EQ(farColours.size(), 1);
    EXPECT_GT(nearColours.size(), 4);
}

TEST(TownMapTest, PanoramasOnStreetsOnlyAndAddressesNameTheStreet)
{
    const MapCoordinate school{39.9087, 116.3975};
    sandbox::TownMap town(school);
    const MapCoordinate onStreet = town.offset(600, 0);    // on the street through the school
    const MapCoordinate inBlock = town.offset(150, 450);   // the middle of a block
    const MapCoordinate outside = town.offset(9000, 9000); // beyond the town
    const auto picture = town.panoramaJpeg(onStreet);
    ASSERT_TRUE(picture);
    EXPECT_EQ(QImage::fromData(*picture).size(), QSize(2048, 1024));
    EXPECT_FALSE(town.panoramaJpeg(inBlock));
    EXPECT_FALSE(town.panoramaJpeg(outside));
    EXPECT_FALSE(town.panoramaJpeg({NAN, 116.0}));
    EXPECT_TRUE(town.addressOf(onStreet).endsWith(QStringLiteral("号附近")));
    EXPECT_EQ(town.addressOf(school), QStringLiteral("阳光实验小学校园内"));
    // Offsets are in the service's datum: back in WGS-84 they lie the metres asked away.
    EXPECT_NEAR(CoordinateConverter::distanceMetres(CoordinateConverter::bd09ToWgs84(onStreet),
                                                    CoordinateConverter::bd09ToWgs84(school)),
                600.0, 5.0);
}
} // namespace
