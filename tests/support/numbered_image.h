// Test helper: a colour-table picture whose every index and colour can be told from its place.
#pragma once

#include "files/image.h"

#include <cstddef>
#include <cstdint>

namespace testsupport {

inline orvo_image::IndexedImage Numbered(int width, int height, int colours)
{
    orvo_image::IndexedImage image(width, height);
    image.colours = colours;
    for (int i = 0; i < colours; ++i)
        image.palette[std::size_t(i)] = std::uint32_t(i * 0x010307) & 0xFFFFFF;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = std::uint8_t((x * 7 + y * 13) % colours);
    return image;
}

} // namespace testsupport
