// Test helper: one small 3x2 picture in every BMP depth, with the colours it must load as.
#pragma once

#include "support/bmp_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gdi_test {

using namespace fixture;

struct PictureCase {
    std::string name;
    BmpPicture picture;
    // Colour of each pixel after loading, 0x00RRGGBB, rows top first.
    std::vector<std::uint32_t> expected;
    int loadedBits; // depth of the DIB section the loader makes
};

// 3x2: red, green, blue over white, black, grey, as 1, 4, 8, 16 (5-5-5 and 5-6-5), 24 and
// 32 bits (1 bit: black and white only).
std::vector<PictureCase> SmallPictures();

} // namespace gdi_test
