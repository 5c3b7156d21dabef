// Waiting for the vertical blank: the refresh period, the sleep to the next beat, and the
// display device's present on a fake clock that both timers read.
#include "platform/ddraw/vertical_blank.h"
#include "platform/win/system.h"
#include "support/display_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ddraw = platform::ddraw;

TEST(VerticalBlank, RefreshPeriodOfARate)
{
    struct Case {
        int hertz;
        std::int64_t period;
    };
    const Case cases[] = {
        {60, 16'666'666}, {75, 13'333'333}, {144, 6'944'444}, {0, 16'666'666}, {-1, 16'666'666},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ddraw::RefreshPeriodOf(c.hertz), c.period) << c.hertz << " Hz";
}

class BlankClockTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::testing::SetMonotonicClock([this] { return now; },
                                             [this](std::int64_t until) {
                                                 sleeps.push_back({now, until});
                                                 now = until;
                                             });
    }
    void TearDown() override { platform::testing::SetMonotonicClock(nullptr, nullptr); }

    struct Sleep {
        std::int64_t from;
        std::int64_t until;
    };
    std::int64_t now = 0;
    std::vector<Sleep> sleeps;
};

TEST_F(BlankClockTest, SleepsToTheNextBeatStrictlyAfterNow)
{
    struct Case {
        std::int64_t now;
        std::int64_t period;
        std::int64_t until;
    };
    const Case cases[] = {
        {0, 100, 100},   {1, 100, 100},           {99, 100, 100},
        {100, 100, 200}, {12'345, 1'000, 13'000}, {1'000'000'000'000, 16'666'666, 1'000'016'626'666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        sleeps.clear();
        now = c.now;
        ddraw::SleepUntilNextBlank(c.period);
        ASSERT_EQ(sleeps.size(), 1u);
        EXPECT_EQ(sleeps[0].until, c.until);
    }
}

TEST_F(BlankClockTest, NoPeriodMeansNoSleep)
{
    ddraw::SleepUntilNextBlank(0);
    EXPECT_TRUE(sleeps.empty());
}

// The display device's present with both clocks on one fake time line: timeGetTime reads
// advance it by a millisecond (as the 10 ms wait polls), the blank sleep jumps it.
class PacedPresentTest : public DisplayTest {
  protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        FrameRateCounters = {};
        platform::SetClock([this] {
            const DWORD ms = DWORD(now / kMs);
            now += kMs;
            return ms;
        });
        platform::testing::SetMonotonicClock([this] { return now; },
                                             [this](std::int64_t until) {
                                                 sleeps.push_back({now, until, FrameRateCounters.LastPresentEnd});
                                                 now = until;
                                             });
    }
    void TearDown() override
    {
        platform::SetClock(nullptr);
        platform::testing::SetMonotonicClock(nullptr, nullptr);
        DisplayTest::TearDown();
    }

    static constexpr std::int64_t kMs = 1'000'000;
    struct Sleep {
        std::int64_t from;
        std::int64_t until;
        DWORD lastPresentEnd;
    };
    std::int64_t now = 5'000 * kMs + 123'456;
    std::vector<Sleep> sleeps;
};

TEST_F(PacedPresentTest, EachPresentWaitsTenMillisecondsThenForTheBlankOnlyWhenAsked)
{
    struct Case {
        bool fullScreen;
        bool waitVSync;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fullScreen ? "full screen" : "window") + (c.waitVSync ? ", vsync" : ", no vsync"));
        device->ReleaseSurfaces();
        TDisplaySettings s = Settings(c.fullScreen);
        s.WaitVSync = c.waitVSync;
        ASSERT_TRUE(device->Setup(s));
        const std::int64_t period = ddraw::RefreshPeriod(form->Handle());
        sleeps.clear();
        constexpr int kPresents = 4;
        // The sleeps of each present: what is left of the 10 ms, if anything, then the blank.
        std::vector<std::vector<Sleep>> perPresent;
        for (int i = 0; i < kPresents; ++i) {
            const std::size_t before = sleeps.size();
            device->Present({0, 0, 800, 600});
            perPresent.emplace_back(sleeps.begin() + std::ptrdiff_t(before), sleeps.end());
            if (c.waitVSync && !perPresent.back().empty()) {
                // The flip came after the blank it waited for.
                EXPECT_GE(std::int64_t(FrameRateCounters.LastPresentEnd) * kMs, perPresent.back().back().until - kMs);
            }
        }
        if (!c.waitVSync) {
            EXPECT_TRUE(sleeps.empty());
            continue;
        }
        for (const std::vector<Sleep>& presentSleeps : perPresent) {
            ASSERT_GE(presentSleeps.size(), 1u);
            ASSERT_LE(presentSleeps.size(), 2u);
            const Sleep& blank = presentSleeps.back();
            // At least 10 ms since the last present ended, then on to the display's next beat.
            EXPECT_GE(blank.from / kMs - std::int64_t(blank.lastPresentEnd), 10);
            EXPECT_EQ(blank.until % period, 0);
            EXPECT_GT(blank.until, blank.from);
            EXPECT_LE(blank.until - blank.from, period);
        }
    }
}
