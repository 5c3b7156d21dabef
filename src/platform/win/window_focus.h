// Who decides which window has the focus: the window system, or (in a replay) the program.
#pragma once

#include "platform/types.h"

namespace platform {

// While false, the window system's focus events no longer reach our windows, and only
// SetWindowFocused changes their focus. True at start.
void FollowSystemFocus(bool follow);

// Gives `window` the focus or takes it away, with everything a focus event brings
// (Application.OnActivate / OnDeactivate, surfaces lost in exclusive full screen).
void SetWindowFocused(HWND window, bool focused);

} // namespace platform
