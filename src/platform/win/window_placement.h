// Keeping a window on screen: the display's usable area and the move that fits a frame in it.
#pragma once

#include "platform/types.h"

#include <optional>

namespace platform {

// `frame` moved as little as possible to lie inside `usable`: on each axis it keeps its
// position when it fits, else moves to the nearer edge; on an axis where it is larger than
// the area it is centred on it (overhanging both edges equally). The size never changes.
RECT KeepInside(const RECT& frame, const RECT& usable);

// The usable area (the display's bounds less panels and docks) of the display that `frame`
// lies on, by its centre, in screen coordinates; the window's own display when the frame
// is on none. Nothing when SDL cannot say (no video, no display).
std::optional<RECT> UsableDisplayArea(HWND window, const RECT& frame);

} // namespace platform

namespace platform::testing {

// Makes UsableDisplayArea answer `area` for every window, as a small desktop would; nothing
// returns to what SDL reports.
void FakeUsableDisplayArea(std::optional<RECT> area);

} // namespace platform::testing
