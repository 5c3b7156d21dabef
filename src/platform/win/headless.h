// Running without a screen or a sound device: for replays on machines that have neither.
#pragma once

namespace platform {

// Makes video and audio start on SDL's dummy drivers, whatever the environment says: no
// window appears and nothing sounds, and the program runs the same otherwise. Call before
// the application is initialised.
void UseHeadlessDrivers();

} // namespace platform
