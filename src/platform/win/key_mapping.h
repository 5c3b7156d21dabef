// Platform-private: SDL keys and modifiers to virtual key codes and shift states.
#pragma once

#include "platform/win/keys.h"

#include <SDL.h>

namespace platform {

// The virtual key code of an SDL key, 0 for keys without one.
WORD VirtualKeyOf(SDL_Keycode key);
// The SDL scancodes that make up a virtual key (two for Ctrl, Shift and Alt); answers how
// many were written.
int ScancodesOf(int virtualKey, SDL_Scancode out[2]);
TShiftState ShiftStateOf(Uint16 modifiers, Uint32 mouseButtons);

} // namespace platform
