// Platform-private: what only the window system itself can tell, asked past SDL's caches.
#pragma once

#include "platform/types.h"

#include <SDL.h>

#include <optional>

namespace platform {

// Where the pointer is on the screen now, as the X server answers. SDL's own idea of it
// is only as new as the last motion event it saw: a window that moves or goes to full
// screen under a still pointer keeps the old spot, and a pointer moved by another program
// leaves SDL's global position behind. Nothing under other window systems (or when the
// pointer is on another X screen).
std::optional<POINT> PointerOnScreen(SDL_Window* window);

// False only when the window's X server has no window manager: then nobody acts on a
// request for full screen, and the program has to cover the display by itself.
bool WindowManagerRuns(SDL_Window* window);

} // namespace platform
