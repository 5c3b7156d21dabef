// The SDL window behind each HWND: registry, activity, exclusive screen, the client area.
#include "platform/win/native_window.h"

#include "platform/win/forms.h"
#include "platform/win/input_events.h"
#include "platform/win/pointer.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_object.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// Keeps the list of registered windows and uses it to decide whether an HWND may be touched: the
// functions that take a handle pass it through SdlWindowOf, which looks it up here, before they
// read its object. A window therefore has to be registered before those calls do anything for it.
// Focus and minimise changes go through SetWindowFocus and SetWindowMinimised, which note the
// activity before the change and leave it to Notify to tell the application and the listeners.
std::vector<WindowObject*>& Windows()
{
    static std::vector<WindowObject*> windows;
    return windows;
}

bool gFollowSystemFocus = true;

void Notify(WindowObject* window, bool wasActive)
{
    bool active = window->Active();
    if (active == wasActive)
        return;
    InputFocusChanged(active);
    if (window->form && window->form == Application.MainForm()) {
        auto& handler = active ? Application.OnActivate : Application.OnDeactivate;
        if (handler) {
            auto call = handler;
            call(&Application);
        }
    }
    // Copy: a listener may remove itself while being told.
    auto listeners = window->listeners;
    for (auto& [id, listener] : listeners)
        listener(active);
}

} // namespace

WindowObject* WindowFromId(Uint32 windowId)
{
    for (WindowObject* w : Windows())
        if (w->sdl && SDL_GetWindowID(w->sdl) == windowId)
            return w;
    return nullptr;
}

void RegisterWindow(WindowObject* window)
{
    Windows().push_back(window);
}

void UnregisterWindow(WindowObject* window)
{
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

void FollowSystemFocus(bool follow)
{
    gFollowSystemFocus = follow;
}

void SetWindowFocused(HWND window, bool focused)
{
    if (SdlWindowOf(window))
        SetWindowFocus(window, focused);
}

// An ignored event is not kept: following the system again later does not catch up on it.
void SystemFocusChanged(WindowObject* window, bool focused)
{
    if (gFollowSystemFocus)
        SetWindowFocus(window, focused);
}

void SetWindowFocus(WindowObject* window, bool focused)
{
    bool was = window->Active();
    window->focused = focused;
    Notify(window, was);
}

void SetWindowMinimised(WindowObject* window, bool minimised)
{
    bool was = window->Active();
    window->minimised = minimised;
    Notify(window, was);
}

WindowObject* PointerWindow()
{
    SDL_Window* focus = SDL_GetMouseFocus();
    // Testing focus first keeps a window with a null sdl from matching when no window has the
    // mouse.
    for (WindowObject* w : Windows())
        if (focus && w->sdl == focus)
            return w;
    return Windows().empty() ? nullptr : Windows().front();
}

// Compares the pointer's value only, so a handle that is no longer registered is never read
// through.
SDL_Window* SdlWindowOf(HWND window)
{
    auto& windows = Windows();
    if (!window || std::find(windows.begin(), windows.end(), window) == windows.end())
        return nullptr;
    return window->sdl;
}

namespace {

// Without a window manager nobody acts on SDL's request for full screen: the window itself
// is made to cover its display, frameless and on top.
void CoverDisplay(SDL_Window* sdl)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl)), &bounds) != 0)
        return;
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
    SDL_SetWindowSize(sdl, bounds.w, bounds.h);
    SDL_RaiseWindow(sdl);
}

} // namespace

void SetExclusiveScreen(HWND window, int width, int height)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return;
    // SDL puts the pointer back at the same place in the window after it changes mode, by
    // its own idea of that place (stale when the pointer has not moved since the window
    // did). Whichever way the screen changes, the pointer is put back on the same point of
    // the picture instead, so that nothing under it moves and no edge of the view is
    // touched by the change alone. A window not shown yet has no picture to point at.
    const bool shown = SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN;
    const std::optional<POINT> pointer = shown ? PointerOnPicture(window) : std::nullopt;
    if (width > 0 && height > 0) {
        // From a window only a pointer that was over the picture follows it.
        const bool overPicture = pointer && (window->exclusive || (pointer->x >= 0 && pointer->y >= 0 && window->form &&
                                                                   pointer->x < window->form->ClientWidth() &&
                                                                   pointer->y < window->form->ClientHeight()));
        window->exclusive = true;
        window->logical = {width, height};
        if (!WindowManagerRuns(sdl)) {
            CoverDisplay(sdl);
        } else {
            // A real mode change when the display offers one close to the wanted size;
            // otherwise cover the desktop and letterbox the logical screen in it.
            SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB565, width, height, 0, nullptr};
            SDL_DisplayMode closest{};
            int display = std::max(0, SDL_GetWindowDisplayIndex(sdl));
            bool haveMode = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr;
            if (!(haveMode && closest.w >= width && closest.h >= height &&
                  SDL_SetWindowDisplayMode(sdl, &closest) == 0 &&
                  SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) == 0))
                SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        if (overPicture)
            MovePointerOnto(window, *pointer);
        return;
    }
    if (!window->exclusive)
        return;
    window->exclusive = false;
    window->logical = {};
    SDL_SetWindowFullscreen(sdl, 0);
    // Back in a frame: the form puts its remembered bounds and border back.
    if (window->form)
        window->form->FrameReturned();
    if (pointer)
        MovePointerOnto(window, *pointer);
}

bool IsExclusiveScreen(HWND window)
{
    return SdlWindowOf(window) && window->exclusive;
}

SIZE ExclusiveScreenSize(HWND window)
{
    return IsExclusiveScreen(window) ? window->logical : SIZE{};
}

bool IsWindowActive(HWND window)
{
    return SdlWindowOf(window) && window->Active();
}

int AddActivationListener(HWND window, std::function<void(bool active)> listener)
{
    if (!SdlWindowOf(window))
        return 0;
    // Ids start at 1 and are not reused within a window, which leaves 0 to mean that nothing was
    // added.
    int id = window->nextListenerId++;
    window->listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveActivationListener(HWND window, int id)
{
    if (!SdlWindowOf(window))
        return;
    auto& l = window->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& entry) { return entry.first == id; }), l.end());
}

SIZE LogicalClientSize(HWND window)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return {};
    if (window->form && !window->exclusive)
        return {window->form->ClientWidth(), window->form->ClientHeight()};
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    return {w, h};
}

POINT ClientOrigin(HWND window)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return {};
    if (window->exclusive)
        return {0, 0};
    if (window->form)
        return window->form->ClientOrigin();
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    return {x, y};
}

} // namespace platform
