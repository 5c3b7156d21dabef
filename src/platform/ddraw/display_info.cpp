// What the real display offers: the desktop's size and format, window client sizes.
#include "platform/ddraw/display_info.h"

#include "platform/ddraw/test_hooks.h"
#include "platform/win/native_window.h"
#include "platform/win/sdl_session.h"

#include <SDL.h>

#include <cstring>

namespace platform::ddraw {
// Our layout for one of SDL's formats, when we hold pixels that way.
bool LayoutOfSdlFormat(std::uint32_t format, PixelLayout& layout)
{
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
        layout = PixelLayout::Indexed8();
        return SDL_BITSPERPIXEL(format) == 8;
    }
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) != SDL_TRUE || r == 0)
        return false;
    const int bytes = SDL_BYTESPERPIXEL(format);
    if (bytes < 2 || bytes > 4)
        return false;
    // SDL's masks of 3-byte formats describe the bytes in memory order as one
    // little-endian word, which is how we read them too.
    layout = {bytes * 8, r, g, b, 0};
    return true;
}

DesktopMode Desktop()
{
    DesktopMode mode;
    SDL_DisplayMode sdl{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &sdl) == 0 && sdl.w > 0 && sdl.h > 0) {
        mode.width = sdl.w;
        mode.height = sdl.h;
        PixelLayout layout;
        if (LayoutOfSdlFormat(sdl.format, layout))
            mode.layout = layout;
    }
    if (auto forced = DesktopLayoutOverride())
        mode.layout = *forced;
    return mode;
}

SIZE ClientSize(HWND window)
{
    if (SdlWindowOf(window))
        return LogicalClientSize(window);
    const DesktopMode desktop = Desktop();
    return {desktop.width, desktop.height};
}

bool IsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

} // namespace platform::ddraw
