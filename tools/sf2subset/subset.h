// A soundfont cut down to some of its presets: their instruments, zones and only the
// samples those play, with the sample data moved up and the indices rewritten.
#pragma once

#include "midi_presets.h"
#include "soundfont.h"

#include "platform/dmusic/preset_id.h"

#include <set>

namespace sf2subset {

using platform::dmusic::PresetId;

std::set<PresetId> PresetsOf(const SoundFont& font);

// Which zones of a kept preset, and of the instruments it reaches, stay.
enum class Zones {
    All,    // the whole preset, for any tune that selects it
    Played, // those whose key and velocity ranges hold one of the preset's notes, and the
            // global ones: the notes sound as they did, other notes may find nothing
};

// The presets of `font` named in `keep` (the others in it are not there), in their order.
// Every sample keeps the points from its start to 46 past its end, where the format puts the
// zeros a synthesiser's interpolation may read, so the kept presets sound as they did.
SoundFont Subset(const SoundFont& font, const NotesByPreset& keep, Zones zones);

} // namespace sf2subset
