// Keeping a window on screen: the move that fits a frame in an area, and SDL's usable bounds.
#include "platform/win/window_placement.h"

#include "platform/win/native_window.h"

#include <SDL.h>

namespace platform {
namespace {

std::optional<RECT>& FakeArea()
{
    static std::optional<RECT> area;
    return area;
}

// The new start of a span [start, start + length) so that it lies in [low, high).
LONG KeepSpanInside(LONG start, LONG length, LONG low, LONG high)
{
    if (length > high - low)
        return low - (length - (high - low)) / 2;
    if (start < low)
        return low;
    if (start + length > high)
        return high - length;
    return start;
}

} // namespace

RECT KeepInside(const RECT& frame, const RECT& usable)
{
    const LONG left = KeepSpanInside(frame.left, frame.Width(), usable.left, usable.right);
    const LONG top = KeepSpanInside(frame.top, frame.Height(), usable.top, usable.bottom);
    return {left, top, left + frame.Width(), top + frame.Height()};
}

std::optional<RECT> UsableDisplayArea(HWND window, const RECT& frame)
{
    if (FakeArea())
        return FakeArea();
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return std::nullopt;
    const SDL_Rect asked{frame.left, frame.top, frame.Width(), frame.Height()};
    int display = SDL_GetRectDisplayIndex(&asked);
    if (display < 0)
        display = SDL_GetWindowDisplayIndex(sdl);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return std::nullopt;
    return RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
}

} // namespace platform

namespace platform::testing {

void FakeUsableDisplayArea(std::optional<RECT> area)
{
    platform::FakeArea() = area;
}

} // namespace platform::testing
