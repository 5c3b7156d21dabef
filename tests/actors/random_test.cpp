// The shared random generator: ranges, uniformity and the replay from its constant seed.
#include "actors/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The generator's state is shared, so each call continues where the last draw stopped. Call
// RestartRandom first when the values must be repeatable.
std::vector<std::int32_t> Draws(std::int32_t count, int n)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < n; ++i)
        values.push_back(RandomBelow(count));
    return values;
}

TEST(SharedRandomTest, StaysInRangeAndReachesEveryValue)
{
    RestartRandom();
    for (std::int32_t count : {1, 2, 5, 10, 11, 40, 1000}) {
        std::vector<int> seen(std::size_t(count), 0);
        for (std::int32_t v : Draws(count, 20000)) {
            // These are ASSERTs because v indexes the counters next; a value out of range has to
            // end the test first.
            ASSERT_GE(v, 0) << count;
            ASSERT_LT(v, count) << count;
            ++seen[std::size_t(v)];
        }
        // Up to 40 values, each one is expected at least 500 times in 20000 draws. For 1000 only
        // the range is checked.
        if (count > 40)
            continue;
        for (std::int32_t v = 0; v < count; ++v)
            EXPECT_GT(seen[std::size_t(v)], 0) << v << " of " << count << " never drawn";
    }
}

TEST(SharedRandomTest, IsUniformEnoughForChiSquare)
{
    RestartRandom();
    constexpr int kBins = 11;
    constexpr int kDraws = 110000;
    std::vector<int> seen(kBins, 0);
    for (std::int32_t v : Draws(kBins, kDraws))
        ++seen[std::size_t(v)];
    double chi = 0;
    // Each bin should get 10000 draws. A bin with 10100 adds 100 x 100 / 10000 = 1 to the sum.
    const double expected = double(kDraws) / kBins;
    for (int s : seen)
        chi += (s - expected) * (s - expected) / expected;
    // 10 degrees of freedom: 29.6 is the 0.1% point; a fixed seed makes this deterministic.
    EXPECT_LT(chi, 29.6);
}

// If either refused count used up a draw, the three values after it would be shifted against the
// first run and the comparison would fail.
TEST(SharedRandomTest, NonPositiveCountsGiveZeroWithoutDrawing)
{
    RestartRandom();
    const std::vector<std::int32_t> first = Draws(1000, 3);
    RestartRandom();
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-7), 0);
    EXPECT_EQ(Draws(1000, 3), first);
}

TEST(SharedRandomTest, RestartReplaysTheSameSequence)
{
    RestartRandom();
    const std::vector<std::int32_t> first = Draws(40, 50);
    RestartRandom();
    EXPECT_EQ(Draws(40, 50), first);
    // And the sequence is not constant.
    EXPECT_NE(std::vector<std::int32_t>(50, first[0]), first);
}

} // namespace
