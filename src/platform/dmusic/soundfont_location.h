// Where the General MIDI instrument set (a soundfont) is found.
#pragma once

#include <string>
#include <vector>

namespace platform::dmusic {

struct SoundFontSearch {
    std::string found; // empty when none of the places holds a file
    std::vector<std::string> lookedAt;
};

// The system's chosen General MIDI soundfont, else the one the FluidR3 package installs.
// Test hooks may name another file, or none.
SoundFontSearch FindGeneralMidiSoundFont();

} // namespace platform::dmusic
