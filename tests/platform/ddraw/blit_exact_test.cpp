// Keyed, stretched, filled and converting blits, pixel by pixel on tiny surfaces.
#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Raw values that fit every layout; K is the key.
constexpr std::uint32_t A = 0x21, B = 0x13, K = 0x05, D = 0x30;

// Source and destination share the layout under test, so raw values must arrive unchanged and one
// expected picture serves every layout.
class ExactBlits : public ::testing::TestWithParam<NamedLayout> {
  protected:
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    ComPtr<IDirectDrawSurface7> Surface(int w, int h) { return MakeSurface(dd.Get(), w, h, GetParam().layout); }
    // A known background lets a test see which pixels a blit left alone as well as those it wrote.
    ComPtr<IDirectDrawSurface7> Filled(int w, int h, std::uint32_t value)
    {
        auto s = Surface(w, h);
        Load(s.Get(), Rows(std::size_t(h), std::vector<std::uint32_t>(std::size_t(w), value)));
        return s;
    }
};

// Joins the rows top to bottom, left to right, the order in which Dump lists a surface, so
// expected pictures can be written as rows.
std::vector<std::uint32_t> Flat(const Rows& rows)
{
    std::vector<std::uint32_t> out;
    for (const auto& r : rows)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The 4 x 2 source lands at (1, 1) in a 6 x 3 surface. Key pixels must show D, and so must the
// border, which catches writes outside the rectangle.
TEST_P(ExactBlits, KeyedBltFastSkipsKeyPixels)
{
    auto source = Surface(4, 2);
    Load(source.Get(), {{A, K, B, K}, {K, K, A, B}});
    SetKey(source.Get(), K);
    auto dest = Filled(6, 3, D);
    ASSERT_EQ(dest->BltFast(1, 1, source.Get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), Flat({{D, D, D, D, D, D}, {D, A, D, B, D, D}, {D, D, D, A, B, D}}));
}

// The source has a key set, but without DDBLTFAST_SRCCOLORKEY it must have no effect. The
// rectangle's right edge is exclusive, so x from 1 to 2 is copied: K and B.
TEST_P(ExactBlits, UnkeyedBltFastCopiesKeyPixelsToo)
{
    auto source = Surface(3, 1);
    Load(source.Get(), {{A, K, B}});
    SetKey(source.Get(), K);
    auto dest = Filled(4, 1, D);
    RECT r{1, 0, 3, 1};
    ASSERT_EQ(dest->BltFast(2, 0, source.Get(), &r, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), Flat({{D, D, K, B}}));
}

// Each destination pixel takes the source pixel under its centre. Doubling alone would not tell
// this from sampling at the left edge, but the uneven ratios below do.
TEST_P(ExactBlits, StretchDoublesAndShrinksByNearestPixel)
{
    auto small = Surface(2, 2);
    Load(small.Get(), {{A, B}, {K, D}});
    auto big = Filled(4, 4, 0);
    ASSERT_EQ(big->Blt(nullptr, small.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Dump(big.Get()), Flat({{A, A, B, B}, {A, A, B, B}, {K, K, D, D}, {K, K, D, D}}));

    // Centres fall at 0.83, 2.5 and 4.17 in the source, giving pixels 0, 2 and 4. Left edges would
    // give 0, 1 and 3, hence 1, 2, 4.
    auto wide = Surface(5, 1);
    Load(wide.Get(), {{1, 2, 3, 4, 5}});
    auto narrow = Filled(3, 1, 0);
    ASSERT_EQ(narrow->Blt(nullptr, wide.Get(), nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(Dump(narrow.Get()), Flat({{1, 3, 5}}));

    // Centres fall at 0.3, 0.9, 1.5, 2.1 and 2.7, giving pixels 0, 0, 1, 2 and 2. Left edges would
    // give 1, 1, 2, 2, 3.
    auto three = Surface(3, 1);
    Load(three.Get(), {{1, 2, 3}});
    auto five = Filled(5, 1, 0);
    ASSERT_EQ(five->Blt(nullptr, three.Get(), nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(Dump(five.Get()), Flat({{1, 1, 2, 3, 3}}));
}

// The 2 x 1 source covers 4 x 2 pixels, so each source pixel becomes a 2 x 2 block. The block of K
// keeps D in columns 1 and 2, A fills columns 3 and 4, and column 0 lies outside the rectangle.
TEST_P(ExactBlits, KeyedStretchOntoRectangle)
{
    auto source = Surface(2, 1);
    Load(source.Get(), {{K, A}});
    SetKey(source.Get(), K);
    auto dest = Filled(5, 2, D);
    RECT to{1, 0, 5, 2};
    ASSERT_EQ(dest->Blt(&to, source.Get(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), Flat({{D, D, D, A, A}, {D, D, D, A, A}}));
}

// A fill has no source surface, and the colour is a raw pixel value in the destination's own
// layout. Right and bottom are exclusive, so only two pixels of the first row change.
TEST_P(ExactBlits, ColourFillWritesTheRawValue)
{
    auto dest = Filled(3, 2, D);
    RECT r{1, 0, 3, 1};
    DDBLTFX fx;
    fx.dwFillColor = B;
    ASSERT_EQ(dest->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), Flat({{D, B, B}, {D, D, D}}));
}

// Source and destination overlap by three pixels. A plain left-to-right copy would read pixels it
// had just written and spread the first one: 1, 1, 1, 1, 1.
TEST_P(ExactBlits, OverlappingCopyWithinOneSurfaceReadsTheOldPicture)
{
    auto s = Surface(5, 1);
    Load(s.Get(), {{1, 2, 3, 4, 5}});
    RECT r{0, 0, 4, 1};
    ASSERT_EQ(s->BltFast(1, 0, s.Get(), &r, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(Dump(s.Get()), Flat({{1, 1, 2, 3, 4}}));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ExactBlits, ::testing::ValuesIn(AllLayouts()),
                         [](const auto& info) { return std::string(info.param.name); });

// Bits outside a layout's channels never make a pixel transparent or opaque.
TEST(ColourKeyBits, UnusedBitsDoNotCount)
{
    struct Case {
        PixelLayout layout;
        std::uint32_t key, pixel;
    };
    // Each pixel equals its key in every channel and differs only in unused bits: bit 15 for 555,
    // the top byte for XRGB. All of them must therefore count as transparent.
    const Case cases[] = {
        {PixelLayout::Rgb555(), 0x7FFF, 0xFFFF},
        {PixelLayout::Xrgb8888(), 0x00FFFFFF, 0xAAFFFFFF},
    };
    auto dd = MakeDirectDraw();
    for (const Case& c : cases) {
        auto source = MakeSurface(dd.Get(), 20, 1, c.layout);
        Load(source.Get(), {std::vector<std::uint32_t>(20, c.pixel)});
        SetKey(source.Get(), c.key);
        auto dest = MakeSurface(dd.Get(), 20, 1, c.layout);
        Load(dest.Get(), {std::vector<std::uint32_t>(20, 0x1)});
        for (int blit = 0; blit < 4; ++blit) // the first blits compare pixels, later ones use runs
            ASSERT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
        // One check after the loop covers all four blits, because a pixel copied by any of them
        // would stay in the destination.
        EXPECT_EQ(Dump(dest.Get()), std::vector<std::uint32_t>(20, 0x1)) << c.layout.bitsPerPixel;
    }
}

// Blits between layouts convert through RGB.
TEST(ConvertingBlits, ChannelsLandInTheDestinationLayout)
{
    struct Case {
        const char* what;
        PixelLayout from;
        std::uint32_t raw;
        PixelLayout to;
        std::uint32_t expected;
    };
    // Full channels stay full when the width changes: green 63 of 63 in 565 becomes 31 of 31 in
    // 555, 0x03E0. The last case has no source alpha, so the alpha nibble is filled: 0xF000 plus
    // green 0x00F0.
    const Case cases[] = {
        {"565 red to XRGB", PixelLayout::Rgb565(), 0xF800, PixelLayout::Xrgb8888(), 0x00FF0000},
        {"565 green to 555", PixelLayout::Rgb565(), 0x07E0, PixelLayout::Rgb555(), 0x03E0},
        {"555 red to red-low 565", PixelLayout::Rgb555(), 0x7C00, PixelLayout::Bgr565(), 0x001F},
        {"XRGB to RGB888", PixelLayout::Xrgb8888(), 0x00123456, PixelLayout::Rgb888(), 0x123456},
        {"RGB888 to BGR888", PixelLayout::Rgb888(), 0x123456, PixelLayout::Bgr888(), 0x563412},
        {"XRGB to A4R4G4B4 is opaque", PixelLayout::Xrgb8888(), 0x0000FF00, PixelLayout::Argb4444(), 0xF0F0},
    };
    auto dd = MakeDirectDraw();
    for (const Case& c : cases) {
        auto source = MakeSurface(dd.Get(), 1, 1, c.from);
        Put(source.Get(), 0, 0, c.raw);
        // The single source pixel is stretched over four, so conversion is tested together with
        // stretching and all four must match.
        auto dest = MakeSurface(dd.Get(), 2, 2, c.to);
        ASSERT_EQ(dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK) << c.what;
        EXPECT_EQ(Dump(dest.Get()), std::vector<std::uint32_t>(4, c.expected)) << c.what;
    }
}

// The stored pixel is an index, and its colour is looked up in the attached palette during the
// blit. Entry 7 is 10, 20, 30, or 0A, 14, 1E in hex, which gives 0x000A141E.
TEST(ConvertingBlits, PalettisedSourceUsesItsPalette)
{
    auto dd = MakeDirectDraw();
    std::vector<PALETTEENTRY> entries(256);
    entries[7] = {10, 20, 30, 0};
    IDirectDrawPalette* raw = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &raw, nullptr), DD_OK);
    // CreatePalette returns a reference the caller owns, so the raw pointer goes straight into a
    // ComPtr.
    auto palette = ComPtr<IDirectDrawPalette>::Adopt(raw);
    auto source = MakeSurface(dd.Get(), 1, 1, PixelLayout::Indexed8());
    Put(source.Get(), 0, 0, 7);
    // The palette must be attached before the blit, since the index alone carries no colour.
    ASSERT_EQ(source->SetPalette(palette.Get()), DD_OK);
    auto dest = MakeSurface(dd.Get(), 1, 1, PixelLayout::Xrgb8888());
    ASSERT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, 0), DD_OK);
    EXPECT_EQ(Raw(dest.Get(), 0, 0), 0x000A141Eu);
}

} // namespace
} // namespace ddraw_test
