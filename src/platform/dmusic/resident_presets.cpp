// Pinning and letting go of the downloaded segments' presets, counted per preset.
#include "platform/dmusic/resident_presets.h"

namespace platform::dmusic {

// Keeps two maps in step: holders_ counts the segments that pinned a preset, and bySegment_
// records which presets each segment counted. Add pins a preset when its count leaves zero, Remove
// unpins it when the count returns there. A failed pin is recorded in neither, so Remove gives
// back exactly what Add took.
void ResidentPresets::Add(std::uint64_t segment, const MidiSong& song)
{
    if (bySegment_.contains(segment))
        return;
    std::set<PresetId>& held = bySegment_[segment];
    for (PresetId preset : synthesizer_.PresetsSelectedBy(song)) {
        int& holders = holders_[preset];
        if (holders == 0 && !synthesizer_.Pin(preset)) {
            holders_.erase(preset); // its samples could not be read; a channel tries again
            continue;
        }
        ++holders;
        held.insert(preset);
    }
}

void ResidentPresets::Remove(std::uint64_t segment)
{
    auto found = bySegment_.find(segment);
    if (found == bySegment_.end())
        return;
    for (PresetId preset : found->second) {
        auto holders = holders_.find(preset);
        // The lookup cannot miss, as a preset in a segment's set has a count of at least one.
        // Shared by two segments, it goes from 2 to 1 and stays pinned, then to 0.
        if (--holders->second == 0) {
            synthesizer_.Unpin(preset);
            holders_.erase(holders);
        }
    }
    bySegment_.erase(found);
}

std::set<std::uint64_t> ResidentPresets::Segments() const
{
    std::set<std::uint64_t> segments;
    for (const auto& [segment, presets] : bySegment_)
        segments.insert(segment);
    return segments;
}

std::set<PresetId> ResidentPresets::Presets() const
{
    std::set<PresetId> presets;
    for (const auto& [preset, holders] : holders_)
        presets.insert(preset);
    return presets;
}

} // namespace platform::dmusic
