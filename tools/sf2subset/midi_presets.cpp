// Follows a tune's bank selects, program changes and notes channel by channel.
#include "midi_presets.h"

#include <array>
#include <optional>

namespace sf2subset {
namespace {

// Replays the tune's events in order against a small state per channel and gathers the notes under
// the preset each one would sound on. Bank selects only change the state, program changes resolve
// it to a preset the font has, and notes are added to the preset current at that moment. Channel
// numbers count from 0 here, so 9 is MIDI channel 10.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kBankSelectMsb = 0;

struct Channel {
    int bank = 0;
    bool selected = false;          // a program change came, or the reset's preset played
    std::optional<PresetId> preset; // none when the font had nothing for what was asked
};

} // namespace

// Gives 128 keys times 127 velocities, 16256 notes.
std::set<Note> EveryNote()
{
    std::set<Note> notes;
    for (int key = 0; key < 128; ++key)
        for (int velocity = 1; velocity < 128; ++velocity)
            notes.insert({std::uint8_t(key), std::uint8_t(velocity)});
    return notes;
}

NotesByPreset PresetsSelectedBy(const MidiSong& song, const std::set<PresetId>& available)
{
    NotesByPreset found;
    auto resolve = [&](bool drums, int bank, int program) -> std::optional<PresetId> {
        const PresetId asked = drums ? PresetId{kDrumBank, program} : PresetId{bank, program};
        // Tried in order: bank 8 program 5 looks for 8:5, then 0:5, then 0:0. On drums, program 25
        // looks for 128:25, then 128:0; the third entry merely repeats the second.
        const PresetId fallbacks[] = {asked, drums ? PresetId{kDrumBank, 0} : PresetId{0, program},
                                      drums ? PresetId{kDrumBank, 0} : PresetId{0, 0}};
        for (const PresetId& preset : fallbacks)
            if (available.contains(preset)) {
                found[preset]; // selected, whether or not it then plays
                return preset;
            }
        return std::nullopt;
    };
    std::array<Channel, 16> channels{};
    for (const platform::dmusic::MidiEvent& event : song.events) {
        const int number = event.status & 0x0F;
        const bool drums = number == kDrumChannel;
        Channel& channel = channels[std::size_t(number)];
        switch (event.status & 0xF0) {
        case 0x90:
            if (event.data2 == 0) // a note-off
                break;
            // Resolved at the first note rather than up front, so a silent channel adds no preset
            // to the result.
            if (!channel.selected) {
                channel.preset = resolve(drums, 0, 0);
                channel.selected = true;
            }
            if (channel.preset)
                found[*channel.preset].insert({event.data1, event.data2});
            break;
        case 0xB0:
            // The new bank takes effect at the next program change; the current preset goes on
            // sounding until then.
            if (event.data1 == kBankSelectMsb && !drums)
                channel.bank = event.data2;
            break;
        case 0xC0:
            // If nothing resolves, `selected` is still set, so the channel's notes are dropped
            // until a later program change finds a preset.
            channel.preset = resolve(drums, channel.bank, event.data1);
            channel.selected = true;
            break;
        default:
            break;
        }
    }
    return found;
}

} // namespace sf2subset
