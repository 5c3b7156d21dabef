// Polled input and the system cursor: cursor position, key state, cursor visibility.
#pragma once

#include "platform/types.h"
#include "platform/win/keys.h"

#include <array>

// The pointer in screen coordinates. In exclusive full screen the screen is the logical
// display (for instance 800 x 600), whatever real mode or window size shows it.
BOOL GetCursorPos(POINT* point);

// High bit set while the key or mouse button is down, and at the first call after it went
// down if it has gone up again since (a touchpad's tap is a press and a release at once).
// While the window is inactive every key is up; a key held when it lost the focus stays up
// until it has been let go.
SHORT GetAsyncKeyState(int virtualKey);

// Display counter: the cursor shows while the count is 0 or more. Answers the new count.
int ShowCursor(BOOL show);

namespace platform {

// The state of every virtual key, indexed by its code.
using KeyStates = std::array<bool, 256>;

// Holds GetAsyncKeyState to `keys` until ReleaseHeldKeys: one frame reads one consistent
// state, and a replay gives the frame the state it had when it was recorded. A hold comes
// before scripted input and the devices.
void HoldKeys(const KeyStates& keys);
void ReleaseHeldKeys();

} // namespace platform

namespace platform::testing {

// Makes GetCursorPos and GetAsyncKeyState answer from a table that tests fill, so frames
// run headless and deterministic. Disabling returns to the real devices.
void UseScriptedInput(bool enabled);
void SetScriptedCursor(POINT screenPoint);
void SetScriptedKey(int virtualKey, bool down);
void ReleaseAllScriptedKeys();
// Forgets the presses not yet polled and the keys let go by a focus loss.
void ForgetKeyEvents();
// Queues a key-down event for the application's message loop, as the keyboard would: the
// form receives it through its key-down handler when the loop next dispatches events.
// False when the key has no keyboard equivalent or the event queue is not running.
bool PostKeyDown(WORD virtualKey, TShiftState shift);
// Queues a mouse button's press (down) or release over the main window, as the mouse would;
// the devices' button state does not change, so a press and a release posted together are
// what a touchpad's tap gives. False without a running event queue or a main window.
bool PostMouseButton(int virtualKey, bool down);

} // namespace platform::testing
