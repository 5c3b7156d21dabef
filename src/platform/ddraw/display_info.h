// What the real display offers: the desktop's size and format, window client sizes.
#pragma once

#include "platform/pixel_layout.h"
#include "platform/types.h"

#include <cstdint>

namespace platform::ddraw {

struct DesktopMode {
    int width = 800;
    int height = 600;
    PixelLayout layout = PixelLayout::Xrgb8888();
};

// The desktop as SDL reports it (800 x 600 XRGB when it cannot say), with the test
// override of its layout applied.
DesktopMode Desktop();

// The client area size of a window in its picture's pixels (a form's client size, however
// large it is shown); the desktop's size when there is no SDL window.
SIZE ClientSize(HWND window);

// Our layout for one of SDL's pixel formats; false when we hold no pixels that way.
bool LayoutOfSdlFormat(std::uint32_t format, PixelLayout& layout);

// True when nothing is shown anywhere (SDL's dummy video driver): waits return at once.
bool IsHeadless();

} // namespace platform::ddraw
