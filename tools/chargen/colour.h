// True colours, shade ramps and the archive's 5-6-5 pixel encoding.
#pragma once

#include <algorithm>
#include <cstdint>

namespace chargen {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The archive marks transparent pixels with 0xFFFF.
inline constexpr std::uint16_t kTransparent565 = 0xFFFF;
// Opaque white, one green step below the transparent value.
inline constexpr std::uint16_t kOpaqueWhite565 = 0xFFDF;

// Truncating 8-8-8 → 5-6-5. Pure white would read as transparent, so it moves to the next
// lower green, which the loader's 5-5-5 conversion keeps opaque too.
constexpr std::uint16_t To565(Rgb c)
{
    const std::uint16_t p = std::uint16_t((c.R >> 3) << 11 | (c.G >> 2) << 5 | (c.B >> 3));
    return p == kTransparent565 ? kOpaqueWhite565 : p;
}

// The colour a 5-6-5 pixel shows, each component widened by repeating its top bits.
constexpr Rgb From565(std::uint16_t p)
{
    const int r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
    return {std::uint8_t(r << 3 | r >> 2), std::uint8_t(g << 2 | g >> 4), std::uint8_t(b << 3 | b >> 2)};
}

constexpr std::uint8_t ClampByte(double v)
{
    return std::uint8_t(std::clamp(v, 0.0, 255.0) + 0.5);
}

// Scales a colour toward black (f < 1) or brightens it (f > 1), nudging the hue the way
// painted shading does: shadows lean toward blue, lights toward warm yellow.
constexpr Rgb Shade(Rgb c, double f)
{
    const double warm = f > 1.0 ? (f - 1.0) * 40.0 : 0.0;
    const double cool = f < 1.0 ? (1.0 - f) * 18.0 : 0.0;
    return {ClampByte(c.R * f + warm - cool), ClampByte(c.G * f + warm * 0.8 - cool * 0.5), ClampByte(c.B * f + cool)};
}

// Perceived brightness, 0..255.
constexpr int Luma(Rgb c)
{
    return (c.R * 299 + c.G * 587 + c.B * 114) / 1000;
}

} // namespace chargen
