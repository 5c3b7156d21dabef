// Tests of TCanvas: when it takes a device context, and what its text and fills draw.
#include "gdi_test_support.h"
#include "pixel_buffer.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/win/sysutils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace gdi_test;
using platform::PixelLayout;

// Drives TCanvas through PixelCanvas, a subclass that draws into a PixelBuffer and counts how
// often it is asked for a device context. Setting attributes must not ask for one; the first
// drawing or measuring call must, and later calls share it until ReleaseHandle drops it. The
// drawing tests then judge raw pixels: how many inside the text cell have the font, brush or
// background colour, and whether anything outside the cell or in the buffer's guards has changed.
constexpr TColor kPink = RGB(255, 50, 100);

// A canvas over pixel memory that fetches its context on demand, as a surface canvas does.
class PixelCanvas : public TCanvas {
  public:
    // Only the pointer is kept, so the view must outlive the canvas. Null stands for a canvas that
    // can get no context.
    explicit PixelCanvas(const platform::PixelView* pixels) : pixels_(pixels) {}
    // Runs while dc_ still exists, so the base class is not left holding a handle to a deleted
    // context.
    ~PixelCanvas() override { ReleaseHandle(); }

    int handlesCreated = 0;

    void ReleaseHandle()
    {
        // Handle() only reports and never fetches, so releasing twice does nothing. The canvas
        // lets go of the context before the context is destroyed.
        if (Handle()) {
            SetHandle(nullptr);
            dc_.reset();
        }
    }

  protected:
    void CreateHandle() override
    {
        // Counted before the check for pixels, so a fetch that yields nothing is seen as well.
        ++handlesCreated;
        if (pixels_) {
            // dc_ owns the context, while the canvas gets the plain handle. Without pixels the
            // handle stays null, and the drawing call then raises.
            dc_.reset(platform::CreatePixelDC(*pixels_));
            SetHandle(dc_.get());
        }
    }

  private:
    const platform::PixelView* pixels_;
    DcPtr dc_;
};

TEST(Canvas, AttributesAloneTakeNoHandle)
{
    PixelBuffer pixels(8, 8, PixelLayout::Rgb565());
    PixelCanvas canvas(&pixels.View());
    canvas.Font.Name = "Default";
    canvas.Font.Size = 12;
    canvas.Font.Color = kPink;
    canvas.Font.Style = unsigned(TFontStyle::Bold);
    canvas.Pen.Color = RGB(0, 255, 100);
    canvas.Brush.Color = clBlack;
    EXPECT_EQ(canvas.handlesCreated, 0);
    EXPECT_EQ(canvas.Handle(), nullptr);
}

TEST(Canvas, FirstDrawingCallFetchesTheHandleOnce)
{
    PixelBuffer pixels(64, 32, PixelLayout::Rgb565());
    PixelCanvas canvas(&pixels.View());
    canvas.TextOut(0, 0, "1");
    EXPECT_EQ(canvas.handlesCreated, 1);
    EXPECT_NE(canvas.Handle(), nullptr);
    canvas.FillRect(RECT{0, 0, 2, 2});
    // Measuring needs a context too, but finds the one TextOut fetched.
    canvas.TextExtent("2");
    EXPECT_EQ(canvas.handlesCreated, 1);
    canvas.ReleaseHandle();
    canvas.TextOut(0, 0, "3");
    EXPECT_EQ(canvas.handlesCreated, 2);
}

TEST(Canvas, DrawingWithoutAnyHandleRaises)
{
    const std::function<void(TCanvas&)> calls[] = {
        [](TCanvas& c) { c.TextOut(0, 0, "12.34"); },
        [](TCanvas& c) { c.TextExtent("12.34"); },
        [](TCanvas& c) {
            c.FillRect(RECT{0, 0, 4, 4});
        },
    };
    for (const auto& call : calls) {
        // A new canvas for each call, so the count of 1 below belongs to that call alone.
        PixelCanvas canvas(nullptr);
        try {
            call(canvas);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidOperation& error) {
            EXPECT_STREQ(error.what(), "Canvas does not allow drawing");
        }
        EXPECT_EQ(canvas.handlesCreated, 1);
    }
}

TEST(Canvas, TextExtentIsTheSumOfAdvancesByTheCellHeight)
{
    PixelBuffer pixels(8, 8, PixelLayout::Rgb565());
    PixelCanvas canvas(&pixels.View());
    canvas.Font.Size = 12;
    const SIZE one = canvas.TextExtent("1");
    const SIZE number = canvas.TextExtent("123.45");
    EXPECT_GT(one.cx, 0);
    // Holds only if advances are whole pixels and nothing is kerned.
    EXPECT_EQ(canvas.TextExtent("11").cx, 2 * one.cx);
    EXPECT_EQ(canvas.TextExtent("").cx, 0);
    EXPECT_EQ(number.cy, one.cy);
    // 12 points at 96 dpi is 16 pixels of em; the cell adds ascender and descender room.
    EXPECT_GE(number.cy, 16);
    EXPECT_LE(number.cy, 24);
    canvas.Font.Size = 24;
    // Doubling the points doubles the em from 16 to 32 pixels; the 2 pixels of slack allow for
    // rounding in the cell height.
    EXPECT_GE(canvas.TextExtent("1").cy, 2 * number.cy - 2);
}

struct Counts {
    int font = 0;
    int brush = 0;
    int background = 0;
    int other = 0;
};

// Sorts the pixels of the cell by raw value; right and bottom are exclusive. The comparisons run
// in order, so a pixel matching two of the colours counts for the first. Blended edge pixels match
// none and land in other.
Counts CountInside(const PixelBuffer& pixels, RECT cell, std::uint32_t fontRaw, std::uint32_t brushRaw,
                   std::uint32_t backgroundRaw)
{
    Counts counts;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            const std::uint32_t raw = pixels.Raw(x, y);
            (raw == fontRaw         ? counts.font
             : raw == brushRaw      ? counts.brush
             : raw == backgroundRaw ? counts.background
                                    : counts.other)++;
        }
    return counts;
}

bool UntouchedOutside(const PixelBuffer& pixels, RECT cell, std::uint32_t backgroundRaw)
{
    const platform::PixelView& v = pixels.View();
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            const bool inside = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
            if (!inside && pixels.Raw(x, y) != backgroundRaw)
                return false;
        }
    return true;
}

TEST(Canvas, TextOutDrawsFontColourOverTheBrushCellInEveryLayout)
{
    // The 8-bit layout can only show colours from this table, so the three that the test counts
    // need exact entries. All other entries are black.
    std::vector<std::uint32_t> palette(256, 0x000000);
    palette[7] = 0xFF3264; // the font colour
    palette[8] = 0xFFFFFF;
    palette[9] = 0x0000FF;
    const struct {
        const char* name;
        PixelLayout layout;
    } layouts[] = {{"5-6-5", PixelLayout::Rgb565()},
                   {"5-5-5", PixelLayout::Rgb555()},
                   {"24-bit", PixelLayout::Rgb888()},
                   {"32-bit", PixelLayout::Xrgb8888()},
                   {"8-bit", PixelLayout::Indexed8()}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        PixelBuffer pixels(90, 40, l.layout, palette.data());
        const std::uint32_t background = platform::RgbToRaw(l.layout, palette.data(), 0x0000FF);
        // The same colour as kPink, written as 0x00RRGGBB: 255, 50, 100 is FF, 32, 64. RGB() puts
        // red in the lowest byte instead, so the two constants look different.
        const std::uint32_t fontRaw = platform::RgbToRaw(l.layout, palette.data(), 0xFF3264);
        const std::uint32_t brushRaw = platform::RgbToRaw(l.layout, palette.data(), 0xFFFFFF);
        pixels.Fill(background);
        PixelCanvas canvas(&pixels.View());
        canvas.Font.Size = 12;
        canvas.Font.Color = kPink;
        canvas.TextOut(6, 4, "123.45");
        const SIZE extent = canvas.TextExtent("123.45");
        // The cell comes from TextExtent, so the checks below also prove that measuring and
        // drawing agree on the size of the box.
        const RECT cell{6, 4, 6 + extent.cx, 4 + extent.cy};

        const Counts counts = CountInside(pixels, cell, fontRaw, brushRaw, background);
        EXPECT_GT(counts.font, 20);           // solid strokes of the digits
        EXPECT_GT(counts.brush, counts.font); // the white box around them
        EXPECT_EQ(counts.background, 0);      // the box covers the whole cell
        EXPECT_TRUE(UntouchedOutside(pixels, cell, background));
        EXPECT_TRUE(pixels.GuardsIntact());
    }
}

TEST(Canvas, ClearBrushLeavesTheBackgroundBetweenStrokes)
{
    PixelBuffer pixels(90, 40, PixelLayout::Xrgb8888());
    pixels.Fill(0x0000FF);
    PixelCanvas canvas(&pixels.View());
    canvas.Font.Size = 12;
    canvas.Font.Color = kPink;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(6, 4, "123.45");
    const SIZE extent = canvas.TextExtent("123.45");
    // White is passed as the brush colour although the brush is clear: a single white pixel would
    // mean that the box was painted after all.
    const Counts counts = CountInside(pixels, RECT{6, 4, 6 + extent.cx, 4 + extent.cy}, 0xFF3264, 0xFFFFFF, 0x0000FF);
    EXPECT_GT(counts.font, 20);
    EXPECT_EQ(counts.brush, 0);
    EXPECT_GT(counts.background, counts.font);
}

TEST(Canvas, TextAndFillsClipAtEveryEdge)
{
    PixelBuffer pixels(20, 10, PixelLayout::Rgb565());
    PixelCanvas canvas(&pixels.View());
    canvas.Font.Size = 12;
    // In turn: over the top left corner, over the bottom right, wholly to the left, wholly below,
    // and far out. The extremes are halved so that x + 30 and y + 30 below cannot overflow.
    for (auto [x, y] : {std::pair{-15, -8}, {15, 6}, {-200, 0}, {0, 200}, {INT32_MIN / 2, INT32_MAX / 2}}) {
        canvas.TextOut(x, y, "8888");
        canvas.FillRect(RECT{x, y, x + 30, y + 30});
    }
    EXPECT_TRUE(pixels.GuardsIntact());
    EXPECT_EQ(pixels.Raw(19, 9), 0xFFFFu); // the fill from (15, 6) reached the corner
}

TEST(Canvas, BoldStyleAndOtherFamiliesDraw)
{
    auto ink = [](const TFont& font) {
        PixelBuffer pixels(120, 40, PixelLayout::Xrgb8888());
        PixelCanvas canvas(&pixels.View());
        canvas.Font = font;
        canvas.Brush.Style = TBrushStyle::Clear;
        // Set after the font is assigned as a whole, which would overwrite the colour.
        canvas.Font.Color = clWhite;
        canvas.TextOut(2, 2, "123.45");
        long total = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                total += long(pixels.Raw(x, y) & 0xFF);
        return total;
    };
    TFont regular;
    regular.Size = 12;
    TFont bold = regular;
    bold.Style = unsigned(TFontStyle::Bold);
    TFont unknown = regular;
    unknown.Name = "No Such Family Anywhere";
    // At least a tenth more ink, in whole numbers: if regular gives 1000, bold must exceed 1100.
    EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
    // An unknown family falls back to the default sans-serif face.
    EXPECT_EQ(ink(unknown), ink(regular));
}

} // namespace
