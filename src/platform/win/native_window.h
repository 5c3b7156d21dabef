// Platform-private: the SDL window behind an HWND, for the DirectDraw layer.
#pragma once

#include "platform/types.h"

#include <SDL.h>

#include <functional>

namespace platform {

// The SDL window of a form's handle; null for a null or destroyed handle.
SDL_Window* SdlWindowOf(HWND window);

// Exclusive full screen: the window covers the whole display and shows a logical screen
// of width x height (scaled with a letterbox when the real mode differs). Width or height
// 0 leaves exclusive mode and returns the window to its normal frame and size. Either way
// the pointer stays on the same point of the picture.
void SetExclusiveScreen(HWND window, int width, int height);
bool IsExclusiveScreen(HWND window);
// The logical screen size of exclusive mode (0 x 0 when not exclusive).
SIZE ExclusiveScreenSize(HWND window);

// True while the window has input focus and is not minimised.
bool IsWindowActive(HWND window);

// Called with true/false whenever the window gains or loses activity. Answers an id for
// RemoveActivationListener.
int AddActivationListener(HWND window, std::function<void(bool active)> listener);
void RemoveActivationListener(HWND window, int id);

// The client area's top-left in screen coordinates (window mode).
POINT ClientOrigin(HWND window);

// The client area's size in the picture's own pixels: a form's client size however large
// its window is shown; the window's size for a window without a form or in full screen.
SIZE LogicalClientSize(HWND window);

} // namespace platform
