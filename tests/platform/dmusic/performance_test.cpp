// The performance: Init and its failures, playing a tune once, stopping at once, restarting.
#include "platform/dmusic/dmusic_test_support.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace dmusic_test {
namespace {

using midi_bytes::ShortTune;

// Takes performances through their life: Init, the start that finishes after Init has answered,
// playing, stopping, unloading and closing down. PerformanceInit covers the ways into that life
// and Playing begins with a started performance and a downloaded tune. With captured output, music
// advances when a test calls RenderSeconds and stands still otherwise, so positions read through
// StatusOf can be compared exactly. The last test turns capture off and has to wait in real time
// instead.
class PerformanceInit : public DirectMusicTest {};

TEST_F(PerformanceInit, FailsAtOnceWithoutSoundFont)
{
    midi_bytes::ScratchFolder folder;
    // The signature and form type are those of a soundfont but nothing follows them, so a check of
    // the first bytes alone would take this file for a good one.
    midi_bytes::WriteFile(folder.Path() / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 's', 'f', 'b', 'k'});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no soundfont", [] { hooks::SetSoundFont(""); }, DMUS_E_NO_SOUNDFONT},
        {"soundfont missing", [&] { hooks::SetSoundFont((folder.Path() / "none.sf2").string()); }, DMUS_E_NO_SOUNDFONT},
        {"not a soundfont", [&] { hooks::SetSoundFont((folder.Path() / "broken.sf2").string()); }, DMUS_E_NO_SOUNDFONT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case arranged. Capture is asked for again after the reset, as
        // in the fixture's constructor, and the case's own soundfont is set last so that the reset
        // cannot undo it.
        hooks::ResetTestHooks();
        hooks::SetCaptureOutput(true);
        c.arrange();
        ComPtr<IDirectMusicPerformance> performance = MakePerformance();
        IDirectMusic* directMusic = nullptr;
        EXPECT_EQ(performance->Init(&directMusic, nullptr, nullptr), c.expected);
        EXPECT_EQ(directMusic, nullptr);
        EXPECT_FALSE(hooks::StatusOf(performance.Get()).initialised);
        // A failed Init must not leave the performance half initialised, so the next step is
        // refused as if Init had never been called.
        EXPECT_EQ(performance->AddPort(nullptr), DMUS_E_NOT_INIT);
    }
}

// The output is opened by the start, after Init has answered: the performance stays silent.
TEST_F(PerformanceInit, WithoutAnAudioDeviceTheStartFailsAndPlayingAnswersWhy)
{
    hooks::SetCaptureOutput(false);
    hooks::SetAudioOutputUnavailable(true);
    ComPtr<IDirectMusicPerformance> performance = MakePerformance();
    ASSERT_EQ(performance->Init(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(performance->AddPort(nullptr), S_OK);
    ComPtr<IDirectMusicSegment> tune = PlayableSegment(performance.Get(), ShortTune());
    // The start ends on its own time, so the test waits for its outcome; without the wait
    // PlaySegment could be asked before the failure is known. AddPort and the download above
    // succeed whatever that outcome is.
    ASSERT_EQ(hooks::WaitForStart(performance.Get(), kStartSeconds), hooks::StartState::Failed);
    EXPECT_EQ(performance->PlaySegment(tune.Get(), 0, 0, nullptr), DMUS_E_DRIVER_FAILED);
    EXPECT_EQ(performance->CloseDown(), S_OK);
}

TEST_F(PerformanceInit, MakesItsDirectMusicObjectOnlyWhenGivenNone)
{
    ComPtr<IDirectMusicPerformance> performance = MakePerformance();
    IDirectMusic* made = nullptr;
    ASSERT_EQ(performance->Init(&made, nullptr, nullptr), S_OK);
    ASSERT_NE(made, nullptr);
    // Init hands over a reference with the object. Adopt takes it, so that it is given back before
    // the fixture counts live objects.
    auto directMusic = ComPtr<IDirectMusic>::Adopt(made);
    EXPECT_EQ(performance->Init(&made, nullptr, nullptr), DMUS_E_ALREADY_INITED);

    ComPtr<IDirectMusicPerformance> second = MakePerformance();
    // The argument works both ways: a null pointer asks Init to make an object, and one that is
    // set, as here, is used.
    IDirectMusic* given = directMusic.Get();
    ASSERT_EQ(second->Init(&given, nullptr, nullptr), S_OK);
    EXPECT_EQ(given, directMusic.Get()) << "a DirectMusic object handed in is used, not replaced";

    ComPtr<IDirectMusicPerformance> third = MakePerformance();
    // Any address that is not null will do here. It does not point to an IDirectSound, so Init has
    // to refuse it without calling through it.
    EXPECT_EQ(third->Init(nullptr, reinterpret_cast<IDirectSound*>(&given), nullptr), E_INVALIDARG)
        << "the performance makes its own sound output";
}

class Playing : public DirectMusicTest {
  protected:
    // Declared before the tune, because the tune's initialiser downloads its instruments to this
    // performance; destruction runs the other way, so the tune is let go first.
    ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
    ComPtr<IDirectMusicSegment> tune = PlayableSegment(performance.Get(), ShortTune());

    // The returned pointer owns the play's state. Tests that ignore it release the state at once,
    // and the music is expected to go on all the same.
    ComPtr<IDirectMusicSegmentState> Play(IDirectMusicSegment* segment)
    {
        IDirectMusicSegmentState* state = nullptr;
        EXPECT_EQ(performance->PlaySegment(segment, 0, 0, &state), S_OK);
        return ComPtr<IDirectMusicSegmentState>::Adopt(state);
    }
    hooks::PerformanceStatus Status() const { return hooks::StatusOf(performance.Get()); }
};

TEST_F(Playing, ATunePlaysAudibly)
{
    EXPECT_LT(Peak(RenderSeconds(performance.Get(), 0.1)), 1e-6f) << "nothing sounds before a tune plays";
    ComPtr<IDirectMusicSegmentState> state = Play(tune.Get());
    ASSERT_TRUE(state);
    std::vector<float> music = RenderSeconds(performance.Get(), 0.5);
    EXPECT_GT(Rms(music), 0.01);
    EXPECT_LE(Peak(music), 1.0f) << "the synthesiser's gain leaves headroom";
    EXPECT_TRUE(Status().playing);
    EXPECT_EQ(Status().plays, 1);
}

TEST_F(Playing, StopSilencesAllMusicAtOnce)
{
    Play(tune.Get());
    double playingLevel = Rms(RenderSeconds(performance.Get(), 0.3));
    // Null for both segment and state means all music, whichever segment is playing.
    ASSERT_EQ(performance->Stop(nullptr, nullptr, 0, 0), S_OK);
    hooks::PerformanceStatus stopped = Status();
    EXPECT_FALSE(stopped.playing);
    EXPECT_EQ(stopped.stops, 1);
    // What is left is the reverberation of what already sounded, fading.
    double afterStop = Rms(RenderSeconds(performance.Get(), 0.2));
    // The bound is relative to the level measured before the stop, a tenth of it or 20 dB down, so
    // it does not depend on how loud the soundfont is.
    EXPECT_LT(afterStop, playingLevel / 10);
    EXPECT_EQ(Status().tuneFrame, stopped.tuneFrame) << "a stopped tune does not go on";
}

TEST_F(Playing, ATunePlaysOnceAndEnds)
{
    Play(tune.Get());
    // Renders 1.1 seconds of a one-second tune, so the end falls inside the rendered stretch.
    RenderSeconds(performance.Get(), midi_bytes::kShortTuneUs / 1e6 + 0.1);
    hooks::PerformanceStatus ended = Status();
    EXPECT_FALSE(ended.playing);
    // tuneFrame counts sample frames, so a tune of one second should end near SampleRate(), give
    // or take 1024 frames.
    EXPECT_NEAR(double(ended.tuneFrame), hooks::SampleRate() * midi_bytes::kShortTuneUs / 1e6, 1024);
    std::vector<float> tail = RenderSeconds(performance.Get(), 3.0);
    EXPECT_EQ(Status().tuneFrame, ended.tuneFrame) << "no repeat";
    // The samples are interleaved stereo, two floats a frame, so the last second is 2 *
    // SampleRate() values of the three seconds rendered.
    std::vector<float> lastSecond(tail.end() - 2 * hooks::SampleRate(), tail.end());
    EXPECT_LT(Peak(lastSecond), 1e-3f) << "the last notes have rung out";
}

TEST_F(Playing, PlayingAgainStartsFromTheBeginning)
{
    // Held until the comparison below: if the first state were freed, the second could be made at
    // the same address and the check would fail for no reason.
    ComPtr<IDirectMusicSegmentState> first = Play(tune.Get());
    RenderSeconds(performance.Get(), 0.6);
    EXPECT_GT(Status().tuneFrame, hooks::SampleRate() / 2);
    ComPtr<IDirectMusicSegmentState> second = Play(tune.Get());
    EXPECT_NE(first.Get(), second.Get()) << "each play has its own state";
    // Nothing has been rendered since the second play, so the position is exactly 0 and not merely
    // small.
    EXPECT_EQ(Status().tuneFrame, 0);
    EXPECT_EQ(Status().plays, 2);
    EXPECT_GT(Rms(RenderSeconds(performance.Get(), 0.3)), 0.01);
}

TEST_F(Playing, AnotherSegmentReplacesThePrimaryOne)
{
    // The same notes in a segment of its own, so the performance must tell the two apart by object
    // and not by content.
    ComPtr<IDirectMusicSegment> other = PlayableSegment(performance.Get(), ShortTune());
    Play(tune.Get());
    RenderSeconds(performance.Get(), 0.5);
    Play(other.Get());
    EXPECT_EQ(Status().tuneFrame, 0);
    // Stopping the replaced segment leaves the one that plays now.
    EXPECT_EQ(performance->Stop(tune.Get(), nullptr, 0, 0), S_OK);
    EXPECT_TRUE(Status().playing);
    EXPECT_EQ(performance->Stop(other.Get(), nullptr, 0, 0), S_OK);
    EXPECT_FALSE(Status().playing);
}

TEST_F(Playing, UnloadingTheInstrumentsStopsTheirTune)
{
    Play(tune.Get());
    RenderSeconds(performance.Get(), 0.1);
    EXPECT_EQ(Status().downloadedSegments, 1);
    EXPECT_EQ(tune->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, performance.Get()), S_OK);
    EXPECT_FALSE(Status().playing);
    EXPECT_EQ(Status().downloadedSegments, 0);
    EXPECT_EQ(tune->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, performance.Get()), S_FALSE) << "nothing left to unload";
    // Starts as null so that the last check shows a refused play hands out no state.
    IDirectMusicSegmentState* state = nullptr;
    EXPECT_EQ(performance->PlaySegment(tune.Get(), 0, 0, &state), DMUS_E_NOT_DOWNLOADED);
    EXPECT_EQ(state, nullptr);
}

TEST_F(Playing, RefusesWhatItCannotPlay)
{
    ComPtr<IDirectMusicPerformance> withoutPort = MakePerformance();
    ASSERT_EQ(withoutPort->Init(nullptr, nullptr, nullptr), S_OK);
    // The loader is a temporary released at the end of this statement, so the segment has to stand
    // without it.
    ComPtr<IDirectMusicSegment> notDownloaded = LoadFromMemory(MakeLoader().Get(), ShortTune());
    ComPtr<IDirectMusicPerformance> closed = ReadyPerformance();
    ASSERT_EQ(closed->CloseDown(), S_OK);
    struct Case {
        const char* name;
        IDirectMusicPerformance* performance;
        IDirectMusicSegment* segment;
        DWORD flags;
        REFERENCE_TIME start;
        HRESULT expected;
    };
    // The tune was downloaded to the fixture's performance, not to withoutPort or closed, so the
    // first two rows also fix the order of the checks: a missing port or a closed performance is
    // reported before missing instruments. The start time counts units of 100 ns, which makes
    // 10'000'000 one second.
    const Case cases[] = {
        {"no port yet", withoutPort.Get(), tune.Get(), 0, 0, DMUS_E_NO_PORT},
        {"closed down", closed.Get(), tune.Get(), 0, 0, DMUS_E_NOT_INIT},
        {"instruments not downloaded", performance.Get(), notDownloaded.Get(), 0, 0, DMUS_E_NOT_DOWNLOADED},
        {"no segment", performance.Get(), nullptr, 0, 0, E_POINTER},
        {"not as the primary segment", performance.Get(), tune.Get(), 0x200, 0, E_INVALIDARG},
        {"later", performance.Get(), tune.Get(), 0, 10'000'000, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectMusicSegmentState* state = nullptr;
        EXPECT_EQ(c.performance->PlaySegment(c.segment, c.flags, c.start, &state), c.expected);
        EXPECT_EQ(state, nullptr);
    }
    // Refused calls do not count as plays.
    EXPECT_EQ(Status().plays, 0);
    EXPECT_EQ(closed->Stop(nullptr, nullptr, 0, 0), DMUS_E_NOT_INIT);
    EXPECT_EQ(closed->Init(nullptr, nullptr, nullptr), DMUS_E_ALREADY_INITED) << "closed down for good";
}

// The real output: SDL's audio thread pulls the samples (under the dummy driver in tests).
TEST_F(DirectMusicTest, PlaysThroughTheSoundOutputOnItsOwn)
{
    // Set before the performance is made and started, so that its start opens the real output.
    hooks::SetCaptureOutput(false);
    ComPtr<IDirectMusicPerformance> performance = ReadyPerformance();
    ASSERT_TRUE(hooks::StatusOf(performance.Get()).initialised) << "SDL's audio did not start";
    ComPtr<IDirectMusicSegment> tune = PlayableSegment(performance.Get(), ShortTune());
    ASSERT_EQ(performance->PlaySegment(tune.Get(), 0, 0, nullptr), S_OK);
    EXPECT_TRUE(hooks::RenderCaptured(performance.Get(), 100).empty()) << "the audio thread owns the samples";
    // The loop ends as soon as a quarter of a second of the tune has played; the five seconds are
    // a limit for a slow machine, so a tune that never advances fails the test instead of hanging
    // it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hooks::StatusOf(performance.Get()).tuneFrame < hooks::SampleRate() / 4 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Read once after the loop, so that position and peak come from the same snapshot while the
    // audio thread may still be running.
    hooks::PerformanceStatus status = hooks::StatusOf(performance.Get());
    EXPECT_GE(status.tuneFrame, hooks::SampleRate() / 4) << "the tune did not advance between calls";
    EXPECT_GT(status.peak, 0.05f);
    EXPECT_EQ(performance->CloseDown(), S_OK);
}

} // namespace
} // namespace dmusic_test
