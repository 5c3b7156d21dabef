// Whether the program has a screen to show itself on, decided from what SDL started with.
#pragma once

#include <string>

namespace platform {

// What the video start-up saw. Every field is empty when unset.
struct TDisplayEnvironment {
    std::string RequestedDriver; // SDL_VIDEODRIVER: the user's own choice of driver
    std::string XDisplay;        // DISPLAY
    std::string WaylandDisplay;  // WAYLAND_DISPLAY
    std::string StartedDriver;   // the driver SDL's video runs on; empty when it did not start
};

// The line to end the program with when nobody asked for a driver and SDL found no screen
// (only a headless driver, or none, would start): the game would run unseen at full speed.
// Empty when there is a screen, or when a driver was asked for by name (the tests ask for
// the dummy one).
std::string NoDisplayReason(const TDisplayEnvironment& environment);

} // namespace platform
