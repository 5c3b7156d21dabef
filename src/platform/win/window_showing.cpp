// Whether a window can show anything, from its native flags.
#include "platform/win/window_showing.h"

#include "platform/win/native_window.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

std::function<bool(HWND)>& Override()
{
    static std::function<bool(HWND)> showing;
    return showing;
}

bool ScreenlessDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver while video is not initialised, and strcmp must not be given that null.
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

} // namespace

bool IsWindowShowing(HWND window)
{
    // The replacement gets the handle unchecked, so it also decides for null and destroyed
    // windows.
    if (Override())
        return Override()(window);
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return false;
    // Tested before the flags, so under these drivers even a hidden or minimised window counts as
    // showing.
    if (ScreenlessDriver())
        return true;
    return (SDL_GetWindowFlags(sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

namespace testing {

void SetWindowShowing(std::function<bool(HWND)> showing)
{
    Override() = std::move(showing);
}

} // namespace testing

} // namespace platform
