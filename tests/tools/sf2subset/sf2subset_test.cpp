// The soundfont subset: tunes played through the game's synthesiser sound sample for sample
// the same on the General MIDI set and on the subset cut for them, the subset's preset scan
// agrees with FluidSynth's own, and damaged soundfonts are refused.
#include "midi_presets.h"
#include "sample_pack.h"
#include "soundfont.h"
#include "subset.h"

#include "files/byte_order.h"
#include "files/whole_file.h"
#include "platform/dmusic/dmusic_test_support.h"
#include "platform/dmusic/midi_file.h"

#include <cstring>
#include <functional>
#include <memory>

namespace dmusic_test {
namespace {

using midi_bytes::Bytes;
using midi_bytes::Event;
using midi_bytes::NoteOff;
using midi_bytes::NoteOn;

Bytes Program(int channel, int program)
{
    return {std::uint8_t(0xC0 | channel), std::uint8_t(program)};
}

Bytes Control(int channel, int controller, int value)
{
    return {std::uint8_t(0xB0 | channel), std::uint8_t(controller), std::uint8_t(value)};
}

// One track at 480 ticks a quarter (a quarter of a second at the default tempo, per 240).
Bytes Tune(std::vector<Event> events)
{
    return midi_bytes::File(0, 480, {std::move(events)});
}

// Notes of `length` ticks, one after the other, on a channel.
std::vector<Event> Notes(int channel, const std::vector<std::pair<int, int>>& keysAndVelocities, int length)
{
    std::vector<Event> events;
    for (auto [key, velocity] : keysAndVelocities) {
        events.push_back({0, NoteOn(channel, key, velocity)});
        events.push_back({std::uint32_t(length), NoteOff(channel, key)});
    }
    return events;
}

std::vector<Event> Then(std::vector<Event> first, const std::vector<Event>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes TitleTune()
{
    return orvo_files::ReadFile(ORVO_TITLE_TUNE);
}

struct TuneCase {
    const char* name;
    std::function<Bytes()> tune;
};

// What the subset has to get right: the reset's presets, the drum channel, FluidSynth's
// fallbacks, zones split by key and by velocity, and stereo samples.
const TuneCase kTunes[] = {
    {"the title tune", TitleTune},
    {"notes before any program play the reset's piano",
     [] {
         return Tune(Notes(0, {{60, 100}, {64, 90}, {67, 80}}, 240));
     }},
    {"the drum channel without a program plays the standard kit",
     [] {
         return Tune(Notes(9, {{36, 110}, {38, 100}, {42, 90}, {49, 120}}, 120));
     }},
    {"a bank the font lacks falls back to bank 0",
     [] {
         return Tune(Then({{0, Control(1, 0, 5)}, {0, Program(1, 24)}}, Notes(1, {{52, 100}, {59, 100}}, 240)));
     }},
    {"a kit the font lacks falls back to kit 0",
     [] {
         return Tune(Then({{0, Program(9, 99)}}, Notes(9, {{35, 100}, {40, 100}}, 120)));
     }},
    {"bank select on the drum channel is ignored",
     [] {
         return Tune(Then({{0, Control(9, 0, 1)}, {0, Program(9, 0)}}, Notes(9, {{44, 100}}, 120)));
     }},
    {"keys and velocities across the range, soft and loud",
     [] {
         std::vector<std::pair<int, int>> notes;
         for (int key = 21; key <= 108; key += 11)
             notes.insert(notes.end(), {{key, 20}, {key, 127}});
         return Tune(Then({{0, Program(2, 0)}}, Notes(2, notes, 60)));
     }},
    {"a program selected and never played, then another played",
     [] {
         return Tune(Then({{0, Program(3, 30)}, {0, Program(3, 48)}}, Notes(3, {{55, 100}, {62, 100}}, 240)));
     }},
};

class SoundFontSubset : public GeneralMidiTest {
  protected:
    static void SetUpTestSuite()
    {
        if (std::filesystem::is_regular_file(kFluidR3))
            full_ = std::make_unique<sf2subset::SoundFont>(sf2subset::ReadSoundFont(orvo_files::ReadFile(kFluidR3)));
    }
    static void TearDownTestSuite() { full_.reset(); }

    // The subset for `tune`, written into the scratch folder; its path.
    std::string WriteSubset(const Bytes& tune, sf2subset::Zones zones, const std::string& name)
    {
        const auto song = platform::dmusic::ReadStandardMidiFile(tune);
        EXPECT_TRUE(song);
        const sf2subset::NotesByPreset keep = sf2subset::PresetsSelectedBy(*song, sf2subset::PresetsOf(*full_));
        const std::string path = (folder_.Path() / name).string();
        orvo_files::WriteFileAtomically(path, sf2subset::WriteSoundFont(sf2subset::Subset(*full_, keep, zones)));
        return path;
    }

    // The whole tune and two seconds of its notes ringing out, as the game plays it on `font`.
    std::vector<float> Render(const std::string& font, const Bytes& tune)
    {
        hooks::SetSoundFont(font);
        ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
        ComPtr<IDirectMusicSegment> segment = PlayableSegment(performance.Get(), tune);
        EXPECT_EQ(performance->PlaySegment(segment.Get(), 0, 0, nullptr), S_OK);
        const double seconds = double(platform::dmusic::ReadStandardMidiFile(tune)->lengthUs) / 1e6 + 2;
        std::vector<float> samples = RenderSeconds(performance.Get(), seconds);
        EXPECT_EQ(performance->CloseDown(), S_OK);
        return samples;
    }

    static std::set<hooks::Preset> AsHookPresets(const sf2subset::NotesByPreset& presets)
    {
        std::set<hooks::Preset> out;
        for (const auto& [preset, notes] : presets)
            out.insert({preset.bank, preset.program});
        return out;
    }

    static inline std::unique_ptr<sf2subset::SoundFont> full_;
    midi_bytes::ScratchFolder folder_;
};

// The real proof that nothing a tune plays was left out or moved: equal samples.
TEST_F(SoundFontSubset, TunesSoundTheSameOnTheirSubsetSampleForSample)
{
    for (const TuneCase& c : kTunes) {
        SCOPED_TRACE(c.name);
        const Bytes tune = c.tune();
        const std::vector<float> expected = Render(kFluidR3, tune);
        ASSERT_GT(Rms(expected), 1e-3) << "the tune should be heard";
        for (auto zones : {sf2subset::Zones::Played, sf2subset::Zones::All}) {
            SCOPED_TRACE(zones == sf2subset::Zones::Played ? "played zones" : "whole presets");
            const std::vector<float> got = Render(WriteSubset(tune, zones, "subset.sf2"), tune);
            ASSERT_EQ(got.size(), expected.size());
            std::size_t first = 0;
            while (first < got.size() && std::memcmp(&got[first], &expected[first], sizeof(float)) == 0)
                ++first;
            EXPECT_EQ(first, got.size()) << "first difference at frame " << first / 2;
        }
    }
}

// The subset tool follows the tune without FluidSynth; FluidSynth's own scan, on the full set
// and on the subset, finds the same presets.
TEST_F(SoundFontSubset, PresetsAreTheOnesFluidSynthSelects)
{
    for (const TuneCase& c : kTunes) {
        SCOPED_TRACE(c.name);
        const Bytes tune = c.tune();
        const auto song = platform::dmusic::ReadStandardMidiFile(tune);
        ASSERT_TRUE(song);
        const std::set<hooks::Preset> ours =
            AsHookPresets(sf2subset::PresetsSelectedBy(*song, sf2subset::PresetsOf(*full_)));
        EXPECT_EQ(ours, hooks::PresetsSelectedBy(kFluidR3, tune));
        EXPECT_EQ(ours, hooks::PresetsSelectedBy(WriteSubset(tune, sf2subset::Zones::Played, "scan.sf2"), tune));
    }
}

TEST_F(SoundFontSubset, TitleTuneSubsetHoldsOnlyWhatItPlays)
{
    const Bytes tune = TitleTune();
    const auto song = platform::dmusic::ReadStandardMidiFile(tune);
    ASSERT_TRUE(song);
    const sf2subset::NotesByPreset keep = sf2subset::PresetsSelectedBy(*song, sf2subset::PresetsOf(*full_));
    const std::vector<std::uint8_t> bytes =
        sf2subset::WriteSoundFont(sf2subset::Subset(*full_, keep, sf2subset::Zones::Played));
    const sf2subset::SoundFont subset = sf2subset::ReadSoundFont(bytes);
    EXPECT_EQ(sf2subset::PresetsOf(subset).size(), keep.size());
    // Every sample header's points lie in the data, with the guard of zeros after them.
    for (std::size_t s = 0; s + 1 < subset.sampleHeaders.size(); ++s)
        EXPECT_LE(subset.sampleHeaders[s].end + 46, subset.samples.size()) << "sample " << s;
    // The terminal records close each list.
    EXPECT_EQ(std::string(subset.presets.back().name.data(), 3), "EOP");
    EXPECT_EQ(std::string(subset.instruments.back().name.data(), 3), "EOI");
    EXPECT_EQ(std::string(subset.sampleHeaders.back().name.data(), 3), "EOS");
    EXPECT_EQ(subset.presets.back().firstZone + 1u, subset.presetZones.size());
    EXPECT_EQ(subset.instruments.back().firstZone + 1u, subset.instrumentZones.size());
    // Small enough to download with the page: a tenth of the set at most.
    EXPECT_LT(bytes.size(), std::filesystem::file_size(kFluidR3) / 10);
}

// A soundfont written and read back is the same file, byte for byte.
TEST_F(SoundFontSubset, WrittenSoundFontReadsBackUnchanged)
{
    const std::vector<std::uint8_t> bytes = sf2subset::WriteSoundFont(
        sf2subset::Subset(*full_, {{{0, 0}, {{60, 100}}}, {{128, 0}, {{36, 100}}}}, sf2subset::Zones::Played));
    EXPECT_EQ(sf2subset::WriteSoundFont(sf2subset::ReadSoundFont(bytes)), bytes);
}

// The packed form the page downloads unpacks to the very soundfont, and is smaller.
TEST_F(SoundFontSubset, PackedSoundFontUnpacksToTheSameBytes)
{
    const Bytes tune = TitleTune();
    const auto song = platform::dmusic::ReadStandardMidiFile(tune);
    ASSERT_TRUE(song);
    const sf2subset::SoundFont subset = sf2subset::Subset(
        *full_, sf2subset::PresetsSelectedBy(*song, sf2subset::PresetsOf(*full_)), sf2subset::Zones::Played);
    const std::vector<std::uint8_t> plain = sf2subset::WriteSoundFont(subset);
    const std::vector<std::uint8_t> pack = sf2subset::PackSoundFont(subset);
    EXPECT_EQ(sf2subset::UnpackSoundFont(pack), plain);
    EXPECT_LT(pack.size(), plain.size() * 3 / 4) << "the coding should find what the waveforms repeat";

    std::vector<std::uint8_t> cut = pack;
    cut.resize(cut.size() / 2);
    EXPECT_THROW(sf2subset::UnpackSoundFont(cut), sf2subset::FormatError);
    EXPECT_THROW(sf2subset::UnpackSoundFont(plain), sf2subset::FormatError) << "a plain soundfont is no pack";
}

// Damaged files are refused by the reader, before anything follows their indices.
TEST_F(SoundFontSubset, DamagedSoundFontsAreRefused)
{
    const std::vector<std::uint8_t> good =
        sf2subset::WriteSoundFont(sf2subset::Subset(*full_, {{{0, 0}, {{60, 100}}}}, sf2subset::Zones::Played));
    ASSERT_NO_THROW(sf2subset::ReadSoundFont(good));
    // Where a record lies in the file, found by its chunk's id.
    auto at = [&](const char* id) {
        auto found = std::search(good.begin(), good.end(), id, id + 4);
        EXPECT_NE(found, good.end()) << id;
        return std::size_t(found - good.begin()) + 8;
    };
    struct Damage {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    const Damage damages[] = {
        {"cut short", [](auto& b) { b.resize(b.size() / 2); }},
        {"not sfbk", [](auto& b) { b[8] = 'X'; }},
        {"a preset's zones past the list", [&](auto& b) { orvo_files::StoreLe16(b.data() + at("phdr") + 24, 999); }},
        {"a zone's generators past the list", [&](auto& b) { orvo_files::StoreLe16(b.data() + at("ibag"), 60000); }},
        {"an instrument that is not there",
         [&](auto& b) {
             // The last real generator of a preset zone names its instrument.
             const std::size_t pgen = at("pgen");
             const std::uint32_t size = orvo_files::LoadLe32(b.data() + pgen - 4);
             orvo_files::StoreLe16(b.data() + pgen + size - 8 + 2, 500);
         }},
        {"a sample past the data", [&](auto& b) { orvo_files::StoreLe32(b.data() + at("shdr") + 24, 0x7FFFFFFF); }},
        {"a record list of odd length", [&](auto& b) { orvo_files::StoreLe32(b.data() + at("pbag") - 4, 6); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<std::uint8_t> bytes = good;
        d.apply(bytes);
        EXPECT_THROW(sf2subset::ReadSoundFont(bytes), sf2subset::FormatError);
    }
}

} // namespace
} // namespace dmusic_test
