// The arranged title tune "Title.MID": the score played by six General MIDI instruments.
#pragma once

#include "midi_writer.h"

#include <cstdint>
#include <string_view>

namespace tunegen {

// One instrument track: its channel, General MIDI program (numbered from 0) and mixer settings.
struct Instrument {
    std::string_view name;
    std::uint8_t channel;
    std::uint8_t program;
    std::uint8_t volume; // controller 7
    std::uint8_t pan;    // controller 10, 64 is the middle
    std::uint8_t reverb; // controller 91
};

inline constexpr Instrument kFlute{"Flute", 0, 73, 100, 58, 64};
inline constexpr Instrument kOboe{"Oboe", 1, 68, 96, 70, 64};
inline constexpr Instrument kCelesta{"Celesta", 2, 8, 76, 80, 80};
inline constexpr Instrument kHarp{"Harp", 3, 46, 92, 44, 72};
inline constexpr Instrument kStrings{"Strings", 4, 49, 74, 64, 88};
inline constexpr Instrument kBass{"Pizzicato bass", 5, 45, 96, 60, 48};

// The whole file, byte for byte the same at every run: a tempo track, then one track per instrument.
Bytes BuildTitleTune();

} // namespace tunegen
