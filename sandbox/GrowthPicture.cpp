/*
 * Paints a small scene pixel by pixel into a packed RGB buffer and has AvatarPicture encode it.
 * The number n picks the colours and shifts the balloon sideways, and nothing is kept between
 * calls. Shapes are placed in fractions of the width and height, so one set of tests draws both
 * sizes.
 */
#include "sandbox/GrowthPicture.h"

#include "sandbox/AvatarPicture.h"

#include <cmath>
#include <cstdlib>

namespace sandbox
{

QByteArray GrowthPicture::png(int n, bool thumbnail)
{
    static const unsigned char kPapers[][3] = {
        {0xfd, 0xf6, 0xe3}, {0xe8, 0xf4, 0xfb}, {0xf1, 0xfa, 0xe8}, {0xfb, 0xec, 0xf2}};
    static const unsigned char kBalloons[][3] = {
        {0xe5, 0x4b, 0x4b}, {0x3d, 0x8b, 0xe0}, {0xf2, 0xb1, 0x34}, {0x6c, 0xc0, 0x5a}};
    // The two lowest base-4 digits of n choose the colours, which gives 16 pairs: n = 6 takes
    // paper 6 % 4 = 2 and balloon 6 / 4 = 1.
    const unsigned char* paper = kPapers[std::abs(n) % 4];
    const unsigned char* balloon = kBalloons[std::abs(n / 4) % 4];
    const int width = thumbnail ? 160 : 480;
    const int height = thumbnail ? 160 : 360;
    QByteArray rgb;
    rgb.reserve(width * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double fx = double(x) / width;
            const double fy = double(y) / height;
            unsigned char r = paper[0], g = paper[1], b = paper[2];
            const bool ground = fy > 0.8;
            const bool house = fx > 0.15 && fx < 0.45 && fy > 0.5 && fy <= 0.8;
            const bool roof = fy > 0.3 && fy <= 0.5 && std::abs(fx - 0.3) < (fy - 0.3) * 0.9;
            const bool sun = std::hypot(fx - 0.2, fy - 0.15) < 0.08;
            const double bx = 0.7 + 0.05 * std::sin(n);
            const bool ball = std::hypot(fx - bx, (fy - 0.35) * 0.8) < 0.1;
            const bool string = std::abs(fx - bx) < 0.004 && fy > 0.43 && fy < 0.8;
            // The first match wins, so earlier shapes cover later ones: the balloon reaches down
            // to 0.475 and hides the top of the string, which starts at 0.43.
            if (ground) {
                r = 0x7a, g = 0xc0, b = 0x5c;
            } else if (house) {
                r = 0xf5, g = 0xd0, b = 0x9a;
            } else if (roof) {
                r = 0xc0, g = 0x50, b = 0x3a;
            } else if (sun) {
                r = 0xff, g = 0xc8, b = 0x30;
            } else if (ball) {
                r = balloon[0], g = balloon[1], b = balloon[2];
            } else if (string) {
                r = g = b = 0x60;
            }
            rgb.append(char(r)).append(char(g)).append(char(b));
        }
    }
    return AvatarPicture::pngFromRgb(width, height, rgb);
}

} // namespace sandbox
