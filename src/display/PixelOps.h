// Pixel operations for the 16-bit display formats and the shared blend table.
#pragma once

#include <array>
#include <cstdint>

constexpr int kBlendLevels = 33; // levels 0..32, components 0..32

// c * l / 32 rounded to nearest (ties to even), at most 31. Index [c * 33 + l].
extern const std::array<std::uint16_t, kBlendLevels * kBlendLevels> BlendTable;
inline std::uint16_t Blend(int component, int level)
{
    return BlendTable[std::size_t(component * kBlendLevels + level)];
}

using TSplitPixel = void (*)(std::uint16_t pixel, std::uint8_t& high, std::uint8_t& middle, std::uint8_t& low);
using TPackPixel = void (*)(std::uint8_t high, std::uint8_t middle, std::uint8_t low, std::uint16_t& pixel);
using TScalePixel = void (*)(const std::uint16_t* source, std::uint16_t* const* dest, int level);
using TScaleRun = void (*)(const std::uint16_t* source, std::uint16_t* dest, int level, int count);

// The four operations for one pixel layout.
struct TPixelOps {
    TSplitPixel Split;
    TPackPixel Pack;
    TScalePixel Scale;
    TScaleRun ScaleRun;
};

// 5-6-5 (either colour order: the fields are only high, middle and low) and 5-5-5.
extern const TPixelOps PixelOps565;
extern const TPixelOps PixelOps555;
