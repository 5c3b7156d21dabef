// The music player while its sound is still starting: a tune asked for early plays from its
// beginning once the sound is ready, and shutting down mid-start waits for it cleanly.
#include "music/DirectMusic.h"
#include "platform/dmusic/dmusic_test_support.h"
#include "support/problem_lines.h"

#include <memory>

namespace {

namespace hooks = platform::dmusic_testing;
using dmusic_test::kStartSeconds;
using dmusic_test::RenderSeconds;
using dmusic_test::Rms;

class MusicStart : public dmusic_test::CapturedMusicTest {
  protected:
    MusicStart() { midi_bytes::WriteFile(folder.Path() / "tune.mid", midi_bytes::ShortTune()); }
    // The body runs before the members are destroyed, so the tune folder and the problem lines
    // still exist during this Shutdown. The null check is needed because some tests reset the
    // player themselves.
    ~MusicStart() override
    {
        if (music && music->Ready)
            music->Shutdown();
    }

    hooks::PerformanceStatus Status() const { return hooks::StatusOf(music->Performance.Get()); }
    std::string Tune() const { return folder.EngineName("tune.mid"); }

    midi_bytes::ScratchFolder folder;
    ProblemLines problems;
    // Declared last, so it is destroyed first, before the line capture and the folder holding its
    // tune.
    std::unique_ptr<TDirectMusic> music = std::make_unique<TDirectMusic>();
};

TEST_F(MusicStart, ATunePlayedBeforeTheSoundIsReadyStartsFromItsBeginning)
{
    for (hooks::StartStep step : {hooks::StartStep::BeforeSoundFont, hooks::StartStep::BeforeReady}) {
        SCOPED_TRACE(step == hooks::StartStep::BeforeSoundFont ? "held before the soundfont" : "held before ready");
        // The hold must be in place before Init, which sets the start going; set later, the start
        // could already have passed the step.
        hooks::HoldStart(step);
        music = std::make_unique<TDirectMusic>();
        ASSERT_TRUE(music->Init(nullptr)) << "Init does not wait for the synthesiser";
        ASSERT_TRUE(hooks::WaitUntilStartHeld(kStartSeconds));
        ASSERT_TRUE(music->LoadMidi(Tune()));
        ASSERT_TRUE(music->Play());
        // LoadMidi and Play have both succeeded by now although the start is still held, so what
        // they asked for has to be remembered until the sound is ready.
        EXPECT_EQ(Status().start, hooks::StartState::Starting);
        EXPECT_FALSE(Status().playing) << "nothing plays before the sound is ready";

        hooks::ReleaseStart();
        ASSERT_EQ(hooks::WaitForStart(music->Performance.Get(), kStartSeconds), hooks::StartState::Ready);
        hooks::PerformanceStatus ready = Status();
        EXPECT_TRUE(ready.playing) << "the remembered Play starts the tune";
        EXPECT_EQ(ready.tuneFrame, 0) << "from its beginning";
        // Exactly one play: the early request must neither be lost nor be carried out twice.
        EXPECT_EQ(ready.plays, 1);
        EXPECT_FALSE(hooks::ResidentPresets(music->Performance.Get()).empty()) << "the tune's presets were read";
        EXPECT_GT(Rms(RenderSeconds(music->Performance.Get(), 0.5)), 0.01);
        music->Shutdown();
        // Clearing the flag keeps the fixture's destructor from shutting the last round's player
        // down a second time.
        music->Ready = false;
    }
    EXPECT_TRUE(problems.Lines().empty());
}

TEST_F(MusicStart, WhatIsStoppedOrReplacedBeforeTheSoundIsReadyDoesNotPlay)
{
    midi_bytes::WriteFile(folder.Path() / "second.mid", midi_bytes::ShortTune());
    hooks::HoldStart(hooks::StartStep::BeforeReady);
    ASSERT_TRUE(music->Init(nullptr));
    ASSERT_TRUE(music->LoadMidi(Tune()));
    ASSERT_TRUE(music->Play());
    ASSERT_TRUE(music->LoadMidi(folder.EngineName("second.mid"))) << "stops and unloads the first tune";
    // A count of 2 here would mean that the first tune's segment was still downloaded beside the
    // second's.
    EXPECT_EQ(Status().downloadedSegments, 1);
    hooks::ReleaseStart();
    ASSERT_EQ(hooks::WaitForStart(music->Performance.Get(), kStartSeconds), hooks::StartState::Ready);
    EXPECT_FALSE(Status().playing) << "the stopped tune was forgotten, the new one waits for Play";
    // The second tune loads and plays as usual once asked, which shows that forgetting the first
    // request did not leave the player stuck.
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(Status().playing);
    EXPECT_EQ(Status().tuneFrame, 0);
}

TEST_F(MusicStart, ShutdownWhileStartingWaitsForTheStartAndLetsEverythingGo)
{
    for (hooks::StartStep step : {hooks::StartStep::BeforeSoundFont, hooks::StartStep::BeforeReady}) {
        SCOPED_TRACE(step == hooks::StartStep::BeforeSoundFont ? "held before the soundfont" : "held before ready");
        // Both settings are made inside the loop because the hooks are reset at the end of each
        // round.
        hooks::SetCaptureOutput(false); // a real output (SDL's dummy driver in tests) is opened
        hooks::HoldStart(step);
        music = std::make_unique<TDirectMusic>();
        ASSERT_TRUE(music->Init(nullptr));
        ASSERT_TRUE(hooks::WaitUntilStartHeld(kStartSeconds));
        ASSERT_TRUE(music->LoadMidi(Tune()));
        ASSERT_TRUE(music->Play());
        // This extra reference keeps the performance alive past Shutdown, so that its final state
        // can still be asked for.
        ComPtr<IDirectMusicPerformance> performance = music->Performance;
        music->Shutdown(); // the gate stays shut: only the shutdown can end the start
        EXPECT_EQ(hooks::StatusOf(performance.Get()).start, hooks::StartState::ClosedDown);
        EXPECT_FALSE(hooks::StatusOf(performance.Get()).playing);
        // The test's own reference has to go before the count below, or the performance would
        // still be counted as a live object.
        performance = nullptr;
        music.reset();
        EXPECT_EQ(hooks::LiveObjectCount(), 0);
        EXPECT_EQ(hooks::ComDepth(), 0);
        hooks::ResetTestHooks();
    }
    EXPECT_TRUE(problems.Lines().empty());
}

// No hold: the shutdown meets the start wherever it happens to be.
TEST_F(MusicStart, ShutdownRightAfterInitEndsCleanly)
{
    hooks::SetCaptureOutput(false);
    // Five rounds give the shutdown several chances to land at different points of the start. The
    // results of LoadMidi and Play are not checked; what counts is that no object outlives the
    // player.
    for (int round = 0; round < 5; ++round) {
        music = std::make_unique<TDirectMusic>();
        ASSERT_TRUE(music->Init(nullptr));
        music->LoadMidi(Tune());
        music->Play();
        music->Shutdown();
        music.reset();
        EXPECT_EQ(hooks::LiveObjectCount(), 0);
    }
}

} // namespace
