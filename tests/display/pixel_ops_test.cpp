// The blend table and the 16-bit split, pack and scale operations.
#include "display/PixelOps.h"

#include <gtest/gtest.h>

#include <array>

// Fixes the rounding on which the scale results further down depend. A blend is component * level
// / 32, rounded to the nearest whole number with halves going to the even one, and held to 31 so
// that it fits a five-bit channel. Split, Scale and Pack are then checked against values worked
// out by this rule, including inputs out of range.
TEST(BlendTable, RoundsToNearestWithTiesToEvenAndCapsAt31)
{
    struct Case {
        int component, level, expected;
    };
    // 5 * 16 / 32 is 2.5 and goes down to 2, while 7 * 16 / 32 is 3.5 and goes up to 4. 32 * 32 /
    // 32 would be 32 and is held to 31.
    const Case cases[] = {
        {31, 16, 16}, {1, 16, 0}, {3, 16, 2}, {5, 16, 2}, {31, 31, 30}, {32, 32, 31},
        {31, 32, 31}, {0, 32, 0}, {31, 0, 0}, {7, 16, 4}, {9, 16, 4},   {16, 31, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Blend(c.component, c.level), c.expected) << c.component << " at level " << c.level;
}

TEST(BlendTable, IsSymmetric)
{
    for (int c = 0; c < kBlendLevels; ++c)
        for (int l = 0; l < kBlendLevels; ++l)
            ASSERT_EQ(Blend(c, l), Blend(l, c)) << c << "," << l;
}

TEST(PixelOps565, SplitAndPack)
{
    std::uint8_t h = 0, m = 0, l = 0;
    PixelOps565.Split(0xFFFF, h, m, l);
    EXPECT_EQ((std::array<int, 3>{h, m, l}), (std::array<int, 3>{31, 31, 31}));
    // Bit 5 (the lowest green bit) is dropped by the split.
    PixelOps565.Split(0x0020, h, m, l);
    EXPECT_EQ((std::array<int, 3>{h, m, l}), (std::array<int, 3>{0, 0, 0}));

    std::uint16_t p = 0;
    PixelOps565.Pack(31, 31, 31, p);
    // All channels are five bits wide here, green too, so bit 5 stays clear and full white packs
    // to 0xFFDF, not 0xFFFF.
    EXPECT_EQ(p, 0xFFDF);
    // 40 is held to 31 before shifting; otherwise its bits would spill out of the channel.
    PixelOps565.Pack(40, 0, 0, p);
    EXPECT_EQ(p, 0xF800);
    PixelOps565.Pack(0, 200, 7, p);
    EXPECT_EQ(p, (31 << 6) | 7);
}

TEST(PixelOps555, SplitIgnoresTopBitAndPackClears)
{
    std::uint8_t h = 0, m = 0, l = 0;
    PixelOps555.Split(0x8000 | (3 << 10) | (4 << 5) | 5, h, m, l);
    EXPECT_EQ((std::array<int, 3>{h, m, l}), (std::array<int, 3>{3, 4, 5}));
    std::uint16_t p = 0;
    PixelOps555.Pack(99, 31, 31, p);
    EXPECT_EQ(p, 0x7FFF);
}

TEST(PixelOps, ScaleOnePixel)
{
    struct Case {
        const TPixelOps* ops;
        std::uint16_t source;
        int level;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {&PixelOps565, 0xFFFF, 32, 0xFFDF}, {&PixelOps565, 0xFFFF, 16, 0x8410}, {&PixelOps565, 0xFFFF, 0, 0},
        {&PixelOps555, 0x7FFF, 16, 0x4210}, {&PixelOps555, 0x7FFF, 32, 0x7FFF},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a missing write is noticed.
        std::uint16_t out = 0xAAAA;
        std::uint16_t* dest = &out;
        c.ops->Scale(&c.source, &dest, c.level);
        EXPECT_EQ(out, c.expected) << std::hex << c.source << " level " << std::dec << c.level;
        EXPECT_EQ(dest, &out) << "the destination address is not advanced";
    }
}

TEST(PixelOps, ScaleRunInPlaceAndEmpty)
{
    std::array<std::uint16_t, 3> run{0xFFFF, 0x0000, 0xF800};
    // Source and destination are the same run, so each pixel must be read before it is
    // overwritten.
    PixelOps565.ScaleRun(run.data(), run.data(), 16, 3);
    EXPECT_EQ(run, (std::array<std::uint16_t, 3>{0x8410, 0x0000, 0x8000}));

    std::array<std::uint16_t, 2> dest{0x1234, 0x5678};
    PixelOps565.ScaleRun(run.data(), dest.data(), 16, 0);
    // A negative count is treated like zero: nothing is written.
    PixelOps555.ScaleRun(run.data(), dest.data(), 16, -5);
    EXPECT_EQ(dest, (std::array<std::uint16_t, 2>{0x1234, 0x5678}));
}

TEST(PixelOps, LevelsOutsideTheTableAreHeldAtItsEnds)
{
    // The targets start at values other than the expected ones. Level 1000 acts as 32 and leaves
    // white whole; level -3 acts as 0 and gives black.
    std::uint16_t source = 0x7FFF, above = 0, below = 1;
    std::uint16_t* a = &above;
    std::uint16_t* b = &below;
    PixelOps555.Scale(&source, &a, 1000);
    PixelOps555.Scale(&source, &b, -3);
    EXPECT_EQ(above, 0x7FFF);
    EXPECT_EQ(below, 0);
}
