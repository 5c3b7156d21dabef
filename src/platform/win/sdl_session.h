// Platform-private: starting SDL's subsystems once, on first use.
#pragma once

namespace platform {

// Start SDL's video (with events) or audio subsystem if it is not running yet. Answer
// whether it is running.
bool EnsureVideo();
bool EnsureAudio();

} // namespace platform
