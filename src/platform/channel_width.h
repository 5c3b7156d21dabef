// Colour channels of any bit width to and from 8 bits, the one rule every pixel path uses.
#pragma once

#include <cstdint>

namespace platform {

// A `width`-bit channel value stretched to 8 bits by repeating its bit pattern below
// itself, so zero stays 0 and all ones becomes 255 (5-bit 31 -> 255, 6-bit 32 -> 130).
// Channels of 8 bits or more keep their top 8 bits; a channel of no bits reads 0.
constexpr std::uint32_t WidenTo8(std::uint32_t value, int width)
{
    if (width <= 0)
        return 0;
    if (width >= 8)
        return value >> (width - 8);
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << width) | value;
        filled += width;
    }
    return out >> (filled - 8);
}

// An 8-bit value narrowed to `width` bits by dropping its low bits; wider channels repeat
// the byte, so 255 stays all ones at every width.
constexpr std::uint32_t NarrowFrom8(std::uint32_t value8, int width)
{
    if (width <= 0)
        return 0;
    if (width <= 8)
        return value8 >> (8 - width);
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < width) {
        out = (out << 8) | value8;
        filled += 8;
    }
    return out >> (filled - width);
}

} // namespace platform
