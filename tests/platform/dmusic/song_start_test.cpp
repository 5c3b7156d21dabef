// A tune's start: which channels keep the reset's presets, and a channel that plays without a
// program change sounding exactly as with program 0 chosen, while the rest hold nothing.
#include "platform/dmusic/dmusic_test_support.h"
#include "platform/dmusic/song_start.h"

#include <filesystem>

namespace {

using namespace dmusic_test;
using namespace midi_bytes;
using platform::dmusic::ChannelsPlayingResetPresets;
using platform::dmusic::MidiEvent;
using platform::dmusic::MidiSong;

// The first and last fields stay zero for every event built here, so the cases express order only
// through an event's place in the vector.
MidiEvent Message(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0)
{
    return {0, status, data1, data2, 0};
}

TEST(SongStart, TheChannelsThatPlayBeforeTheirProgramChangeKeepTheResetsPresets)
{
    const MidiEvent sysEx = Message(0xF0, 0);
    struct Case {
        const char* name;
        std::vector<MidiEvent> events;
        // Bit n stands for channel n: a note on channel 3 ahead of its program change gives 1u <<
        // 3, and 0xFFFF is all sixteen channels.
        std::uint32_t expected;
    };
    // The low half of a status byte is the channel and the high half the kind, so 0x93 is a
    // note-on for channel 3 and 0xC3 its program change. In the last case channel 0 picks its
    // program in time, yet controller 126 still makes the answer every channel.
    const Case cases[] = {
        {"nothing plays", {}, 0},
        {"a note without a program change", {Message(0x90, 60, 90)}, 1u << 0},
        {"the drum channel's note", {Message(0x99, 36, 90)}, 1u << 9},
        {"a program change before the note", {Message(0xC3, 40), Message(0x93, 60, 90)}, 0},
        {"a note before the program change", {Message(0x93, 60, 90), Message(0xC3, 40)}, 1u << 3},
        {"a note-off, or a note-on of velocity 0, sounds nothing",
         {Message(0x85, 60, 0), Message(0x95, 60, 0), Message(0xC5, 40), Message(0x95, 60, 90)},
         0},
        {"another channel's program change", {Message(0xC1, 40), Message(0x92, 60, 90)}, 1u << 2},
        {"controllers and bank selects choose no preset",
         {Message(0xB4, 0, 8), Message(0xB4, 7, 100), Message(0xE4, 0, 64), Message(0x94, 60, 90)},
         1u << 4},
        {"a system exclusive message is not read ahead", {sysEx, Message(0x9F, 60, 90)}, 1u << 15},
        {"a mode message anywhere: every channel",
         {Message(0xC0, 40), Message(0x90, 60, 90), Message(0xB0, 126, 1)},
         0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        song.events = c.events;
        // Every case carries this message body, so the one event with status 0xF0 has data to go
        // with it.
        song.sysEx = {{0x7E, 0x7F, 0x09, 0x01}};
        EXPECT_EQ(ChannelsPlayingResetPresets(song), c.expected);
    }
}

// A few notes on `channel`, after `before` at the same time.
Bytes Notes(int channel, const std::vector<Event>& before)
{
    // The events in `before` must lead the track: a program change at the same tick counts for the
    // first note only if it precedes it.
    std::vector<Event> track = before;
    for (int key : {36, 48, 60, 38})
        track.insert(track.end(), {{0, NoteOn(channel, key, 100)}, {240, NoteOff(channel, key)}});
    // Four notes of 240 ticks at 480 to the quarter make two quarters, which is one second at the
    // default MIDI tempo.
    return File(0, 480, {track});
}

class SongStartPlayback : public GeneralMidiTest {
  protected:
    // The whole song and a second after it, on a performance of its own; what each channel
    // holds once the song has started.
    std::vector<float> Render(const Bytes& song, std::vector<hooks::Preset>& held)
    {
        ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
        ComPtr<IDirectMusicSegment> segment = PlayableSegment(performance.Get(), song);
        EXPECT_EQ(performance->PlaySegment(segment.Get(), 0, 0, nullptr), S_OK);
        std::vector<float> samples = RenderSeconds(performance.Get(), 2.0);
        EXPECT_FALSE(hooks::StatusOf(performance.Get()).playing) << "the song is a second long";
        held.clear();
        for (int channel = 0; channel < 16; ++channel)
            held.push_back(hooks::ChannelPreset(performance.Get(), channel));
        // The presets are read before this call, while the performance is still open.
        performance->CloseDown();
        return samples;
    }
};

TEST_F(SongStartPlayback, ANoteWithoutAProgramChangeSoundsAsProgramZero)
{
    struct Case {
        int channel;
        hooks::Preset preset;
    };
    for (Case c : {Case{0, {0, 0}}, Case{9, {128, 0}}, Case{15, {0, 0}}}) {
        SCOPED_TRACE(c.channel);
        std::vector<hooks::Preset> held, heldChosen;
        const std::vector<float> alone = Render(Notes(c.channel, {}), held);
        const Bytes programZero = {std::uint8_t(0xC0 | c.channel), 0};
        const std::vector<float> chosen = Render(Notes(c.channel, {{0, programZero}}), heldChosen);
        // Two silent renders would also compare equal, so the comparison below means something
        // only once this holds.
        EXPECT_GT(Rms(alone), 0.005) << "the notes are heard";
        EXPECT_TRUE(alone == chosen) << "sample for sample as with program 0 chosen";
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_EQ(held[std::size_t(channel)], channel == c.channel ? c.preset : hooks::Preset(-1, -1))
                << "channel " << channel;
        // The explicit program change must leave all sixteen channels as the implicit one does,
        // including the fifteen that hold {-1, -1}.
        EXPECT_EQ(held, heldChosen);
    }
}

} // namespace
