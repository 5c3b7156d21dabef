// Effect texels: 24-bit bitmap pixels to A4R4G4B4, with the alpha taken from the brightness.
#pragma once

#include <cstddef>
#include <cstdint>

// Brighter pixels are more opaque: black vanishes and the glow fades out with the picture.
constexpr std::uint16_t EffectTexel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const unsigned brightest = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
    const unsigned alpha = brightest >= 240 ? 15u : brightest == 0 ? 0u : (brightest >> 4) + 1;
    return std::uint16_t(alpha << 12 | unsigned(red >> 4) << 8 | unsigned(green >> 4) << 4 | unsigned(blue >> 4));
}

// Converts `height` rows of `width` pixels stored as B, G, R bytes. `topRow` is the picture's
// top row and `sourceStride` the step to the next row down (negative for bottom-up DIBs).
void ConvertEffectRows(const std::uint8_t* topRow, std::ptrdiff_t sourceStride, int width, int height,
                       std::uint8_t* texels, std::ptrdiff_t texturePitch);
