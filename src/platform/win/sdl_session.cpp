// Starts SDL subsystems lazily and stops SDL when the program ends.
#include "platform/win/sdl_session.h"

#include "platform/win/display_loss.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {
namespace {

void StartSdlOnce()
{
    static bool started = [] {
        // No subsystem yet: SDL_InitSubSystem does the per-subsystem work below. Quitting
        // at exit closes windows and audio devices that the program left open.
        SDL_SetMainReady();
        std::atexit(SDL_Quit);
        return true;
    }();
    (void)started;
}

bool EnsureSubsystem(Uint32 flags)
{
    StartSdlOnce();
    if (SDL_WasInit(flags) == flags)
        return true;
    return SDL_InitSubSystem(flags) == 0;
}

} // namespace

bool EnsureVideo()
{
    const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const bool running = EnsureSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (running && !wasRunning)
        EndProgramOnLostDisplay();
    return running;
}

bool EnsureAudio()
{
    return EnsureSubsystem(SDL_INIT_AUDIO);
}

} // namespace platform
