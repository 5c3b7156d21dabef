// Headless start: SDL's dummy drivers, chosen through the variables SDL reads at start-up.
#include "platform/win/headless.h"

#include <cstdlib>

void platform::UseHeadlessDrivers()
{
    // The variables rather than hints: the display check before start-up reads the same
    // variable, and a driver asked for by name is never taken for a missing display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
