// The pointer over a window's picture: asked of the window system, mapped through the
// picture's letterbox into its logical pixels, and put back on a picture that moved.
#include "platform/win/pointer.h"

#include "platform/letterbox.h"
#include "platform/win/forms.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "platform/win/window_system.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

// The pointer's screen position as the window system last answered it.
std::optional<POINT>& LastPointerOnScreen()
{
    static std::optional<POINT> last;
    return last;
}

#if defined(__EMSCRIPTEN__)
// The last point on the picture the page saw the pointer at.
std::optional<POINT>& LastOverPage()
{
    static std::optional<POINT> last;
    return last;
}

// Whether a pointer event has reached the canvas yet.
bool PointerSeenOnPage()
{
    static bool seen = false;
    static const bool watching = [] {
        SDL_AddEventWatch(
            [](void* flag, SDL_Event* event) {
                if (event->type == SDL_MOUSEMOTION || event->type == SDL_MOUSEBUTTONDOWN)
                    *static_cast<bool*>(flag) = true;
                return 0;
            },
            &seen);
        return true;
    }();
    (void)watching;
    return seen;
}
#endif

// Where the window's picture is: the client area's top-left in screen points, its size in
// points and in pixels, and the logical size the picture has.
struct PictureGeometry {
    POINT origin{};
    SIZE points{};
    SIZE pixels{};
    SIZE logical{};
    RECT display{};
};

PictureGeometry GeometryOf(WindowObject* window)
{
    PictureGeometry g;
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    g.points = {w, h};
    SDL_GetWindowSizeInPixels(window->sdl, &w, &h);
    g.pixels = {w > 0 ? w : g.points.cx, h > 0 ? h : g.points.cy};
    SDL_Rect bounds{};
    const int index = SDL_GetWindowDisplayIndex(window->sdl);
    if (index >= 0 && SDL_GetDisplayBounds(index, &bounds) == 0)
        g.display = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    if (window->exclusive) {
        // The window covers its display, whatever the window manager has done with it yet.
        g.origin = {g.display.left, g.display.top};
        g.logical = window->logical;
    } else {
        // Where the form means its client area to be: the window system's last word on it,
        // or the place just asked for while the window is on its way there.
        g.origin = ClientOrigin(window);
        g.logical = window->form ? SIZE{window->form->ClientWidth(), window->form->ClientHeight()} : g.points;
    }
    return g;
}

POINT ToPixels(POINT p, const PictureGeometry& g)
{
    if (g.points.cx <= 0 || g.points.cy <= 0 || g.pixels == g.points)
        return p;
    return {LONG(letterbox_detail::FloorDiv((long long)p.x * g.pixels.cx, g.points.cx)),
            LONG(letterbox_detail::FloorDiv((long long)p.y * g.pixels.cy, g.points.cy))};
}

POINT LogicalOf(POINT windowPoint, const PictureGeometry& g)
{
    return LogicalPointAt(ToPixels(windowPoint, g), g.pixels.cx, g.pixels.cy, g.logical.cx, g.logical.cy);
}

} // namespace

std::optional<POINT> PointerOnPicture(WindowObject* window)
{
    if (!window || !window->sdl)
        return std::nullopt;
    const PictureGeometry g = GeometryOf(window);
    POINT inWindow{};
#if defined(__EMSCRIPTEN__)
    // A page hears of the pointer only from its events over the canvas; until the first,
    // SDL's position is the canvas's corner, which would scroll the view there. The
    // picture's middle stands in for it, as for a machine without a pointer.
    if (!PointerSeenOnPage())
        return POINT{g.logical.cx / 2, g.logical.cy / 2};
#endif
    if (const std::optional<POINT> screen = PointerOnScreen(window->sdl)) {
        LastPointerOnScreen() = screen;
        inWindow = {screen->x - g.origin.x, screen->y - g.origin.y};
    } else if (SDL_GetMouseFocus() == window->sdl) {
        // Elsewhere SDL's own state is what there is; over the window it follows the
        // window system's events.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        inWindow = {x, y};
#if defined(__EMSCRIPTEN__)
        LastOverPage() = LogicalOf(inWindow, g);
#endif
    } else {
#if defined(__EMSCRIPTEN__)
        // Away from the canvas the last point seen over it stands.
        if (LastOverPage())
            return LastOverPage();
        return POINT{g.logical.cx / 2, g.logical.cy / 2};
#else
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        inWindow = {x - g.origin.x, y - g.origin.y};
#endif
    }
    return LogicalOf(inWindow, g);
}

POINT PicturePointAt(WindowObject* window, POINT p)
{
    if (!window || !window->sdl)
        return p;
    return LogicalOf(p, GeometryOf(window));
}

void MovePointerOnto(WindowObject* window, POINT point)
{
    if (!window || !window->sdl)
        return;
    const PictureGeometry g = GeometryOf(window);
    const POINT pixel = WindowPointShowing(point, g.pixels.cx, g.pixels.cy, g.logical.cx, g.logical.cy);
    POINT inWindow = pixel;
    if (g.pixels.cx > 0 && g.pixels.cy > 0 && !(g.pixels == g.points))
        inWindow = {LONG(letterbox_detail::FloorDiv((long long)pixel.x * g.points.cx, g.pixels.cx)),
                    LONG(letterbox_detail::FloorDiv((long long)pixel.y * g.points.cy, g.pixels.cy))};
    LONG x = g.origin.x + inWindow.x;
    LONG y = g.origin.y + inWindow.y;
    if (g.display.Width() > 0 && g.display.Height() > 0) {
        x = std::clamp<LONG>(x, g.display.left, g.display.right - 1);
        y = std::clamp<LONG>(y, g.display.top, g.display.bottom - 1);
    }
    SDL_WarpMouseGlobal(x, y);
}

void KeepPointerThroughFocusLoss(WindowObject* window)
{
    if (window && window->exclusive && LastPointerOnScreen())
        SDL_WarpMouseGlobal(LastPointerOnScreen()->x, LastPointerOnScreen()->y);
}

} // namespace platform
