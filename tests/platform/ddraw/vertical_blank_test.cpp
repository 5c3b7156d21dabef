// Waiting for the vertical blank: the refresh period and the sleep to the next beat, on a fake
// clock. The display device's present on it is tested in tests/display/paced_present_test.cpp.
#include "platform/ddraw/vertical_blank.h"
#include "platform/win/system.h"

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
    // A period is a billion nanoseconds divided by the rate, rounded down: 1'000'000'000 / 60
    // gives 16'666'666. Zero and negative rates get the 60 Hz period.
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
        // Sleeping records the request and moves `now` straight to its end, so no real time
        // passes.
        platform::testing::SetMonotonicClock([this] { return now; },
                                             [this](std::int64_t until) {
                                                 sleeps.push_back({now, until});
                                                 now = until;
                                             });
    }
    // The installed lambdas hold `this`, so they must go before the fixture is destroyed.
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
    // Beats are whole multiples of the period counted from clock zero: 12'345 / 1'000 is 12, so
    // the next beat is 13 x 1'000. Exactly on a beat, 100 waits for 200.
    const Case cases[] = {
        {0, 100, 100},   {1, 100, 100},           {99, 100, 100},
        {100, 100, 200}, {12'345, 1'000, 13'000}, {1'000'000'000'000, 16'666'666, 1'000'016'626'666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // The last case left its sleep recorded and the clock moved, so both are set afresh.
        sleeps.clear();
        now = c.now;
        ddraw::SleepUntilNextBlank(c.period);
        ASSERT_EQ(sleeps.size(), 1u);
        EXPECT_EQ(sleeps[0].until, c.until);
    }
}

TEST_F(BlankClockTest, NoPeriodMeansNoSleep)
{
    // A zero period has no multiples to wait for, so the sleep function must not be called at all.
    ddraw::SleepUntilNextBlank(0);
    EXPECT_TRUE(sleeps.empty());
}
