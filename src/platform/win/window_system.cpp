// Asking the X server directly: the pointer's position and whether a window manager runs.
#include "platform/win/window_system.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dlfcn.h>

#include <type_traits>

namespace platform {
namespace {

// The Xlib calls used here, from the copy SDL loaded: the program links no Xlib of its own
// (display_loss.cpp takes its handler the same way). Empty until SDL has loaded it.
struct Xlib {
    decltype(&XQueryPointer) queryPointer = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XFree) free = nullptr;

    bool Complete() const
    {
        return queryPointer && internAtom && getWindowProperty && defaultRootWindow && sync && setErrorHandler && free;
    }
};

Xlib LoadXlib()
{
    Xlib x;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return x;
    const auto take = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    };
    take(x.queryPointer, "XQueryPointer");
    take(x.internAtom, "XInternAtom");
    take(x.getWindowProperty, "XGetWindowProperty");
    take(x.defaultRootWindow, "XDefaultRootWindow");
    take(x.sync, "XSync");
    take(x.setErrorHandler, "XSetErrorHandler");
    take(x.free, "XFree");
    dlclose(library); // SDL's reference keeps it loaded
    return x;
}

struct X11Window {
    const Xlib* xlib = nullptr;
    Display* display = nullptr;
    Window window = 0;
};

// The X window behind an SDL window; nothing under other video drivers.
std::optional<X11Window> X11Of(SDL_Window* window)
{
    if (!window)
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return std::nullopt;
    // Asked for only once SDL runs on X11, so SDL has loaded Xlib by then.
    static const Xlib xlib = LoadXlib();
    if (!xlib.Complete())
        return std::nullopt;
    return X11Window{&xlib, info.info.x11.display, info.info.x11.window};
}

bool gXError = false;

int NoteXError(Display*, XErrorEvent*)
{
    gXError = true;
    return 0;
}

// The window named by `window`'s property `name`, when it has one. A property naming a
// window that has gone is an X error, caught here rather than ending the program.
std::optional<Window> WindowProperty(const X11Window& x, Window window, Atom name)
{
    const Xlib& xlib = *x.xlib;
    xlib.sync(x.display, False);
    gXError = false;
    const auto previous = xlib.setErrorHandler(NoteXError);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = xlib.getWindowProperty(x.display, window, name, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                              &remaining, &data);
    xlib.sync(x.display, False);
    xlib.setErrorHandler(previous);
    std::optional<Window> named;
    if (status == Success && !gXError && type == XA_WINDOW && format == 32 && count == 1 && data)
        named = *reinterpret_cast<Window*>(data);
    if (data)
        xlib.free(data);
    return named;
}

} // namespace

std::optional<POINT> PointerOnScreen(SDL_Window* window)
{
    const std::optional<X11Window> x = X11Of(window);
    if (!x)
        return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!x->xlib->queryPointer(x->display, x->window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return std::nullopt;
    return POINT{rootX, rootY};
}

bool WindowManagerRuns(SDL_Window* window)
{
    const std::optional<X11Window> x = X11Of(window);
    if (!x)
        return true;
    // The window manager's note on the root window names a window of its own that carries
    // the same note; one that ended may have left the root's behind.
    const Atom check = x->xlib->internAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    const std::optional<Window> manager = WindowProperty(*x, x->xlib->defaultRootWindow(x->display), check);
    if (!manager)
        return false;
    const std::optional<Window> confirmed = WindowProperty(*x, *manager, check);
    return confirmed && *confirmed == *manager;
}

} // namespace platform
