// Copies of surface pixels, for screenshots and tests: what the display shows, or any surface.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/pixel_layout.h"

#include <cstdint>
#include <vector>

namespace platform {

// A surface's pixels in its own layout, rows top first without padding.
struct PictureCopy {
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

// A copy of `surface` (locked for the copy); empty when it cannot be locked.
PictureCopy CopyPicture(IDirectDrawSurface7* surface);

// A copy of what the primary shows now: the front buffer in full screen, the window's
// client area in window mode. Empty when there is no primary.
PictureCopy ShownPicture(IDirectDraw7* directDraw);

} // namespace platform
