// Which presets a tune makes its channels select, found by FluidSynth itself on a synthesiser
// that plays nothing.
#pragma once

#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/preset_id.h"

#include <fluidsynth.h>

#include <set>

namespace platform::dmusic {

// Every preset of `font` that a channel holds at some point of `song` started as the player
// starts it: the reset's piano or kit on the channels that play it before a program change,
// each program change's, each drum switch's and each reset message's, after FluidSynth's
// fallbacks for presets the font lacks. Reads no sample.
std::set<PresetId> PresetsSelectedBy(fluid_sfont_t* font, const MidiSong& song);

} // namespace platform::dmusic
