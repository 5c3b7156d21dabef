// The output limiter: quiet music passes untouched, loud music never passes full scale, and
// the gain comes back once the loud part is over; a dense song played for real stays below
// full scale while the title tune is left as it is.
#include "platform/dmusic/dmusic_test_support.h"
#include "platform/dmusic/peak_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using namespace dmusic_test;
using namespace midi_bytes;
using platform::dmusic::PeakLimiter;

constexpr int kRate = 44100;

// Interleaved stereo: a sine of `amplitude` on the left, its negative on the right.
std::vector<float> Sine(double amplitude, double seconds, double hertz = 440)
{
    std::vector<float> samples;
    for (int i = 0; i < int(seconds * kRate); ++i) {
        const float v = float(amplitude * std::sin(2 * M_PI * hertz * i / kRate));
        samples.push_back(v);
        samples.push_back(-v);
    }
    return samples;
}

std::vector<float> Limited(std::vector<float> samples, PeakLimiter& limiter)
{
    limiter.Process(samples.data(), int(samples.size() / 2), 2);
    return samples;
}

TEST(PeakLimiter, MusicBelowTheCeilingPassesSampleForSample)
{
    for (double amplitude : {0.0, 0.2475, 0.5, 0.97}) {
        PeakLimiter limiter(kRate);
        const std::vector<float> in = Sine(amplitude, 0.5);
        EXPECT_EQ(Limited(in, limiter), in) << amplitude;
        EXPECT_EQ(limiter.Gain(), 1.0f);
    }
}

TEST(PeakLimiter, LoudMusicStaysAtTheCeilingAndTheGainComesBack)
{
    for (double amplitude : {1.0, 2.6, 5.0, 1e6}) {
        SCOPED_TRACE(amplitude);
        PeakLimiter limiter(kRate);
        const std::vector<float> loud = Limited(Sine(amplitude, 0.5), limiter);
        EXPECT_LE(Peak(loud), PeakLimiter::kCeiling);
        EXPECT_GT(Peak(loud), 0.9f * PeakLimiter::kCeiling) << "limited, not muted";
        // Quiet music after it: within a second and a half the gain is back to within 0.5 %.
        const std::vector<float> quiet = Sine(0.3, 2.0);
        const std::vector<float> after = Limited(quiet, limiter);
        const std::size_t lastHalfSecond = after.size() - std::size_t(kRate);
        for (std::size_t i = lastHalfSecond; i < after.size(); ++i)
            ASSERT_NEAR(after[i], quiet[i], 0.005 * std::fabs(quiet[i]) + 1e-7) << "sample " << i;
    }
}

TEST(PeakLimiter, FramesThatAreNotNumbersAreSilencedAndLeaveTheGainAlone)
{
    PeakLimiter limiter(kRate);
    std::vector<float> samples = Sine(0.5, 0.01);
    samples[10] = std::numeric_limits<float>::quiet_NaN();
    samples[21] = std::numeric_limits<float>::infinity();
    const std::vector<float> out = Limited(samples, limiter);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_EQ(out[11], 0.0f);
    EXPECT_EQ(out[20], 0.0f);
    EXPECT_EQ(out[21], 0.0f);
    EXPECT_EQ(out[12], samples[12]);
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

// Sixteen parts, each a loud program holding six-note chords at full velocity: far beyond
// full scale at the synthesiser's gain without the limiter.
Bytes DenseSong()
{
    std::vector<std::vector<Event>> tracks;
    const int programs[] = {16, 17, 19, 29, 30, 48, 49, 56, 57, 61, 62, 80, 81, 87, 90, 50};
    for (int channel = 0; channel < 16; ++channel) {
        if (channel == 9)
            continue;
        std::vector<Event> track{{0, {std::uint8_t(0xC0 | channel), std::uint8_t(programs[channel])}}};
        for (int chord = 0; chord < 4; ++chord) {
            for (int note = 0; note < 6; ++note)
                track.push_back({0, NoteOn(channel, 36 + chord * 5 + note * 7, 127)});
            for (int note = 0; note < 6; ++note)
                track.push_back({note == 0 ? 480u : 0u, NoteOff(channel, 36 + chord * 5 + note * 7)});
        }
        tracks.push_back(track);
    }
    std::vector<Event> drums;
    for (int beat = 0; beat < 16; ++beat)
        drums.insert(drums.end(), {{0, NoteOn(9, 36, 127)}, {0, NoteOn(9, 49, 127)}, {120, NoteOff(9, 36)}});
    tracks.push_back(drums);
    return File(1, 480, tracks);
}

class LimitedPlayback : public GeneralMidiTest {
  protected:
    void SetUp() override
    {
        GeneralMidiTest::SetUp();
        if (IsSkipped())
            return;
        performance = ReadyPerformance();
        ASSERT_TRUE(performance);
    }

    std::vector<float> PlayWhole(const Bytes& song)
    {
        ComPtr<IDirectMusicSegment> segment = PlayableSegment(performance.Get(), song);
        EXPECT_TRUE(segment);
        if (!segment)
            return {};
        EXPECT_EQ(performance->PlaySegment(segment.Get(), 0, 0, nullptr), S_OK);
        std::vector<float> all;
        while (hooks::StatusOf(performance.Get()).playing) {
            const std::vector<float> part = RenderSeconds(performance.Get(), 0.5);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    ComPtr<IDirectMusicPerformance> performance;
};

TEST_F(LimitedPlayback, ADenseSongNeverPassesFullScale)
{
    const std::vector<float> music = PlayWhole(DenseSong());
    ASSERT_FALSE(music.empty());
    EXPECT_LE(Peak(music), 1.0f);
    EXPECT_GT(Peak(music), 0.9f * PeakLimiter::kCeiling) << "the song is loud enough to need the limiter";
}

TEST_F(LimitedPlayback, TheTitleTuneIsLeftAsItIs)
{
    std::ifstream file(ORVO_TITLE_TUNE, std::ios::binary);
    ASSERT_TRUE(file) << ORVO_TITLE_TUNE;
    const Bytes tune{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::vector<float> music = PlayWhole(tune);
    ASSERT_FALSE(music.empty());
    // Below the ceiling throughout, so the limiter never lowered its gain.
    EXPECT_LT(Peak(music), PeakLimiter::kCeiling);
    EXPECT_GT(Rms(music), 0.01) << "the tune is heard";
    RecordProperty("title_tune_peak", std::to_string(Peak(music)));
}

} // namespace
