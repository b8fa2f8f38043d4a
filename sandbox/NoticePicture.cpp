/*
 * Draws a notice picture pixel by pixel into an RGB buffer and hands it to AvatarPicture for PNG
 * encoding. Positions are fractions of the width and height, so a thumbnail shows the same scene
 * as the full size.
 */
#include "sandbox/NoticePicture.h"

#include "sandbox/AvatarPicture.h"

#include <cmath>

namespace sandbox
{

QByteArray NoticePicture::png(int n, bool thumbnail)
{
    static const unsigned char kSkies[][3] = {
        {0x9f, 0xd8, 0xef}, {0xf6, 0xc8, 0x8f}, {0xc9, 0xe4, 0xb4}, {0xd9, 0xc6, 0xf0}};
    // The sky repeats every four numbers: 1 and 5 share one, while n also shifts the hill line
    // below.
    const unsigned char* sky = kSkies[std::abs(n) % 4];
    const int width = thumbnail ? 150 : 600;
    const int height = thumbnail ? 90 : 360;
    QByteArray rgb;
    rgb.reserve(width * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double fx = double(x) / width;
            const double fy = double(y) / height;
            const double hill = 0.62 + 0.12 * std::sin(fx * 6.0 + n);
            // The 0.6 is height over width in both sizes, which keeps the sun round: its radius is
            // 42 pixels at 600 wide.
            const bool sun = std::hypot(fx - 0.78, (fy - 0.25) * 0.6) < 0.07;
            unsigned char r = sky[0], g = sky[1], b = sky[2];
            if (sun) {
                r = 0xff, g = 0xe0, b = 0x66;
            } else if (fy > hill) {
                r = 0x3c, g = char(0x9a - int(40 * (fy - hill))), b = 0x5a;
            }
            rgb.append(char(r)).append(char(g)).append(char(b));
        }
    }
    return AvatarPicture::pngFromRgb(width, height, rgb);
}

} // namespace sandbox
