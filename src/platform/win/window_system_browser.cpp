// Platform-private, in the browser: the page's canvas is the whole window system, and SDL's
// own state is all it tells.
#include "platform/win/window_system.h"

namespace platform {

std::optional<POINT> PointerOnScreen(SDL_Window*)
{
    // The pointer is only known over the page, from its events: SDL's mouse state holds them.
    return std::nullopt;
}

bool WindowManagerRuns(SDL_Window*)
{
    // The browser places the canvas and answers requests for full screen itself.
    return true;
}

} // namespace platform
