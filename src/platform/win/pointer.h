// Platform-private: the pointer in the coordinates of the picture a window shows.
#pragma once

#include "platform/types.h"

#include <optional>

struct WindowObject;

namespace platform {

// The pointer over `window`'s picture, in the picture's logical pixels (the full-screen
// mode's, or the form's client pixels in a scaled or resized window), through the same
// letterbox the picture is shown in; not clamped outside it. Nothing when the window
// system cannot say.
std::optional<POINT> PointerOnPicture(WindowObject* window);

// The logical pixel under window point `p` (the coordinates SDL gives mouse events in).
POINT PicturePointAt(WindowObject* window, POINT p);

// Puts the pointer on the middle of logical pixel `point` of the window's picture, kept on
// the window's display.
void MovePointerOnto(WindowObject* window, POINT point);

// A full-screen window lost the focus. SDL takes it out of full screen on its way to being
// minimised and then moves the pointer to the point it last saw in the window, now in the
// window's framed place: the pointer goes back to where the window system last said it was.
void KeepPointerThroughFocusLoss(WindowObject* window);

} // namespace platform
