// Where a window goes on its display: the move that fits a frame in an area, centring, the
// size a scaled picture is shown at, and SDL's usable bounds.
#pragma once

#include "platform/types.h"

#include <optional>

namespace platform {

// How far a window's frame (title bar, borders) reaches beyond its client area on each side.
struct FrameEdges {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend constexpr bool operator==(const FrameEdges&, const FrameEdges&) = default;
};

// `frame` moved as little as possible to lie inside `usable`: on each axis it keeps its
// position when it fits, else moves to the nearer edge; on an axis where it is larger than
// the area it is centred on it (overhanging both edges equally). The size never changes.
RECT KeepInside(const RECT& frame, const RECT& usable);

// `frame` moved so that it is centred in `area` (a half pixel left over goes right and
// down; a frame larger than the area overhangs both edges equally). The size never changes.
RECT CentredIn(const RECT& frame, const RECT& area);

// The size a `logical` picture is shown at in a client area that may be at most `room`:
// `asked` times the picture when asked > 0, whether it fits or not (the player chose it);
// otherwise the largest whole multiple that fits, and where not even one time fits, the
// largest size of the picture's aspect that does (never below 1 x 1).
SIZE ScaledClientSize(SIZE logical, SIZE room, int asked);

// The client size, in window points, of a framed window showing a `logical` picture on a
// display whose usable area is `usable` (points) and that has `pixelsPerPoint` pixels to a
// point (above 1 on a high-density display): the scale is chosen in the display's pixels,
// so that a whole factor means whole pixels, with room left for the frame's `edges`.
SIZE ClientSizeOnDisplay(SIZE logical, const RECT& usable, const FrameEdges& edges, int asked, float pixelsPerPoint);

// The frame SDL knows the window manager has put around `window` (all 0 when it knows
// none: before the window was first shown framed, and again after full screen).
FrameEdges WindowFrameEdges(HWND window);

// The usable area (the display's bounds less panels and docks) of the display that `frame`
// lies on, by its centre, in screen coordinates; the window's own display when the frame
// is on none. Nothing when SDL cannot say (no video, no display).
std::optional<RECT> UsableDisplayArea(HWND window, const RECT& frame);

} // namespace platform

namespace platform::testing {

// Makes UsableDisplayArea answer `area` for every window, as a small desktop would; nothing
// returns to what SDL reports.
void FakeUsableDisplayArea(std::optional<RECT> area);

// Makes WindowFrameEdges answer `edges` for every window, as SDL would once a window manager
// has framed it (SDL's dummy driver knows no frames); nothing returns to what SDL reports.
void FakeWindowFrameEdges(std::optional<FrameEdges> edges);

} // namespace platform::testing
