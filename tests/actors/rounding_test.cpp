// Nearest: real to integer, to the nearest with ties to even, whatever the rounding mode.
#include "actors/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct RoundingCase {
    float Value;
    std::int32_t Expected;
};

// The values probe the edges of float: 0.50000006 is the next float above a half, so it is no tie,
// and 8388607.5 is the largest float that still has a fraction. The last row is exactly the lowest
// 32-bit integer.
const RoundingCase kRoundingCases[] = {
    {0.0f, 0},
    {-0.0f, 0},
    {0.4f, 0},
    {0.5f, 0},
    {0.50000006f, 1},
    {1.5f, 2},
    {2.5f, 2},
    {3.5f, 4},
    {4.5f, 4},
    {6.0f, 6},
    {0.8f, 1},
    {-0.5f, 0},
    {-1.5f, -2},
    {-2.5f, -2},
    {-2.6f, -3},
    {-0.4999999f, 0},
    {1500.5f, 1500},
    {1501.5f, 1502},
    {8388607.5f, 8388608},
    {16777216.0f, 16777216},
    {-2147483648.0f, INT32_MIN},
};

TEST(NearestTest, RoundsToNearestWithTiesToEven)
{
    for (const RoundingCase& c : kRoundingCases)
        EXPECT_EQ(Nearest(c.Value), c.Expected) << c.Value;
}

// The rounding mode outlives the test body, so it has to be put back. The checks are EXPECTs,
// which let the loop go on to the restoring call after a failure.
TEST(NearestTest, IgnoresTheRoundingMode)
{
    const int saved = std::fegetround();
    for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const RoundingCase& c : kRoundingCases)
            EXPECT_EQ(Nearest(c.Value), c.Expected) << c.Value << " in mode " << mode;
    }
    std::fesetround(saved);
}

// 2147483648 is one more than INT32_MAX and the first float past the range. A plain cast of such
// values is undefined in C++; Nearest is expected to clamp them.
TEST(NearestTest, SaturatesOutsideTheIntegerRangeAndMapsNanToZero)
{
    EXPECT_EQ(Nearest(3.0e9f), INT32_MAX);
    EXPECT_EQ(Nearest(2147483648.0f), INT32_MAX);
    EXPECT_EQ(Nearest(-3.0e9f), INT32_MIN);
    EXPECT_EQ(Nearest(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(Nearest(-std::numeric_limits<float>::infinity()), INT32_MIN);
    EXPECT_EQ(Nearest(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
