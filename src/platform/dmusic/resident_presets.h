// The presets kept in memory for the segments downloaded to a performance: each segment's
// presets are pinned while it is downloaded, a preset shared by two segments stays until both
// are unloaded.
#pragma once

#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/preset_id.h"
#include "platform/dmusic/synthesizer.h"

#include <cstdint>
#include <map>
#include <set>

namespace platform::dmusic {

class ResidentPresets {
  public:
    explicit ResidentPresets(Synthesizer& synthesizer) : synthesizer_(synthesizer) {}

    // Reads the samples of what `song` selects that is not resident yet. Again for the same
    // segment: nothing.
    void Add(std::uint64_t segment, const MidiSong& song);
    // Lets go of the presets no other segment holds.
    void Remove(std::uint64_t segment);

    bool Holds(std::uint64_t segment) const { return bySegment_.contains(segment); }
    std::set<std::uint64_t> Segments() const;
    // The presets pinned now.
    std::set<PresetId> Presets() const;

  private:
    Synthesizer& synthesizer_;
    std::map<std::uint64_t, std::set<PresetId>> bySegment_; // only the presets that pinned
    std::map<PresetId, int> holders_;
};

} // namespace platform::dmusic
