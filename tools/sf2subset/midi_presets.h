// The presets a standard MIDI file makes its channels select, as a General MIDI synthesiser
// resolves them against a soundfont's presets.
#pragma once

#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/preset_id.h"

#include <compare>
#include <cstdint>
#include <map>
#include <set>

namespace sf2subset {

using platform::dmusic::MidiSong;
using platform::dmusic::PresetId;

struct Note {
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;

    friend auto operator<=>(const Note&, const Note&) = default;
};

// Each preset a tune selects, with the notes it starts on it (none for a preset selected and
// never played).
using NotesByPreset = std::map<PresetId, std::set<Note>>;

// Channel 10 plays the drum kits (bank 128), bank select's MSB picks the bank of the others
// and its LSB is ignored, as FluidSynth's default ("gs") bank style does. A program the font
// lacks falls back, as FluidSynth's does, to the drum bank's kit 0 on the drum channel and to
// bank 0's program, then bank 0's program 0, on the others. A channel that plays before it
// selects anything plays the reset's piano or kit. System exclusive messages are not followed:
// a tune that switches drum parts or banks with them needs its presets named as well.
// Every key at every velocity but 0 (a note-off): what any tune may play on a preset.
std::set<Note> EveryNote();

NotesByPreset PresetsSelectedBy(const MidiSong& song, const std::set<PresetId>& available);

} // namespace sf2subset
