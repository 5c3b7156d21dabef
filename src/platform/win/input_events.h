// Platform-private: what the event loop tells the polled input about keys and the focus.
#pragma once

namespace platform {

// A key or mouse button (by virtual key code) went down or up.
void KeyWentDown(int virtualKey);
void KeyWentUp(int virtualKey);
// The window the input belongs to became active or stopped being so.
void InputFocusChanged(bool active);

} // namespace platform
