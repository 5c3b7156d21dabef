// Ending the program at once when the X display it shows on goes away.
#include "platform/win/display_loss.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {
namespace {

// Xlib's handler type, with the Display pointer left opaque: we never look inside it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

int OnLostDisplay(void*)
{
    // Only async-signal-safe calls: Xlib may be in any state here.
    static const char kMessage[] = "OrvoNew: the connection to the display was lost\n";
    const ssize_t written = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    (void)written;
    _exit(1);
}

} // namespace

void EndProgramOnLostDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    // SDL loads Xlib itself; take the copy it loaded, never a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(&OnLostDisplay);
    // A write to a display that has gone must fail and reach the handler above; by default
    // the broken pipe's signal would end the program first, without a word (status 141).
    std::signal(SIGPIPE, SIG_IGN);
    dlclose(xlib); // SDL's reference keeps it loaded
}

} // namespace platform
