// Platform-private: what an HWND points at.
#pragma once

#include "platform/types.h"

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

class TForm;

struct WindowObject {
    SDL_Window* sdl = nullptr;
    TForm* form = nullptr;

    // Exclusive full screen and the logical screen it shows.
    bool exclusive = false;
    SIZE logical{};

    // Active: has focus (as far as the window system told us) and is not minimised.
    bool focused = true;
    bool minimised = false;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
    int nextListenerId = 1;

    bool Active() const { return focused && !minimised; }
};

namespace platform {

// The window object of an SDL window id, or null.
WindowObject* WindowFromId(Uint32 windowId);
void RegisterWindow(WindowObject* window);
void UnregisterWindow(WindowObject* window);
// Updates focus/minimised state and tells listeners when activity changes.
void SetWindowFocus(WindowObject* window, bool focused);
void SetWindowMinimised(WindowObject* window, bool minimised);
// A focus event of the window system: applied unless FollowSystemFocus(false) is in force.
void SystemFocusChanged(WindowObject* window, bool focused);
// The window the pointer belongs to: the one with mouse focus, else the first window.
WindowObject* PointerWindow();

} // namespace platform
