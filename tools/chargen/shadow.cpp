// An ordered dither of dark and transparent pixels, denser toward the middle, reads as a
// soft shadow even though the archive has no partial transparency.
#include "shadow.h"

#include <array>

namespace chargen {

Frame BuildShadow()
{
    // 4 × 4 Bayer thresholds: a density of 8/16 gives an even checkerboard.
    constexpr std::array<std::array<int, 4>, 4> kBayer{{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
    constexpr double kRadiusX = 13.5, kRadiusY = 5.6;
    constexpr double kCentreX = kShadowWidth / 2.0, kCentreY = kShadowHeight / 2.0;

    Frame shadow(kShadowWidth, kShadowHeight);
    for (int y = 0; y < kShadowHeight; ++y) {
        for (int x = 0; x < kShadowWidth; ++x) {
            const double dx = (x + 0.5 - kCentreX) / kRadiusX, dy = (y + 0.5 - kCentreY) / kRadiusY;
            const double r2 = dx * dx + dy * dy;
            const int density = r2 < 0.4 ? 10 : r2 < 0.75 ? 8 : r2 < 1.0 ? 4 : 0;
            if (density > kBayer[y % 4][x % 4])
                shadow.Set(x, y, Material::Outline, kShadowColour);
        }
    }
    return shadow;
}

} // namespace chargen
