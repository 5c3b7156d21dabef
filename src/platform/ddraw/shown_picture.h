// What the display shows: a copy of the primary surface's pixels, for screenshots and tests.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/pixel_layout.h"

#include <cstdint>
#include <vector>

namespace platform {

// A copy of what the primary shows now: the front buffer in full screen, the window's
// client area in window mode. Empty when there is no primary.
struct ShownPictureCopy {
    int width = 0;
    int height = 0;
    PixelLayout layout;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> palette;

    PixelView View()
    {
        return {bytes.data(), width,
                height,       std::ptrdiff_t(width) * layout.BytesPerPixel(),
                layout,       palette.empty() ? nullptr : palette.data()};
    }
    // Every pixel as 0x00RRGGBB, rows top first, channels widened from the layout.
    std::vector<std::uint32_t> Rgb() const;
};

ShownPictureCopy ShownPicture(IDirectDraw7* directDraw);

} // namespace platform
