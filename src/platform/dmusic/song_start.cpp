// The song start's reset: the soundfont's banks are moved out of the reset's reach while it
// runs, so no channel selects a preset, and the channels that play the reset's presets are
// given them afterwards.
#include "platform/dmusic/song_start.h"

namespace platform::dmusic {
namespace {

// Past the last bank a 14-bit bank select can ask for: with this offset no bank of the font
// answers, and the reset finds no preset. FluidSynth applies the offset only when a channel
// selects; what channels hold is left alone when it changes.
constexpr int kBanksOutOfReach = 1 << 14;
// What a standard MIDI file addresses; a synthesiser has at least as many.
constexpr int kMidiChannels = 16;

// Omni off and on, mono and poly: they change a channel's mode, and a channel FluidSynth
// leaves out of every mode group ignores programs and notes.
bool IsModeMessage(const MidiEvent& event)
{
    return (event.status & 0xF0) == 0xB0 && event.data1 >= 124 && event.data1 <= 127;
}

} // namespace

std::uint32_t ChannelsPlayingResetPresets(const MidiSong& song)
{
    constexpr std::uint32_t kAll = (1u << kMidiChannels) - 1;
    std::uint32_t playing = 0;
    std::uint32_t decided = 0;
    for (const MidiEvent& event : song.events) {
        if (IsModeMessage(event))
            return kAll;
        const std::uint32_t channel = 1u << (event.status & 0x0F);
        switch (event.status & 0xF0) {
        case 0x90:
            if (event.data2 == 0) // a note-off
                break;
            if (!(decided & channel))
                playing |= channel;
            decided |= channel;
            break;
        case 0xC0:
            decided |= channel;
            break;
        default:
            // A system exclusive reset or drum-part switch selects presets too, at its own time.
            // Counting only program changes may give a channel the reset's preset it then does
            // not play, never leave one without the preset it plays.
            break;
        }
    }
    return playing;
}

void ResetForSong(fluid_synth_t* synth, int fontId, const MidiSong& song)
{
    const int offset = fluid_synth_get_bank_offset(synth, fontId);
    fluid_synth_set_bank_offset(synth, fontId, kBanksOutOfReach);
    fluid_synth_system_reset(synth);
    fluid_synth_set_bank_offset(synth, fontId, offset);
    // The reset left every channel at program 0 of its bank (the drum bank on the drum
    // channel), so a program change to 0 finds the preset the reset would have selected. The
    // channel then names the font by its id where the reset leaves none; FluidSynth reads that
    // only when fonts are loaded or unloaded, which happens once, before any tune.
    const std::uint32_t playing = ChannelsPlayingResetPresets(song);
    for (int channel = 0; channel < kMidiChannels; ++channel)
        if (playing & (1u << channel))
            fluid_synth_program_change(synth, channel, 0);
}

} // namespace platform::dmusic
