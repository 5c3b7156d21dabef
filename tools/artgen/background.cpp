// Night meadow: a deep blue-green sky fading into dark grass, with soft texture and a few stars.
#include "background.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Paints the picture pixel by pixel: a wavy line splits each column into sky above and grass
// below, both sides mix a vertical fade with noise, and Channel turns the sums into bytes. Its
// floor of 24 keeps pixels from coming out black.
std::uint8_t Channel(float v)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 24L, 255L));
}

} // namespace

RgbImage BuildBackground()
{
    RgbImage image(kBackgroundWidth, kBackgroundHeight);
    const float horizon = 150.0f;
    for (int y = 0; y < kBackgroundHeight; ++y) {
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const float fx = float(x);
            const float fy = float(y);
            float r;
            float g;
            float b;
            // The two waves move the line by at most 28, so it stays between 122 and 178 and
            // neither division by a height below can meet zero.
            const float hill = horizon + 18.0f * std::sin(fx * 0.011f) + 10.0f * std::sin(fx * 0.027f + 1.0f);
            if (fy < hill) {
                const float t = fy / hill;
                // Scaling y by 2.5 squeezes the noise vertically, which leaves flat, wide clouds.
                const float cloud = Fractal(fx, fy * 2.5f, 90.0f, 17);
                r = 26 + 20 * t + 10 * cloud;
                g = 36 + 34 * t + 12 * cloud;
                b = 64 + 24 * t + 14 * cloud;
                // The limit on t keeps stars out of the lowest fifth of the sky.
                if (Random01(x, y, 23) > 0.9975f && t < 0.8f)
                    r = g = b = 150 + 80 * Random01(x, y, 29);
            } else {
                const float t = std::clamp((fy - hill) / (kBackgroundHeight - hill), 0.0f, 1.0f);
                const float broad = Fractal(fx, fy * 2.0f, 60.0f, 31);
                const float fine = Fractal(fx, fy * 3.0f, 6.0f, 37);
                r = 30 + 16 * t + 16 * broad + 6 * fine;
                g = 52 + 40 * t + 24 * broad + 10 * fine;
                b = 30 + 10 * t + 8 * broad;
                if (fy - hill < 3.0f) {
                    r *= 0.8f;
                    g *= 0.8f;
                    b *= 0.8f;
                }
            }
            image.Set(x, y, {Channel(r), Channel(g), Channel(b)});
        }
    }
    return image;
}

} // namespace artgen
