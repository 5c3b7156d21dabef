// The presets a tune keeps resident: what its program changes, bank selects, drum channel and
// GS drum parts select, and the reset's piano or kit only where a channel plays it, checked
// against the channels of a synthesiser playing it.
#include "platform/dmusic/dmusic_test_support.h"
#include "title_tune.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace dmusic_test {
namespace {

using midi_bytes::Bytes;
using midi_bytes::Event;
using midi_bytes::File;
using midi_bytes::NoteOff;
using midi_bytes::NoteOn;
using Presets = std::set<hooks::Preset>;
using PresetId = hooks::Preset;

// The package's own file, whatever the system chose as its default set: the expectations
// below name presets of this font.

Bytes Program(int channel, int program)
{
    return {std::uint8_t(0xC0 | channel), std::uint8_t(program)};
}
Bytes Bank(int channel, int bank)
{
    return {std::uint8_t(0xB0 | channel), 0x00, std::uint8_t(bank)};
}
// GS "use for rhythm part": the channel plays drum kits (on) or instruments (off).
Bytes DrumPart(int channel, bool on)
{
    int part = channel == 9 ? 0 : channel < 9 ? channel + 1 : channel;
    Bytes address = {0x40, std::uint8_t(0x10 | part), 0x15, std::uint8_t(on ? 1 : 0)};
    int sum = 0;
    for (std::uint8_t b : address)
        sum += b;
    Bytes body = {0x41, 0x10, 0x42, 0x12};
    body.insert(body.end(), address.begin(), address.end());
    body.push_back(std::uint8_t((128 - sum % 128) % 128));
    body.push_back(0xF7);
    Bytes message = {0xF0, std::uint8_t(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// One track: each selection (or none, for an empty one) is followed by a note, a quarter (half a second) apart.
Bytes Song(const std::vector<Bytes>& selections, int channel)
{
    std::vector<Event> track;
    for (const Bytes& selection : selections) {
        if (!selection.empty())
            track.push_back({0, selection});
        track.push_back({0, NoteOn(channel, 60, 90)});
        track.push_back({480, NoteOff(channel, 60)});
    }
    return File(0, 480, {track});
}

// GM "system on": FluidSynth resets every channel, selecting the piano and the standard kit.
const Bytes kGeneralMidiOn = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
// Poly on: a mode message, after which only FluidSynth knows which channels take programs.
const Bytes kPolyOn = {0xB0, 0x7F, 0x00};

const PresetId kPiano = {0, 0};
const PresetId kStandardKit = {128, 0};

using ResidentPresets = GeneralMidiTest;

TEST_F(ResidentPresets, ATuneSelectsWhatItsChannelsResolveTo)
{
    struct Case {
        const char* name;
        Bytes song;
        Presets expected;
    };
    const Case cases[] = {
        {"no program change: the piano it plays", Song({{}}, 0), {kPiano}},
        {"the drum channel without a program change: the standard kit", Song({{}}, 9), {kStandardKit}},
        {"program changes mid-song, none of the reset's",
         Song({Program(0, 48), Program(0, 33), Program(0, 73)}, 0),
         {{0, 48}, {0, 33}, {0, 73}}},
        {"a note before the program change plays the piano", Song({{}, Program(0, 40)}, 0), {kPiano, {0, 40}}},
        {"a bank select alone keeps the piano, a bank the font lacks falls back to bank 0",
         Song({Bank(1, 8), Program(1, 4), Bank(1, 99), Program(1, 5)}, 1),
         {kPiano, {8, 4}, {0, 5}}},
        {"the drum channel's kits, a missing one falls back to the standard kit",
         Song({Program(9, 25), Program(9, 99)}, 9),
         {{128, 25}, kStandardKit}},
        // Only program changes are read ahead: the channel keeps the piano up to its switch.
        {"a GS drum part switch turns a channel to kits",
         Song({DrumPart(2, true), Program(2, 16)}, 2),
         {kPiano, kStandardKit, {128, 16}}},
        {"a reset mid-song selects the piano and the kit everywhere",
         Song({Program(0, 40), kGeneralMidiOn}, 0),
         {{0, 40}, kPiano, kStandardKit}},
        {"a mode message keeps the reset's presets on every channel",
         Song({kPolyOn, Program(0, 40)}, 0),
         {kPiano, kStandardKit, {0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hooks::PresetsSelectedBy(kFluidR3, c.song), c.expected);
    }
}

// Played on a real synthesiser, every preset a channel holds at any point is resident, and
// nothing else is.
TEST_F(ResidentPresets, EveryPresetAChannelHoldsWhilePlayingIsResident)
{
    std::vector<Event> melody, bass, drums;
    for (int program : {40, 41, 42})
        melody.insert(melody.end(), {{0, Program(0, program)}, {0, NoteOn(0, 67, 90)}, {480, NoteOff(0, 67)}});
    bass.insert(bass.end(), {{0, Bank(1, 8)}, {0, Program(1, 38)}, {0, NoteOn(1, 40, 90)}, {720, NoteOff(1, 40)}});
    bass.insert(bass.end(), {{0, DrumPart(1, true)}, {0, NoteOn(1, 36, 90)}, {720, NoteOff(1, 36)}});
    drums.insert(drums.end(), {{240, Program(9, 16)}, {0, NoteOn(9, 38, 90)}, {960, NoteOff(9, 38)}});
    const Bytes song = File(1, 480, {melody, bass, drums});

    ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
    ComPtr<IDirectMusicSegment> tune = PlayableSegment(performance.Get(), song);
    ASSERT_TRUE(tune);
    const Presets resident = hooks::ResidentPresets(performance.Get());
    EXPECT_EQ(resident, hooks::PresetsSelectedBy(kFluidR3, song));

    ASSERT_EQ(performance->PlaySegment(tune.Get(), 0, 0, nullptr), S_OK);
    Presets held;
    auto look = [&] {
        for (int channel = 0; channel < 16; ++channel)
            held.insert(hooks::ChannelPreset(performance.Get(), channel));
    };
    look();
    // 10 ms at a time; every selection lasts a quarter of a second or more.
    while (hooks::StatusOf(performance.Get()).playing) {
        hooks::RenderCaptured(performance.Get(), hooks::SampleRate() / 100);
        look();
    }
    // The channels the tune never plays hold no preset at all.
    EXPECT_EQ(held.erase({-1, -1}), 1u);
    EXPECT_EQ(held, resident);
    EXPECT_TRUE(held.contains({8, 38}) && held.contains({128, 16})) << "the bank select and the drum channel's kit";
    EXPECT_EQ(hooks::ResidentPresets(performance.Get()), resident) << "pinned presets stay when no channel holds them";
}

TEST_F(ResidentPresets, APresetStaysUntilNoDownloadedSegmentSelectsIt)
{
    ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
    ComPtr<IDirectMusicSegment> strings = PlayableSegment(performance.Get(), Song({Program(0, 48)}, 0));
    ComPtr<IDirectMusicSegment> both = PlayableSegment(performance.Get(), Song({Program(0, 48), Program(0, 33)}, 0));
    EXPECT_EQ(hooks::ResidentPresets(performance.Get()), Presets({{0, 48}, {0, 33}}));
    ASSERT_EQ(both->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, performance.Get()), S_OK);
    EXPECT_EQ(hooks::ResidentPresets(performance.Get()), Presets({{0, 48}}));
    ASSERT_EQ(strings->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, performance.Get()), S_OK);
    EXPECT_TRUE(hooks::ResidentPresets(performance.Get()).empty());
}

// Six instruments, each chosen before its first note: exactly their presets, nothing of the
// reset's, stay resident, and no other channel holds one while the tune plays.
TEST_F(ResidentPresets, TheTitleTuneKeepsExactlyItsSixInstruments)
{
    std::ifstream file(ORVO_TITLE_TUNE, std::ios::binary);
    ASSERT_TRUE(file) << ORVO_TITLE_TUNE;
    const Bytes tune{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Presets instruments;
    std::set<int> channels;
    for (const tunegen::Instrument& instrument :
         {tunegen::kFlute, tunegen::kOboe, tunegen::kCelesta, tunegen::kHarp, tunegen::kStrings, tunegen::kBass}) {
        instruments.insert({0, instrument.program});
        channels.insert(instrument.channel);
    }
    ASSERT_EQ(instruments.size(), 6u);

    ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
    ComPtr<IDirectMusicSegment> segment = PlayableSegment(performance.Get(), tune);
    ASSERT_TRUE(segment);
    EXPECT_EQ(hooks::ResidentPresets(performance.Get()), instruments);
    ASSERT_EQ(performance->PlaySegment(segment.Get(), 0, 0, nullptr), S_OK);
    RenderSeconds(performance.Get(), 0.1);
    for (int channel = 0; channel < 16; ++channel) {
        SCOPED_TRACE(channel);
        const PresetId held = hooks::ChannelPreset(performance.Get(), channel);
        if (channels.contains(channel))
            EXPECT_TRUE(instruments.contains(held));
        else
            EXPECT_EQ(held, PresetId(-1, -1));
    }
}

} // namespace
} // namespace dmusic_test
