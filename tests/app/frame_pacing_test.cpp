// The game's own clock: 60 world frames a second of real time on displays of any refresh and
// with slow drawing, run through the real message loop on a fake time line.
#include "app/FramePacer.h"
#include "app/PlaySession.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/ddraw/vertical_blank.h"
#include "support/replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1000 * kMs;

class FramePacingTest : public HeadlessShellTest {
  protected:
    void ConfigureProgram() override
    {
        DisplaySettings.WaitVSync = true;
        PacedFrames = true;
        // Every clock of the program on one fake time line that only sleeps move on, and
        // the drawing cost the test adds.
        platform::testing::SetMonotonicClock([this] { return now; },
                                             [this](std::int64_t until) { now = std::max(now, until); });
        platform::SetClock([this] { return DWORD(now / kMs); });
    }

    void TearDown() override
    {
        PacedFrames = false;
        platform::SetClock(nullptr);
        platform::testing::SetMonotonicClock(nullptr, nullptr);
        HeadlessShellTest::TearDown();
    }

    struct Counts {
        int worldFrames = 0;
        int presents = 0;
    };

    // Runs the program for `seconds` of fake time, each drawn frame costing `drawCost`.
    Counts Run(int seconds, std::int64_t drawCost)
    {
        Basic->Show();
        IDirectDraw7* dd = Display->DDObject.Get();
        const auto pump = Application.OnIdle;
        std::int64_t start = -1;
        int firstFrame = 0;
        int firstPresents = 0;
        Counts counts;
        Application.OnIdle = [&](TObject* sender, bool& done) {
            now += drawCost;
            pump(sender, done);
            if (start < 0) {
                // Counted from the end of the first frame: the start-up is not the clock's.
                start = now;
                firstFrame = FrameCount;
                firstPresents = platform::ddraw_testing::PresentCount(dd);
            } else if (now - start >= seconds * kSecond) {
                counts = {FrameCount - firstFrame, platform::ddraw_testing::PresentCount(dd) - firstPresents};
                Application.OnIdle = nullptr;
                Basic->Close();
            }
        };
        Application.Run();
        return counts;
    }

    std::int64_t now = 1'000 * kSecond + 123'456;
};

} // namespace

TEST_F(FramePacingTest, TheWorldRunsSixtyFramesASecondOnAnyDisplayAndWithSlowDrawing)
{
    struct Case {
        int hertz;
        std::int64_t drawCost;
        // Drawn frames a second: at most 60, fewer where the display or the drawing is slower.
        int mostPresents;
        int fewestPresents;
    };
    const Case cases[] = {
        {30, 0, 31, 29},         {60, 0, 61, 59},         {75, 0, 61, 59},        {144, 0, 61, 59},
        {240, 0, 61, 59},        {30, 40 * kMs, 16, 14},  {60, 40 * kMs, 21, 19}, {75, 40 * kMs, 26, 18},
        {144, 40 * kMs, 25, 20}, {240, 40 * kMs, 25, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hertz) + " Hz, drawing " + std::to_string(c.drawCost / kMs) + " ms");
        platform::ddraw_testing::SetRefreshRate(c.hertz);
        constexpr int kSeconds = 5;
        const Counts counts = Run(kSeconds, c.drawCost);
        EXPECT_GE(counts.worldFrames, 59 * kSeconds);
        EXPECT_LE(counts.worldFrames, 61 * kSeconds);
        EXPECT_GE(counts.presents, c.fewestPresents * kSeconds);
        EXPECT_LE(counts.presents, c.mostPresents * kSeconds);
        TearDown();
        SetUp();
    }
}

TEST_F(FramePacingTest, ASessionRecordedWhileCatchingUpReplaysToTheSameEnd)
{
    // Throwing draws random numbers, and so does drawing the character: a world frame that
    // is not shown must still leave the sequence as a replay that shows every frame has it.
    const std::filesystem::path file = std::filesystem::current_path() / "frame-pacing" / "catching-up.orvorec";
    std::filesystem::create_directories(file.parent_path());
    TPlaySession recording(TSessionMode::Record, file.string(), TFrameShots("", 0));
    PlaySession = &recording;
    platform::ddraw_testing::SetRefreshRate(60);
    platform::testing::SetScriptedCursor({700, 150});
    platform::testing::SetScriptedKey(VK_RBUTTON, true);
    const Counts counts = Run(2, 40 * kMs);
    EndHeadlessProgram();
    PlaySession = nullptr;
    ASSERT_GT(counts.worldFrames, counts.presents * 2) << "the recording ran world frames it did not show";
    std::string problem;
    ASSERT_TRUE(recording.Finish(problem)) << problem;

    const ProgramRunResult replayed = ReplayHeadless(file);
    ASSERT_EQ(replayed.Outcome.Status, 0);
    EXPECT_EQ(replayed.Outcome.EndLine, recording.EndLine());
}

TEST(FramePacer, CatchesUpABoundedNumberOfFramesAndStartsAfreshAfterAStall)
{
    constexpr std::int64_t kPeriod = kSecond / 60;
    struct Case {
        const char* what;
        std::int64_t late;
        int worldFrames;
    };
    // How long after the first frame's blank the next frame is planned.
    const Case cases[] = {
        {"on time", kMs, 1},
        {"a frame behind", kPeriod + kMs, 2},
        {"a tenth of a second behind", 100 * kMs, TFramePacer::kMostWorldFramesInARow},
        {"stalled for three seconds", 3 * kSecond, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFramePacer pacer;
        std::int64_t now = 50 * kSecond;
        const TFramePlan first = pacer.Plan(now, kPeriod);
        EXPECT_EQ(first.WorldFrames, 1);
        now = first.WakeAt + kPeriod / 2 + c.late;
        EXPECT_EQ(pacer.Plan(now, kPeriod).WorldFrames, c.worldFrames);
    }
}
