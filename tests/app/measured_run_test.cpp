// Measuring runs: the frame limit that closes the form by itself, the statistics line, and a
// headless run with no pointer.
#include "app/FrameStats.h"
#include "app/MainUnit.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "support/headless_shell.h"
#include "world/OvMain.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Fixture for a run of the real message loop: SetUp makes the form with scripted input and no
// soundfont, and TearDown puts the global state back for the next test. The form is not shown
// here; that is left to Application.Run.
class FrameLimitTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        platform::dmusic_testing::SetSoundFont("");
        platform::testing::UseScriptedInput(true);
        SetDefaultDisplaySettings();
        Application.Initialize();
        Basic = Application.CreateForm<TBasic>();
    }
    void TearDown() override
    {
        // The limit is global and would otherwise close the form in a later test too.
        FrameLimit = 0;
        Application.DestroyForms();
        Basic = nullptr;
        MainSystem.reset();
        platform::testing::UseScriptedInput(false);
        platform::ddraw_testing::ResetTestHooks();
        platform::dmusic_testing::ResetTestHooks();
        // Balances each COM initialization still open, so the next test starts from depth zero.
        while (platform::dmusic_testing::ComDepth() > 0)
            CoUninitialize();
    }
};

} // namespace

TEST_F(FrameLimitTest, TheFormClosesItselfAfterTheLimit)
{
    FrameLimit = 5;
    // The statistics are global and keep counting across runs in one process, so the test compares
    // the difference.
    const int before = FrameStats.Frames;
    Application.Run();
    EXPECT_EQ(FrameCount, 5);
    EXPECT_FALSE(MainSystem) << "the form closed and freed the world";
    EXPECT_EQ(FrameStats.Frames - before, 5);
    EXPECT_LE(FrameStats.FirstFrameMs, FrameStats.LastFrameMs);
}

TEST(FrameStatsLine, CountsIntervalsAndFormatsTheLine)
{
    TFrameStats stats;
    EXPECT_EQ(stats.FramesPerSecond(), 0.0);
    stats.FramePresented(10'000.0);
    EXPECT_EQ(stats.FramesPerSecond(), 0.0) << "one frame gives no rate";
    for (int i = 1; i <= 60; ++i)
        stats.FramePresented(10'000.0 + i * 1000.0 / 60.0);
    EXPECT_EQ(stats.Frames, 61);
    EXPECT_NEAR(stats.FramesPerSecond(), 60.0, 1e-9);
    EXPECT_EQ(stats.FirstFrameMs, 10'000.0);

    stats.WorldFrames = 122;
    const std::string line =
        FormatStatsLine(stats, 9'850.0, platform::ResidentMemory{std::uint64_t(40) << 20, std::uint64_t(3) << 19});
    EXPECT_EQ(line, "OrvoNew: 61 frames, 60.0 frames/s (122 world frames); first frame at 10000.0 ms on the "
                    "monotonic clock, 150.0 ms after main; resident 40.0 MB, peak 1.5 MB");

    // A run that ends before its first frame says so with zeros, not with garbage.
    EXPECT_TRUE(std::regex_match(
        FormatStatsLine(TFrameStats{}, 123.0, {}),
        std::regex("OrvoNew: 0 frames, 0\\.0 frames/s \\(0 world frames\\); first frame at 0\\.0 ms .* 0\\.0 ms "
                   "after main; resident 0\\.0 MB, peak 0\\.0 MB")));
}

// SDL's dummy driver has no pointer: the cursor stands in the middle of the screen, in full
// screen and in a window, so a headless run without a replay scrolls nowhere by itself.
TEST(HeadlessRun, WithoutAPointerTheCursorStandsInTheMiddleAndTheViewStays)
{
    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "a window");
        StartLikeAFreshProcess(true);
        platform::testing::UseScriptedInput(false);
        DisplaySettings.FullScreen = fullScreen;
        Application.Initialize();
        Basic = Application.CreateForm<TBasic>();
        FrameLimit = 120;
        Application.Run();
        FrameLimit = 0;
        EXPECT_EQ(FrameCount, 120);
        EXPECT_EQ((std::array<LONG, 2>{CursorPos.x, CursorPos.y}), (std::array<LONG, 2>{400, 300}));
        EXPECT_EQ((std::array<std::int32_t, 2>{ViewX, ViewY}), (std::array<std::int32_t, 2>{kViewStartX, kViewStartY}));
        EndHeadlessProgram();
    }
}
