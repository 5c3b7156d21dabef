// A tune's start on a FluidSynth synthesiser: the General MIDI reset, with the reset's presets
// given only to the channels that play them.
#pragma once

#include "platform/dmusic/midi_file.h"

#include <fluidsynth.h>

#include <cstdint>

namespace platform::dmusic {

// One bit per channel (bit 0: the first): the channels whose first note comes before a program
// change of their own, so they play what the reset selects (the piano, the standard kit on the
// drum channel). Every channel when the song sends mode messages: FluidSynth may then ignore a
// channel's program change.
std::uint32_t ChannelsPlayingResetPresets(const MidiSong& song);

// FluidSynth's system reset, except that a channel of `song` that replaces the reset's preset
// before its first note never selects it: its samples are not read for a preset nothing plays.
// Every such channel holds no preset until the song selects one. `fontId` is the synthesiser's
// only soundfont.
void ResetForSong(fluid_synth_t* synth, int fontId, const MidiSong& song);

} // namespace platform::dmusic
