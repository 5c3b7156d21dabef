// Tests of the reference pixel conversions and of the fast codec against them.
#include "platform/gdi/pixel_codec.h"
#include "platform/pixel_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::PixelView;
using platform::RawToRgb;
using platform::RgbToRaw;

// Checks the reference conversions between raw pixels and 24-bit colour against hand-computed
// values, then checks the codec against those same reference functions. The random comparison
// therefore means something only while the fixed tables hold. The direct layouts are shared by the
// round-trip and codec tests, which print the name when a value fails. Random values come from
// fixed seeds, so a failure can be repeated.
struct LayoutCase {
    const char* name;
    PixelLayout layout;
};

const LayoutCase kDirectLayouts[] = {
    {"Rgb565", PixelLayout::Rgb565()},     {"Bgr565", PixelLayout::Bgr565()}, {"Rgb555", PixelLayout::Rgb555()},
    {"Rgb888", PixelLayout::Rgb888()},     {"Bgr888", PixelLayout::Bgr888()}, {"Xrgb8888", PixelLayout::Xrgb8888()},
    {"Argb4444", PixelLayout::Argb4444()},
};

// Leaves out alpha and unused bits, which a trip through 24-bit colour cannot preserve.
std::uint32_t ColourBits(const PixelLayout& layout)
{
    return layout.redMask | layout.greenMask | layout.blueMask;
}

// Copying a channel's high bits into its empty low bits makes full intensity exactly 0xFF. For
// 5-6-5 raw 0x8410, red 16 becomes 16 << 3 | 16 >> 2 = 0x84 and green 32 becomes 32 << 2 | 32 >> 4
// = 0x82. Alpha and unused bits must not matter: 0x8000 in 5-5-5 is black.
TEST(PixelConversion, RawToRgbWidensByBitReplication)
{
    struct Case {
        PixelLayout layout;
        std::uint32_t raw;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {PixelLayout::Rgb565(), 0xF800, 0xFF0000},   {PixelLayout::Rgb565(), 0x07E0, 0x00FF00},
        {PixelLayout::Rgb565(), 0x001F, 0x0000FF},   {PixelLayout::Rgb565(), 0x8410, 0x848284},
        {PixelLayout::Rgb565(), 0x0821, 0x080408},   {PixelLayout::Bgr565(), 0x001F, 0xFF0000},
        {PixelLayout::Rgb555(), 0x7FFF, 0xFFFFFF},   {PixelLayout::Rgb555(), 0x4210, 0x848484},
        {PixelLayout::Rgb555(), 0x8000, 0x000000},   {PixelLayout::Rgb888(), 0x123456, 0x123456},
        {PixelLayout::Bgr888(), 0x123456, 0x563412}, {PixelLayout::Xrgb8888(), 0xAB123456, 0x123456},
        {PixelLayout::Argb4444(), 0xF123, 0x112233}, {PixelLayout::Argb4444(), 0x0F0F, 0xFF00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RawToRgb(c.layout, nullptr, c.raw), c.rgb) << std::hex << "raw 0x" << c.raw;
}

// Low bits are dropped, not rounded: 0x070307 in 5-6-5 is 7 >> 3, 3 >> 2 and 7 >> 3, all zero. A
// layout with alpha gets it fully set, so black in Argb4444 is 0xF000.
TEST(PixelConversion, RgbToRawTruncatesAndSetsAlpha)
{
    struct Case {
        PixelLayout layout;
        std::uint32_t rgb;
        std::uint32_t raw;
    };
    const Case cases[] = {
        {PixelLayout::Rgb565(), 0xFFFFFF, 0xFFFF},   {PixelLayout::Rgb565(), 0x848284, 0x8410},
        {PixelLayout::Rgb565(), 0x070307, 0x0000},   {PixelLayout::Bgr565(), 0xFF0000, 0x001F},
        {PixelLayout::Rgb555(), 0xFFFFFF, 0x7FFF},   {PixelLayout::Rgb555(), 0x08F808, 0x07E1},
        {PixelLayout::Bgr888(), 0x123456, 0x563412}, {PixelLayout::Xrgb8888(), 0x123456, 0x123456},
        {PixelLayout::Argb4444(), 0x000000, 0xF000}, {PixelLayout::Argb4444(), 0x1F2F3F, 0xF123},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RgbToRaw(c.layout, nullptr, c.rgb), c.raw) << std::hex << "rgb 0x" << c.rgb;
}

TEST(PixelConversion, EveryRawValueSurvivesARoundTrip)
{
    std::mt19937 random(7);
    for (const LayoutCase& c : kDirectLayouts) {
        const std::uint32_t bits = ColourBits(c.layout);
        // Sixteen bits are few enough to try every value; wider layouts get a random sample.
        const int samples = c.layout.bitsPerPixel == 16 ? 1 << 16 : 200000;
        for (int i = 0; i < samples; ++i) {
            const std::uint32_t raw = (c.layout.bitsPerPixel == 16 ? std::uint32_t(i) : random()) & bits;
            const std::uint32_t back = RgbToRaw(c.layout, nullptr, RawToRgb(c.layout, nullptr, raw));
            // Alpha was masked off on the way in and comes back set, hence the OR.
            ASSERT_EQ(back, raw | c.layout.alphaMask) << c.name << std::hex << " raw 0x" << raw;
        }
    }
}

// 0xC00000 is 63 away from 0xFF0000 but 64 from 0x800000, so entry 2 wins by one step. Green sits
// at both 5 and 9 to force a tie, which the lower index must win.
TEST(PixelConversion, PalettisedPicksNearestEntryLowestIndexOnTies)
{
    std::vector<std::uint32_t> palette(256, 0x000000);
    palette[1] = 0xFFFFFF;
    palette[2] = 0xFF0000;
    palette[3] = 0x800000;
    palette[5] = 0x00FF00;
    palette[9] = 0x00FF00;
    const PixelLayout indexed = PixelLayout::Indexed8();
    EXPECT_EQ(RgbToRaw(indexed, palette.data(), 0xC00000), 2u);
    EXPECT_EQ(RgbToRaw(indexed, palette.data(), 0x900000), 3u);
    EXPECT_EQ(RgbToRaw(indexed, palette.data(), 0x10F010), 5u);
    EXPECT_EQ(RgbToRaw(indexed, palette.data(), 0xF0F0F0), 1u);
    EXPECT_EQ(RawToRgb(indexed, palette.data(), 3), 0x800000u);
    // Without a colour table every colour is index 0 and every index reads black.
    EXPECT_EQ(RgbToRaw(indexed, nullptr, 0xFFFFFF), 0u);
    EXPECT_EQ(RawToRgb(indexed, nullptr, 1), 0u);
}

TEST(PixelAccess, RawPixelsAreLittleEndianAndBottomUpViewsWork)
{
    // Two rows of two 24-bit pixels, padded to 8 bytes, stored bottom row first.
    std::vector<std::uint8_t> memory(16, 0);
    // The view's first row is the second half of memory, and the negative pitch steps back to
    // offset 0 for row 1. Pixel (1, 0) therefore starts at byte 8 + 3, lowest byte first.
    PixelView view{memory.data() + 8, 2, 2, -8, PixelLayout::Rgb888(), nullptr};
    platform::WriteRaw(view, 1, 0, 0x112233);
    platform::WriteRaw(view, 0, 1, 0x445566);
    EXPECT_EQ(memory[8 + 3], 0x33);
    EXPECT_EQ(memory[8 + 4], 0x22);
    EXPECT_EQ(memory[8 + 5], 0x11);
    EXPECT_EQ(memory[0], 0x66);
    EXPECT_EQ(platform::ReadRaw(view, 1, 0), 0x112233u);
    EXPECT_EQ(platform::ReadRgb(view, 0, 1), 0x445566u);

    // Outside the view: reads give 0, writes change nothing.
    const std::vector<std::uint8_t> before = memory;
    // One step beyond each of the four edges.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
        platform::WriteRaw(view, x, y, 0xFFFFFF);
        EXPECT_EQ(platform::ReadRaw(view, x, y), 0u);
    }
    EXPECT_EQ(memory, before);
}

TEST(PixelCodec, AgreesWithTheReferenceOnRandomValues)
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t& entry : palette)
        entry = random() & 0xFFFFFF;
    std::vector<LayoutCase> layouts(std::begin(kDirectLayouts), std::end(kDirectLayouts));
    layouts.push_back({"Indexed8", PixelLayout::Indexed8()});
    // Channels of 4, 8 and 4 bits, so the codec has to work from the masks and not just from the
    // direct layouts above.
    layouts.push_back({"odd 16-bit masks", PixelLayout{16, 0x000F, 0x0FF0, 0xF000, 0}});
    // Channels wider than eight bits have to be narrowed rather than widened.
    layouts.push_back({"10-bit channels", PixelLayout{32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0}});
    for (const LayoutCase& c : layouts) {
        const std::uint32_t* table = c.layout.IsPalettised() ? palette.data() : nullptr;
        platform::gdi::PixelCodec codec(c.layout, table);
        for (int i = 0; i < 20000; ++i) {
            // An index must stay within the 256 table entries. Direct layouts get all 32 bits, so
            // both sides must also agree when bits beyond the pixel's size are set.
            const std::uint32_t raw = random() & (c.layout.IsPalettised() ? 0xFF : 0xFFFFFFFF);
            const std::uint32_t rgb = random() & 0xFFFFFF;
            ASSERT_EQ(codec.ToRgb(raw), RawToRgb(c.layout, table, raw)) << c.name;
            ASSERT_EQ(codec.FromRgb(rgb), RgbToRaw(c.layout, table, rgb)) << c.name;
            // Repeated colours come from the codec's memory; they must not go stale.
            ASSERT_EQ(codec.FromRgb(rgb), RgbToRaw(c.layout, table, rgb)) << c.name;
        }
    }
}

} // namespace
