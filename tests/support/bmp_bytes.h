// Test helper: BMP files and bitmap resources of any depth and header variant.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fixture {

struct BmpPicture {
    int width = 0;
    int height = 0;
    int bitCount = 24;
    bool topDown = false;
    // Colour table, 0x00RRGGBB, for bit counts up to 8 (and optional above).
    std::vector<std::uint32_t> palette;
    // Whether the info header counts the colour table (false: 0, meaning 2^bitCount).
    bool countColours = true;
    // Picture rows top first: indices for 1-8 bits, pixel words for 16/24/32 bits.
    std::vector<std::uint32_t> pixels;
    // BI_BITFIELDS with these red, green, blue masks when set.
    bool bitfields = false;
    std::array<std::uint32_t, 3> masks{};
};

inline BmpPicture MakePicture(int width, int height, int bitCount)
{
    BmpPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitCount = bitCount;
    return picture;
}

// The whole file: file header, info header, masks, colour table, padded rows.
std::vector<std::uint8_t> EncodeBmp(const BmpPicture& picture);

// The same as a bitmap resource stores it: without the 14-byte file header.
std::vector<std::uint8_t> EncodeBitmapResource(const BmpPicture& picture);

} // namespace fixture
