// Tests of StretchBlt and FillSolidRect: conversions, scaling, mirroring and clipping.
#include "bitmap_pictures.h"
#include "gdi_test_support.h"
#include "pixel_buffer.h"

#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

using namespace gdi_test;
using platform::PixelLayout;

// Runs StretchBlt and FillSolidRect on small pixel buffers and compares the results pixel by
// pixel. Sources are either encoded BMP pictures, loaded and selected into a memory context, or
// buffers wrapped directly by CreatePixelDC. Drawing goes into guarded buffers, so a write just
// past a row or the buffer shows up in GuardsIntact. Expected values come from the reference
// conversions, from hand-written tables, or from ReferenceStretch, a slow model of which source
// pixel each destination pixel takes. Tests that pick a picture by index depend on the order of
// SmallPictures.
constexpr std::uint32_t kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF, kW = 0xFFFFFF, kK = 0, kE = 0x808080;
// Differs from the picture colours above, so a pixel that still holds it was not written.
constexpr std::uint32_t kMarker = 0xABCDEF;

// A loaded bitmap selected into a memory context.
struct SourceBitmap {
    explicit SourceBitmap(const BmpPicture& picture)
    {
        const std::vector<std::uint8_t> file = EncodeBmp(picture);
        bitmap.reset(platform::LoadBitmapFromMemory(file.data(), file.size(), 0, 0));
        dc.reset(CreateCompatibleDC(nullptr));
        SelectObject(dc.get(), bitmap.get());
    }
    // Declared first so the context goes first and the bitmap can then be deleted.
    BitmapPtr bitmap;
    DcPtr dc;
};

// pixels must be declared before dc: the context is built from its view and has to be destroyed
// before the memory behind it. The palette is kept as a bare pointer, so the caller's table must
// outlive the target.
struct Target {
    Target(int width, int height, PixelLayout layout, const std::uint32_t* palette = nullptr)
        : pixels(width, height, layout, palette), dc(platform::CreatePixelDC(pixels.View()))
    {
    }
    PixelBuffer pixels;
    DcPtr dc;
};

// Entries not set here stay black, so black maps to index 0, the lowest of many equal matches. The
// other five colours have one entry each, which makes their expected index unambiguous.
std::vector<std::uint32_t> DestinationPalette()
{
    std::vector<std::uint32_t> palette(256, 0x000000);
    palette[10] = kR;
    palette[20] = kG;
    palette[30] = kB;
    palette[40] = kW;
    palette[50] = kE;
    return palette;
}

// Expected values are the picture's known colours passed through RgbToRaw, so a mistake in that
// conversion could go unnoticed here; KnownPixelsInTheDisplayFormats compares against literal
// numbers instead.
TEST(StretchBlt, EverySourceDepthLandsInEveryDestinationLayout)
{
    const std::vector<std::uint32_t> palette = DestinationPalette();
    struct Destination {
        const char* name;
        PixelLayout layout;
        const std::uint32_t* palette;
    };
    const Destination destinations[] = {
        {"5-6-5", PixelLayout::Rgb565(), nullptr},         {"5-5-5", PixelLayout::Rgb555(), nullptr},
        {"5-6-5 red low", PixelLayout::Bgr565(), nullptr}, {"24-bit", PixelLayout::Rgb888(), nullptr},
        {"32-bit", PixelLayout::Xrgb8888(), nullptr},      {"8-bit", PixelLayout::Indexed8(), palette.data()}};
    for (const PictureCase& source : SmallPictures()) {
        SourceBitmap bitmap(source.picture);
        // Stops before drawing if the picture failed to load and left the pointer null.
        ASSERT_TRUE(bitmap.bitmap) << source.name;
        for (const Destination& d : destinations) {
            SCOPED_TRACE(source.name + " into " + d.name);
            Target target(3, 2, d.layout, d.palette);
            ASSERT_TRUE(StretchBlt(target.dc.get(), 0, 0, 3, 2, bitmap.dc.get(), 0, 0, 3, 2, SRCCOPY));
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(target.pixels.Raw(i % 3, i / 3), platform::RgbToRaw(d.layout, d.palette, source.expected[i]))
                    << "pixel " << i;
            EXPECT_TRUE(target.pixels.GuardsIntact());
        }
    }
}

// Grey 0x808080 in 5-6-5 is 16 << 11 | 32 << 5 | 16 = 0x8410. Coming from 5-5-5 it arrives as
// 0x848484, whose green 0x84 >> 2 = 33 gives 0x8430 instead.
TEST(StretchBlt, KnownPixelsInTheDisplayFormats)
{
    const std::vector<std::uint32_t> palette = DestinationPalette();
    SourceBitmap indexed(SmallPictures()[0].picture);
    SourceBitmap words555(SmallPictures()[3].picture);
    struct Case {
        const char* name;
        const SourceBitmap& source;
        PixelLayout layout;
        std::vector<std::uint32_t> raw;
    };
    const Case cases[] = {
        {"8-bit to 5-6-5", indexed, PixelLayout::Rgb565(), {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410}},
        {"8-bit to 5-5-5", indexed, PixelLayout::Rgb555(), {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210}},
        {"8-bit to 32-bit", indexed, PixelLayout::Xrgb8888(), {kR, kG, kB, kW, kK, kE}},
        {"8-bit to 8-bit", indexed, PixelLayout::Indexed8(), {10, 20, 30, 40, 0, 50}},
        // 5-5-5 grey 0x4210 widens to 0x848484; 5-6-5 keeps six green bits of it.
        {"5-5-5 to 5-6-5", words555, PixelLayout::Rgb565(), {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8430}},
        {"5-5-5 to 8-bit", words555, PixelLayout::Indexed8(), {10, 20, 30, 40, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(3, 2, c.layout, palette.data());
        ASSERT_TRUE(StretchBlt(target.dc.get(), 0, 0, 3, 2, c.source.dc.get(), 0, 0, 3, 2, SRCCOPY));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(target.pixels.Raw(i % 3, i / 3), c.raw[std::size_t(i)]) << "pixel " << i;
    }
}

// A negative extent runs left or up from its origin: dx 3 with dw -3 covers columns 0 to 2, and
// column 2 takes the first source column. A negative extent on one side flips the picture; on both
// sides the flips cancel out.
struct RectCase {
    const char* name;
    int dx, dy, dw, dh;
    int sx, sy, sw, sh;
    // Expected 4x3 destination, rows top first; kMarker where nothing may be written.
    std::vector<std::uint32_t> expected;
};

constexpr std::uint32_t kM = kMarker;

// Each destination pixel takes the source pixel under its centre, at (2 * i + 1) * source / (2 *
// destination), rounded down. Three rows from two give 2 / 6 = 0, 6 / 6 = 1 and 10 / 6 = 1, so
// "stretched tall" is blue, grey, grey. Shrinking 3x2 to one pixel picks column 3 / 2 = 1 and row
// 2 / 2 = 1, the black one.
const RectCase kRectCases[] = {
    {"one to one", 0, 0, 3, 2, 0, 0, 3, 2, {kR, kG, kB, kM, kW, kK, kE, kM, kM, kM, kM, kM}},
    {"doubled width", 0, 0, 4, 2, 0, 0, 2, 2, {kR, kR, kG, kG, kW, kW, kK, kK, kM, kM, kM, kM}},
    {"shrunk", 0, 0, 1, 1, 0, 0, 3, 2, {kK, kM, kM, kM, kM, kM, kM, kM, kM, kM, kM, kM}},
    {"stretched tall", 3, 0, 1, 3, 2, 0, 1, 2, {kM, kM, kM, kB, kM, kM, kM, kE, kM, kM, kM, kE}},
    {"mirrored by the destination", 3, 0, -3, 2, 0, 0, 3, 2, {kB, kG, kR, kM, kE, kK, kW, kM, kM, kM, kM, kM}},
    {"mirrored by the source", 0, 0, 3, 2, 3, 0, -3, 2, {kB, kG, kR, kM, kE, kK, kW, kM, kM, kM, kM, kM}},
    {"upside down", 0, 2, 3, -2, 0, 0, 3, 2, {kW, kK, kE, kM, kR, kG, kB, kM, kM, kM, kM, kM}},
    {"both negative: no mirror", 3, 2, -3, -2, 3, 2, -3, -2, {kR, kG, kB, kM, kW, kK, kE, kM, kM, kM, kM, kM}},
    {"left of the destination", -1, 0, 3, 2, 0, 0, 3, 2, {kG, kB, kM, kM, kK, kE, kM, kM, kM, kM, kM, kM}},
    {"past the bottom right", 2, 2, 3, 2, 0, 0, 3, 2, {kM, kM, kM, kM, kM, kM, kM, kM, kM, kM, kR, kG}},
    {"source past its right edge", 0, 0, 3, 2, 1, 0, 3, 2, {kG, kB, kM, kM, kK, kE, kM, kM, kM, kM, kM, kM}},
    {"source above its top", 0, 0, 3, 2, 0, -1, 3, 2, {kM, kM, kM, kM, kR, kG, kB, kM, kM, kM, kM, kM}},
    {"wholly outside the destination", 10, 10, 3, 2, 0, 0, 3, 2, std::vector<std::uint32_t>(12, kM)},
    {"wholly outside the source", 0, 0, 3, 2, 5, 5, 3, 2, std::vector<std::uint32_t>(12, kM)},
    {"zero destination width", 0, 0, 0, 2, 0, 0, 3, 2, std::vector<std::uint32_t>(12, kM)},
    {"zero source height", 0, 0, 3, 2, 0, 0, 3, 0, std::vector<std::uint32_t>(12, kM)},
    {"largest extents", 0, 0, INT_MAX, INT_MAX, 0, 0, 3, 2, std::vector<std::uint32_t>(12, kR)},
    {"most negative destination", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 3, 2, std::vector<std::uint32_t>(12, kM)},
    {"most negative source", 0, 0, 4, 3, INT_MIN, INT_MIN, INT_MAX, INT_MAX, std::vector<std::uint32_t>(12, kM)},
    // The first pixel centre already samples far outside the picture.
    {"largest source", 0, 0, 4, 3, 0, 0, INT_MAX, INT_MAX, std::vector<std::uint32_t>(12, kM)},
};

TEST(StretchBlt, RectanglesScaleMirrorAndClip)
{
    SourceBitmap source(SmallPictures()[5].picture);
    for (const RectCase& c : kRectCases) {
        SCOPED_TRACE(c.name);
        Target target(4, 3, PixelLayout::Xrgb8888());
        target.pixels.Fill(kMarker);
        // Having nothing to draw is still success: zero extents and rectangles wholly outside
        // either side must return true and leave every marker in place.
        EXPECT_TRUE(
            StretchBlt(target.dc.get(), c.dx, c.dy, c.dw, c.dh, source.dc.get(), c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(target.pixels.Rgb(i % 4, i / 4), c.expected[std::size_t(i)]) << "pixel " << i;
        EXPECT_TRUE(target.pixels.GuardsIntact());
    }
}

TEST(StretchBlt, ExtremeRectanglesNeverWriteOutside)
{
    // An origin of INT_MAX with an extent of 70000 ends beyond the range of int, and INT_MIN has
    // no positive counterpart when an extent is negated.
    const int values[] = {INT_MIN, INT_MIN + 1, -70000, -3, -1, 0, 1, 2, 5, 70000, INT_MAX - 1, INT_MAX};
    SourceBitmap source(SmallPictures()[0].picture);
    Target target(5, 4, PixelLayout::Rgb565());
    std::mt19937 random(3);
    auto pick = [&] { return values[random() % std::size(values)]; };
    for (int i = 0; i < 4000; ++i) {
        // The result is ignored because only stray writes matter here. C++ leaves the evaluation
        // order of the pick calls open, so the same seed may pair the values differently under
        // another compiler.
        StretchBlt(target.dc.get(), pick(), pick(), pick(), pick(), source.dc.get(), pick(), pick(), pick(), pick(),
                   SRCCOPY);
        ASSERT_TRUE(target.pixels.GuardsIntact()) << "call " << i;
    }
}

TEST(StretchBlt, RefusesWhatItCannotCopy)
{
    SourceBitmap source(SmallPictures()[5].picture);
    Target target(3, 2, PixelLayout::Rgb565());
    // With no bitmap selected there are no pixels to copy, and the call must fail whichever side
    // this context is on.
    DcPtr empty(CreateCompatibleDC(nullptr));
    EXPECT_FALSE(StretchBlt(target.dc.get(), 0, 0, 3, 2, source.dc.get(), 0, 0, 3, 2, 0x00EE0086 /* SRCPAINT */));
    EXPECT_FALSE(StretchBlt(target.dc.get(), 0, 0, 3, 2, empty.get(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(empty.get(), 0, 0, 3, 2, source.dc.get(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(nullptr, 0, 0, 3, 2, source.dc.get(), 0, 0, 3, 2, SRCCOPY));
}

// One pixel at a time through the reference conversions: what every fast path must match.
void ReferenceStretch(const platform::PixelView& to, int dx, int dy, int dw, int dh, const platform::PixelView& from,
                      int sx, int sy, int sw, int sh)
{
    // Takes positive extents only: zero or negative ones draw nothing here, so mirroring is left
    // to the table of rectangles. The divisions below therefore never see zero.
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            // Samples at the destination pixel's centre. With 7 columns shrunk to 5, x = 1 gives 3
            // * 7 / 10 = 2 and x = 4 gives 9 * 7 / 10 = 6, the last column. The products are
            // 64-bit so that large extents do not overflow.
            const int srcX = sx + int((2 * std::int64_t(x) + 1) * sw / (2 * std::int64_t(dw)));
            const int srcY = sy + int((2 * std::int64_t(y) + 1) * sh / (2 * std::int64_t(dh)));
            // Clipping drops single pixels after the mapping is computed, so a cut-off edge never
            // shifts or rescales the rest.
            if (dx + x < 0 || dy + y < 0 || dx + x >= to.width || dy + y >= to.height || srcX < 0 || srcY < 0 ||
                srcX >= from.width || srcY >= from.height)
                continue;
            // Going through RGB even between equal layouts means alpha and unused source bits are
            // not carried over, so a plain byte copy would not match where those bits differ.
            platform::WriteRgb(to, dx + x, dy + y, platform::ReadRgb(from, srcX, srcY));
        }
    }
}

TEST(StretchBlt, MatchesTheReferenceOnRandomPictures)
{
    std::mt19937 random(5);
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t& entry : palette)
        entry = random() & 0xFFFFFF;
    const PixelLayout layouts[] = {PixelLayout::Indexed8(), PixelLayout::Rgb565(),  PixelLayout::Rgb555(),
                                   PixelLayout::Bgr565(),   PixelLayout::Rgb888(),  PixelLayout::Xrgb8888(),
                                   PixelLayout::Bgr888(),   PixelLayout::Argb4444()};
    for (const PixelLayout& from : layouts) {
        for (const PixelLayout& to : layouts) {
            // Small copies take the per-pixel paths; large 16-bit ones convert through a table.
            for (int size : {7, 260}) {
                if (size > 7 && from.BytesPerPixel() != 2)
                    continue;
                PixelBuffer source(size, size - 2, from, palette.data());
                for (int y = 0; y < size - 2; ++y)
                    for (int x = 0; x < size; ++x)
                        platform::WriteRaw(source.View(), x, y, random());
                // Width lands within 2 of size, height between size - 3 and size, and the origin
                // between -2 and 2, so a copy can enlarge, shrink or hang over an edge. For size 7
                // the width is 5 to 9, which keeps the reference's extents positive.
                const int dw = size + int(random() % 5) - 2, dh = size - int(random() % 4);
                const int dx = int(random() % 5) - 2, dy = int(random() % 5) - 2;
                // Both start as zeros, so pixels the reference skips must still read zero in
                // actual.
                PixelBuffer expected(size, size, to, palette.data()), actual(size, size, to, palette.data());
                ReferenceStretch(expected.View(), dx, dy, dw, dh, source.View(), 0, 0, size, size - 2);
                DcPtr sourceDc(platform::CreatePixelDC(source.View())), destDc(platform::CreatePixelDC(actual.View()));
                ASSERT_TRUE(StretchBlt(destDc.get(), dx, dy, dw, dh, sourceDc.get(), 0, 0, size, size - 2, SRCCOPY));
                // Raw values are compared, so alpha bits and the choice among equal palette
                // entries must match as well.
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        ASSERT_EQ(actual.Raw(x, y), expected.Raw(x, y))
                            << from.bitsPerPixel << "/" << std::hex << from.redMask << " to " << std::dec
                            << to.bitsPerPixel << "/" << std::hex << to.redMask << std::dec << " at " << x << "," << y
                            << " size " << size;
                ASSERT_TRUE(actual.GuardsIntact());
            }
        }
    }
}

TEST(FillSolidRect, FillsTheClippedRectangleInTheDestinationLayout)
{
    Target target(4, 3, PixelLayout::Rgb565());
    target.pixels.Fill(0x1234);
    // Clipped to the 4x3 target this is columns 0 to 1 of rows 1 to 2, so four pixels change.
    ASSERT_TRUE(FillSolidRect(target.dc.get(), RECT{-5, 1, 2, 10}, RGB(255, 0, 0)));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.pixels.Raw(x, y), (y >= 1 && x < 2) ? 0xF800u : 0x1234u) << x << "," << y;
    EXPECT_TRUE(FillSolidRect(target.dc.get(), RECT{3, 0, 1, 2}, RGB(0, 0, 255))); // inverted: nothing
    // This pixel lies between the swapped edges, so it would turn blue if the rectangle were put
    // in order instead of treated as empty.
    EXPECT_EQ(target.pixels.Raw(2, 0), 0x1234u);
    EXPECT_TRUE(target.pixels.GuardsIntact());
}

} // namespace
