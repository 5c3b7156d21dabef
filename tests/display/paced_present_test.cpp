// The display device's present waiting for the vertical blank, on a fake clock that both of the
// platform's timers read.
#include "platform/ddraw/vertical_blank.h"
#include "platform/win/system.h"
#include "support/display_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ddraw = platform::ddraw;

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
