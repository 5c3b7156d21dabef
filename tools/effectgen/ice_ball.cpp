// Drawing the ice ball: a radial glow with a faint six-pointed frost star, supersampled.
#include "ice_ball.h"

#include <algorithm>
#include <cmath>

namespace effectgen {
namespace {

constexpr int kSamples = 4; // per axis, per pixel
constexpr double kPi = 3.14159265358979323846;

// How much light a point gives, 0..1, d = distance from the centre in units of the radius.
double GlowAt(double d, double angle)
{
    if (d >= 1.0)
        return 0.0;
    const double rim = 1.0 - d;
    // A wide halo that reaches zero exactly at the rim, fading softly toward it.
    const double halo = std::pow(1.0 - d * d, 1.2) * 0.85;
    // The hot core, small.
    const double core = 0.35 * std::exp(-(d / 0.25) * (d / 0.25));
    // Six thin frost rays, strongest near the core, gone at the rim.
    const double ray = std::pow(std::abs(std::cos(3.0 * angle)), 40.0) * std::pow(rim, 2.0) * 0.35;
    return std::min(1.0, halo + core + ray);
}

// Ice colours: faint light is deep blue, bright light turns white, so blue always leads.
struct Light {
    double r = 0, g = 0, b = 0;
};
Light IceColour(double glow)
{
    return {255 * std::pow(glow, 2.0), 255 * std::pow(glow, 1.2), 255 * std::pow(glow, 0.5)};
}

std::uint8_t Channel(double v)
{
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Picture DrawIceBall(int size)
{
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.pixels.resize(std::size_t(size) * std::size_t(size));
    const double centre = size / 2.0;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Light sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples - centre;
                    const double py = y + (sy + 0.5) / kSamples - centre;
                    // Turned a little so that no ray lies exactly along the pixel grid.
                    const Light l = IceColour(GlowAt(std::hypot(px, py) / radius, std::atan2(py, px) + kPi / 12));
                    sum.r += l.r;
                    sum.g += l.g;
                    sum.b += l.b;
                }
            }
            constexpr double n = kSamples * kSamples;
            picture.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] = {
                Channel(sum.r / n), Channel(sum.g / n), Channel(sum.b / n)};
        }
    }
    return picture;
}

} // namespace effectgen
