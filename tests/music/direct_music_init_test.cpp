// The music player's Init: each step, what a failed step leaves, and calls before a good Init.
#include "music/DirectMusic.h"
#include "platform/dmusic/dmusic_test_support.h"

#include <functional>
#include <memory>

namespace {

namespace hooks = platform::dmusic_testing;

// Runs Init on a TDirectMusic and compares the player's handles with what the platform's hooks
// count, the COM depth and the live objects. The player sits in a unique_ptr, so a test can free
// it early and then count what is left. The COM depth outlives the player, so the failure test has
// to restore it by hand between its cases.
class MusicInit : public dmusic_test::CapturedMusicTest {
  protected:
    std::unique_ptr<TDirectMusic> music = std::make_unique<TDirectMusic>();
};

TEST_F(MusicInit, ReadiesThePerformanceAndTheLoader)
{
    // An assertion, because the status calls further down need a Performance to look at.
    ASSERT_TRUE(music->Init(nullptr));
    EXPECT_TRUE(music->Ready);
    EXPECT_TRUE(music->DirectMusic) << "the performance's own DirectMusic object";
    EXPECT_TRUE(music->Performance);
    EXPECT_TRUE(music->Loader);
    EXPECT_FALSE(music->Segment);
    EXPECT_FALSE(music->SegmentState);
    hooks::PerformanceStatus status = hooks::StatusOf(music->Performance.Get());
    EXPECT_TRUE(status.initialised);
    EXPECT_TRUE(status.portAdded);
    // Init's own start of COM is the one still open. Shutdown has to balance it, which takes the
    // depth from 1 to 0.
    EXPECT_EQ(hooks::ComDepth(), 1);

    music->Shutdown();
    EXPECT_FALSE(music->DirectMusic || music->Performance || music->Loader);
    EXPECT_EQ(hooks::ComDepth(), 0) << "Shutdown ends COM";
    EXPECT_EQ(hooks::LiveObjectCount(), 0);
}

TEST_F(MusicInit, AFailedStepAnswersFalseAndKeepsWhatWasMade)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool performanceHeld;
        int comDepth; // after Init, including the test's own start
    };
    // A failed Init does not end COM. In the first case the test's CoInitialize makes the depth 1
    // and Init's call makes it 2, yet Init treats the already started thread as a failure. In the
    // second case only Init's call counts, giving 1.
    const Case cases[] = {
        {"COM already started on the thread", [] { CoInitialize(nullptr); }, false, 2},
        {"no soundfont", [] { hooks::SetSoundFont(""); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        music = std::make_unique<TDirectMusic>();
        EXPECT_FALSE(music->Init(nullptr));
        EXPECT_FALSE(music->Ready);
        EXPECT_EQ(bool(music->Performance), c.performanceHeld);
        EXPECT_FALSE(music->DirectMusic) << "the performance did not start";
        EXPECT_FALSE(music->Loader) << "no step after the failed one ran";
        EXPECT_EQ(hooks::ComDepth(), c.comDepth);
        // The first case fails before a performance is made, so there is no status to ask for.
        if (music->Performance) {
            EXPECT_FALSE(hooks::StatusOf(music->Performance.Get()).portAdded);
        }
        // Not ready: nothing else happens.
        EXPECT_FALSE(music->LoadMidi("Title.MID"));
        EXPECT_FALSE(music->Play());
        music->Stop();
        EXPECT_FALSE(music->Segment);
        // Freeing the player lets go of what the earlier steps made.
        music.reset();
        EXPECT_EQ(hooks::LiveObjectCount(), 0);
        // Brings the depth back to zero, in two rounds for the first case and one for the second.
        // A leftover start would make Init in the next case fail at COM instead of at the step
        // under test.
        while (hooks::ComDepth() > 0)
            CoUninitialize();
        hooks::ResetTestHooks();
        hooks::SetCaptureOutput(true);
    }
}

TEST_F(MusicInit, BeforeInitEveryCallAnswersFalseAndTouchesNothing)
{
    // The tune is a real file, so LoadMidi answers false for want of Init and not for want of a
    // file.
    midi_bytes::ScratchFolder folder;
    midi_bytes::WriteFile(folder.Path() / "tune.mid", midi_bytes::ShortTune());
    EXPECT_FALSE(music->LoadMidi(folder.EngineName("tune.mid")));
    EXPECT_FALSE(music->Play());
    music->Stop();
    EXPECT_FALSE(music->Ready);
    EXPECT_FALSE(music->DirectMusic || music->Performance || music->Loader || music->Segment || music->SegmentState);
    EXPECT_EQ(hooks::ComDepth(), 0);
    EXPECT_EQ(hooks::LiveObjectCount(), 0);
}

} // namespace
