// Where the General MIDI instrument set (a soundfont) is found.
#pragma once

#include <string>

namespace platform::dmusic {

// The system's chosen General MIDI soundfont, else the one the FluidR3 package installs;
// empty when neither is there. Test hooks may name another file, or none.
std::string GeneralMidiSoundFont();

} // namespace platform::dmusic
