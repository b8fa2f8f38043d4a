// A button's drawn plate keeps its rounded ends at any width: the ends of a wide button are
// those of a narrow one, and its right end mirrors its left (a plate drawn at one size and
// stretched to another flattened its ends unevenly).
#include "platform/Button.h"
#include "ui/UiPictures.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

const QColor kPlate(61, 171, 194);

// The button's left and right ends, each as a strip seen from its own outer edge.
std::pair<QImage, QImage> endsOf(int width)
{
    Button button;
    button.resize(width, 44);
    setPlateBackground(&button, kPlate);
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int strip = 10;
    return {shown.copy(0, 0, strip, shown.height()),
            shown.copy(shown.width() - strip, 0, strip, shown.height()).mirrored(true, false)};
}

// Alike but for the last bit of the edges' smoothing.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2) {
                return false;
            }
        }
    }
    return true;
}

TEST(PlateBackground, ARoundedPlateKeepsItsEndsAtAnyWidth)
{
    const auto [narrowLeft, narrowRight] = endsOf(60);
    EXPECT_TRUE(alike(narrowRight, narrowLeft));
    for (int width : {120, 315, 600}) {
        SCOPED_TRACE(width);
        const auto [left, right] = endsOf(width);
        EXPECT_TRUE(alike(left, narrowLeft));
        EXPECT_TRUE(alike(right, left));
    }
    // Round, not square: the corner is not the plate's, the middle of the end is.
    EXPECT_NE(narrowLeft.pixelColor(0, 0), kPlate);
    EXPECT_EQ(narrowLeft.pixelColor(0, 22), kPlate);
    EXPECT_EQ(narrowLeft.pixelColor(6, 0), kPlate);
}

} // namespace
