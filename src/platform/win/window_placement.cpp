// Placing a window on screen: fitting and centring a frame in an area, the scaled client size,
// and SDL's usable bounds.
#include "platform/win/window_placement.h"

#include "platform/win/native_window.h"

#include "platform/letterbox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Works out where a window goes and how large its client area is, in plain rectangle arithmetic
// that reads the display only through the two queries at the end. ClientSizeOnDisplay turns the
// usable area less the frame edges into pixels, lets ScaledClientSize choose the size there, and
// converts back to points. The fakes here replace those queries' answers while they hold a value,
// and are looked at before the window handle, so a null handle works with them.
std::optional<RECT>& FakeArea()
{
    static std::optional<RECT> area;
    return area;
}

std::optional<FrameEdges>& FakeEdges()
{
    static std::optional<FrameEdges> edges;
    return edges;
}

// The new start of a span [start, start + length) so that it lies in [low, high).
LONG KeepSpanInside(LONG start, LONG length, LONG low, LONG high)
{
    // A span too long for the range overhangs both ends equally: length 120 in [0, 100) starts at
    // -10.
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

RECT CentredIn(const RECT& frame, const RECT& area)
{
    const LONG left = area.left + (area.Width() - frame.Width()) / 2;
    const LONG top = area.top + (area.Height() - frame.Height()) / 2;
    return {left, top, left + frame.Width(), top + frame.Height()};
}

// A positive `asked` is taken as the factor even when the result exceeds the room. Otherwise the
// largest whole factor that fits both ways is used: 640 x 480 in 1920 x 1000 gives min(3, 2) = 2,
// so 1280 x 960.
SIZE ScaledClientSize(SIZE logical, SIZE room, int asked)
{
    if (logical.cx <= 0 || logical.cy <= 0)
        return {std::max<LONG>(logical.cx, 1), std::max<LONG>(logical.cy, 1)};
    if (asked > 0)
        return {logical.cx * asked, logical.cy * asked};
    const LONG factor = std::min(room.cx / logical.cx, room.cy / logical.cy);
    if (factor >= 1)
        return {logical.cx * factor, logical.cy * factor};
    // Factor 0 means the room is smaller than the picture, so it shrinks by the letterbox instead.
    // The room may even be negative once frame edges are taken off, hence the floor of 1.
    const RECT fitted = LetterboxRect(std::max<LONG>(room.cx, 1), std::max<LONG>(room.cy, 1), logical.cx, logical.cy);
    return {std::max<LONG>(fitted.Width(), 1), std::max<LONG>(fitted.Height(), 1)};
}

SIZE ClientSizeOnDisplay(SIZE logical, const RECT& usable, const FrameEdges& edges, int asked, float pixelsPerPoint)
{
    const double density = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0;
    const auto toPixels = [density](LONG points) { return LONG(std::floor(points * density)); };
    const SIZE room{toPixels(usable.Width() - edges.left - edges.right),
                    toPixels(usable.Height() - edges.top - edges.bottom)};
    const SIZE pixels = ScaledClientSize(logical, room, asked);
    // Down to whole points, so that a size that just fits in pixels still fits in points.
    const auto toPoints = [density](LONG pixels) {
        // The small addend keeps a quotient that rounding left just under a whole number from
        // losing a point. At density 1.5, 1280 pixels become 853 points.
        return std::max<LONG>(LONG(std::floor(pixels / density + 1e-6)), 1);
    };
    return {toPoints(pixels.cx), toPoints(pixels.cy)};
}

FrameEdges WindowFrameEdges(HWND window)
{
    if (FakeEdges())
        return *FakeEdges();
    SDL_Window* sdl = SdlWindowOf(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!sdl || SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) != 0)
        return {};
    // SDL fills top, left, bottom, right; the order changes here.
    return {left, top, right, bottom};
}

std::optional<RECT> UsableDisplayArea(HWND window, const RECT& frame)
{
    if (FakeArea())
        return FakeArea();
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return std::nullopt;
    const SDL_Rect asked{frame.left, frame.top, frame.Width(), frame.Height()};
    // The display is chosen by the frame asked for, not the window's present place, so a move to
    // another display is measured against that one.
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

// An empty optional brings the real query back.
void FakeUsableDisplayArea(std::optional<RECT> area)
{
    platform::FakeArea() = area;
}

void FakeWindowFrameEdges(std::optional<FrameEdges> edges)
{
    platform::FakeEdges() = edges;
}

} // namespace platform::testing
