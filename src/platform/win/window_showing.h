// Whether a window can show anything now: not while it is minimised or hidden.
#pragma once

#include "platform/types.h"

#include <functional>

namespace platform {

// False while the window is minimised or hidden (nothing presented there can be seen) and
// for a null or destroyed handle. Windows of a driver without a screen count as showing,
// so headless runs go on drawing.
bool IsWindowShowing(HWND window);

namespace testing {

// Answers IsWindowShowing instead of the window system; an empty function restores it.
void SetWindowShowing(std::function<bool(HWND)> showing);

} // namespace testing

} // namespace platform
