// Channel widening and narrowing at every width, and every pixel path keeping to that one rule.
#include "platform/channel_width.h"
#include "platform/d3d/target_format.h"
#include "platform/d3d/texel_image.h"
#include "platform/gdi/pixel_codec.h"
#include "platform/pixel_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using platform::NarrowFrom8;
using platform::PixelLayout;
using platform::WidenTo8;

// The largest value a channel of this width can hold, which is also its mask before shifting:
// width 5 gives 32 - 1 = 31. Shifting a 32-bit value by 32 is undefined in C++, so full width has
// its own branch.
constexpr std::uint32_t AllOnes(int width)
{
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

// Filling a table at compile time, as the fast codecs would.
constexpr auto kWiden5 = [] {
    std::array<std::uint8_t, 32> table{};
    for (std::uint32_t v = 0; v < 32; ++v)
        table[v] = std::uint8_t(WidenTo8(v, 5));
    return table;
}();
// Checked while compiling, so WidenTo8 must stay usable in constant expressions. The middle entry
// is 10000 in binary, which repeats to 10000100, or 132.
static_assert(kWiden5[0] == 0 && kWiden5[16] == 132 && kWiden5[31] == 255);

TEST(ChannelWidth, WidensToKnownValues)
{
    struct Case {
        int width;
        std::uint32_t value;
        std::uint32_t wide;
    };
    // Narrow values are widened by repeating their bits: 5 in 3 bits is 101, giving 10110110, or
    // 182. Wide ones keep their top 8 bits without rounding, so 0x1FF in 10 bits gives 127 and not
    // 128. A channel of width 0 reads as 0.
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {1, 1, 255},
        {2, 1, 85},
        {2, 2, 170},
        {3, 1, 36},
        {3, 5, 182},
        {4, 0xA, 0xAA},
        {4, 0x3, 0x33},
        {5, 1, 8},
        {5, 16, 132},
        {5, 31, 255},
        {6, 1, 4},
        {6, 32, 130},
        {6, 63, 255},
        {7, 1, 2},
        {7, 64, 129},
        {8, 0x5A, 0x5A},
        {9, 1, 0},
        {9, 0x1FF, 255},
        {10, 0x200, 128},
        {10, 0x1FF, 127},
        {16, 0xABCD, 0xAB},
        {24, 0x7F0000, 0x7F},
        {32, 0xDEADBEEF, 0xDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenTo8(c.value, c.width), c.wide) << c.width << "-bit " << c.value;
}

TEST(ChannelWidth, NarrowsToKnownValues)
{
    struct Case {
        int width;
        std::uint32_t value8;
        std::uint32_t narrow;
    };
    // Below 8 bits the low bits are dropped, so 0x84 in 5 bits is 10000, or 16. Above 8 bits the
    // byte starts again from its top bit: 0xAB in 10 bits is 10101011 followed by 10, which is
    // 0x2AE.
    const Case cases[] = {
        {0, 0xFF, 0},       {1, 0x7F, 0},         {1, 0x80, 1},           {4, 0xAB, 0xA},         {5, 0x84, 16},
        {5, 0xFF, 31},      {6, 0x82, 32},        {8, 0x5A, 0x5A},        {9, 0x80, 0x101},       {10, 0xAB, 0x2AE},
        {16, 0xAB, 0xABAB}, {24, 0x7F, 0x7F7F7F}, {32, 0x12, 0x12121212}, {32, 0xFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowFrom8(c.value8, c.width), c.narrow) << c.width << "-bit from " << c.value8;
}

// Below 8 bits, bit i of the wide value (counting from the top) is bit i mod width of the
// channel (also from the top); from 8 bits on, the top 8 bits are kept.
TEST(ChannelWidth, EveryValueOfEveryWidthRepeatsItsBitPattern)
{
    // Stopping at 16 bits keeps the exhaustive run short, with at most 65536 values for one width.
    for (int width = 1; width <= 16; ++width) {
        for (std::uint32_t value = 0; value <= AllOnes(width); ++value) {
            std::uint32_t expected = 0;
            for (int i = 0; i < 8; ++i)
                expected = (expected << 1) | ((value >> (width - 1 - i % width)) & 1);
            // From width 8 on, i % width is simply i, so the loop has already gathered the top 8
            // bits; the shift states the same result directly. For 0x1FF in 9 bits both give 255.
            if (width >= 8)
                expected = value >> (width - 8);
            ASSERT_EQ(WidenTo8(value, width), expected) << width << "-bit " << value;
        }
    }
}

TEST(ChannelWidth, EveryWidthKeepsTheEndsAndTheOrder)
{
    for (int width = 1; width <= 32; ++width) {
        SCOPED_TRACE(testing::Message() << width << " bits");
        EXPECT_EQ(WidenTo8(0, width), 0u);
        EXPECT_EQ(WidenTo8(AllOnes(width), width), 255u);
        EXPECT_EQ(NarrowFrom8(0, width), 0u);
        EXPECT_EQ(NarrowFrom8(255, width), AllOnes(width));
        // Narrowing has only 256 inputs, so its order can be checked in full even for 32-bit
        // channels. Equal neighbours are allowed, because below 8 bits several bytes share one
        // value.
        for (std::uint32_t b = 1; b < 256; ++b)
            ASSERT_GE(NarrowFrom8(b, width), NarrowFrom8(b - 1, width)) << "from " << b;
        // The round trip has to start from the side with fewer values, since the other side cannot
        // come back unchanged. At exactly 8 bits both sides have 256 values and either direction
        // would do.
        if (width <= 8) {
            // Every value is told apart and comes back from 8 bits unchanged.
            for (std::uint32_t v = 1; v <= AllOnes(width); ++v)
                ASSERT_GT(WidenTo8(v, width), WidenTo8(v - 1, width)) << v;
            for (std::uint32_t v = 0; v <= AllOnes(width); ++v)
                ASSERT_EQ(NarrowFrom8(WidenTo8(v, width), width), v) << v;
        } else {
            // Wider channels lose nothing of the byte on the way there and back.
            for (std::uint32_t b = 0; b < 256; ++b)
                ASSERT_EQ(WidenTo8(NarrowFrom8(b, width), width), b) << "from " << b;
        }
    }
}

// Red, green and blue of `width` bits each in a 32-bit pixel, apart so that none overlap.
PixelLayout EvenLayout(int width)
{
    // Blue starts at bit 0, green at bit 11 and red at bit 21, which leaves room for 10 bits each.
    // At 11 bits green would reach bit 21 and overlap red, so callers must stay at 10 or below.
    return {32, AllOnes(width) << 21, AllOnes(width) << 11, AllOnes(width), 0};
}

TEST(ChannelWidth, EveryPixelPathWidensAndNarrowsByTheSameRule)
{
    for (int width = 1; width <= 10; ++width) {
        SCOPED_TRACE(testing::Message() << width << "-bit channels");
        const PixelLayout layout = EvenLayout(width);
        const std::uint32_t top = AllOnes(width);
        platform::gdi::PixelCodec codec(layout, nullptr);
        const platform::d3d::TargetFormat target = platform::d3d::TargetFormat::Of(layout);

        // One row holding every channel value: red and blue rise while green falls.
        const int count = int(top) + 1;
        std::vector<std::uint32_t> row(top + 1);
        // With 5-bit channels, v = 3 gives red 3, green 28 and blue 3. Running green the other way
        // means that a path mixing it up with a neighbour gives a wrong colour at almost every
        // value.
        for (std::uint32_t v = 0; v <= top; ++v)
            row[v] = (v << 21) | ((top - v) << 11) | v;
        platform::d3d::TexelImage texels;
        texels.Convert(
            {reinterpret_cast<std::uint8_t*>(row.data()), count, 1, std::ptrdiff_t(count) * 4, layout, nullptr});

        for (std::uint32_t v = 0; v <= top; ++v) {
            // WidenTo8 itself gives the expected values here, so this test shows that the paths
            // agree with it; the tests above show that it is right.
            const std::uint32_t up = WidenTo8(v, width), down = WidenTo8(top - v, width);
            const std::uint32_t rgb = (up << 16) | (down << 8) | up;
            const std::uint32_t raw = row[v];
            ASSERT_EQ(platform::RawToRgb(layout, nullptr, raw), rgb) << "reference, value " << v;
            ASSERT_EQ(codec.ToRgb(raw), rgb) << "codec, value " << v;
            ASSERT_EQ(target.red.Read(raw), int(up)) << "render target, value " << v;
            ASSERT_EQ(target.green.Read(raw), int(down)) << "render target, value " << v;
            ASSERT_EQ(target.blue.Read(raw), int(up)) << "render target, value " << v;
            const float* texel = texels.At(int(v), 0);
            // Texture channels are floats on the 0 to 255 scale, not 0 to 1. Whole numbers this
            // small are exact in a float, so plain equality is enough.
            ASSERT_EQ(texel[0], float(up)) << "texture, value " << v;
            ASSERT_EQ(texel[1], float(down)) << "texture, value " << v;
            ASSERT_EQ(texel[2], float(up)) << "texture, value " << v;
        }

        for (std::uint32_t b = 0; b < 256; ++b) {
            const std::uint32_t rgb = (b << 16) | ((255 - b) << 8) | b;
            // For b = 255 in 5-bit channels this is red 31, green 0 and blue 31. Every byte is
            // tried, including those that no channel value widens to.
            const std::uint32_t raw =
                (NarrowFrom8(b, width) << 21) | (NarrowFrom8(255 - b, width) << 11) | NarrowFrom8(b, width);
            ASSERT_EQ(platform::RgbToRaw(layout, nullptr, rgb), raw) << "reference, byte " << b;
            ASSERT_EQ(codec.FromRgb(rgb), raw) << "codec, byte " << b;
            // The three placed channels can be joined with OR because their masks do not overlap.
            ASSERT_EQ(target.red.Place(b) | target.green.Place(255 - b) | target.blue.Place(b), raw)
                << "render target, byte " << b;
        }
    }
}

} // namespace
