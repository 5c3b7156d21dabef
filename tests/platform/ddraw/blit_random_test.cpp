// The fast blitters against the reference on random surfaces, rectangles, keys and formats.
#include "ddraw_test_support.h"

#include "support/instruction_sets.h"

#include "platform/ddraw/blit_reference.h"
#include "platform/ddraw/surface_format.h"

namespace ddraw_test {
namespace {

using platform::ddraw::ReferenceCopy;
using platform::ddraw::ReferenceStretch;
using platform::ddraw::SourceKey;

// A copy of a surface's pixels that the reference blitter draws into.
struct Mirror {
    // Holds the pixels that view.rows points into, so view is good only while this vector is
    // neither resized nor destroyed.
    std::vector<std::uint8_t> bytes;
    PixelView view;

    explicit Mirror(IDirectDrawSurface7* s)
    {
        // Size, pitch and layout come over from the surface; only the row pointer is replaced
        // below.
        view = platform::SurfacePixels(s);
        // The full pitch of each row is copied, padding included, so the surface's row offsets
        // also hold in the copy.
        bytes.assign(view.rows, view.rows + view.pitch * view.height);
        // This must follow the copy, which still reads through the surface's own pointer. From
        // here on, drawing into view leaves the surface alone.
        view.rows = bytes.data();
    }
};

// Tiles of few colours, so keyed and opaque runs of every length turn up.
void FillFewColours(IDirectDrawSurface7* s, std::mt19937& rng, std::uint32_t key)
{
    const PixelView v = platform::SurfacePixels(s);
    const std::uint32_t mask = AllBits(v.layout);
    // By chance this may equal the key. That does no harm, because the reference reads the same
    // pixels.
    const std::uint32_t other = rng() & mask;
    for (int y = 0; y < v.height; ++y) {
        int x = 0;
        while (x < v.width) {
            // Runs are 1 to 20 pixels long, and the inner loop cuts the last one off at the row's
            // right edge.
            const int run = 1 + int(rng() % 20);
            // A third of the runs are keyed, a third have the one other colour, and the rest are
            // fresh noise at every pixel.
            const int pick = int(rng() % 3);
            for (int i = 0; i < run && x < v.width; ++i, ++x) {
                // Keyed pixels sometimes differ from the key in bits that do not count.
                const std::uint32_t keyed = (key | (rng() & ~platform::ddraw::SignificantBits(v.layout))) & mask;
                platform::WriteRaw(v, x, y, pick == 0 ? keyed : pick == 1 ? other : rng() & mask);
            }
        }
    }
    // The pixels were written through the raw view, past the surface's own methods, so the surface
    // has to be told or it could go on using what it derived from the old ones.
    platform::SurfaceContentsChanged(s);
}

// Gives a half-open rectangle of at least one pixel inside width by height, both of which must be
// at least 1. For width 10 and l = 9, width - l is 1, so r is 10, the furthest right edge
// possible.
RECT RandomRect(std::mt19937& rng, int width, int height)
{
    const int l = int(rng() % width), t = int(rng() % height);
    const int r = l + 1 + int(rng() % (width - l)), b = t + 1 + int(rng() % (height - t));
    return {l, t, r, b};
}

// Value and mask are cut to the same bits because a pixel matches when its masked bits equal the
// value; a stray bit outside the mask would make the key match nothing. With a mask of 0x7FFF, a
// key of 0x8001 becomes 0x0001.
SourceKey KeyOf(const PixelLayout& layout, std::uint32_t key)
{
    const std::uint32_t mask = platform::ddraw::SignificantBits(layout);
    return {key & mask, mask};
}

using test_support::InstructionSet;

// Every layout, with the blitters and converters of every instruction set.
class RandomBlits : public ::testing::TestWithParam<std::tuple<NamedLayout, InstructionSet>> {
  protected:
    void SetUp() override { ORVO_SKIP_UNLESS_PROCESSOR_HAS(std::get<1>(GetParam())); }
    const NamedLayout& Layout() const { return std::get<0>(GetParam()); }

    // Declared ahead of dd, so it is in place before the DirectDraw object is made and is
    // destroyed after it.
    test_support::ScopedInstructionSet instructions{std::get<1>(GetParam())};
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    // A fixed seed in a fixture that is built anew for each test gives the same pictures on every
    // run, so a failing round can be repeated.
    std::mt19937 rng{1234};
};

TEST_P(RandomBlits, BltFastMatchesReference)
{
    const PixelLayout layout = Layout().layout;
    for (int round = 0; round < 30; ++round) {
        const int sw = 1 + int(rng() % 90), sh = 1 + int(rng() % 40);
        const int dw = 1 + int(rng() % 120), dh = 1 + int(rng() % 50);
        auto source = MakeSurface(dd.Get(), sw, sh, layout);
        auto dest = MakeSurface(dd.Get(), dw, dh, layout);
        // The key may have bits set that do not count. The surface gets it whole while KeyOf trims
        // it for the reference, so the blitter has to ignore those bits by itself.
        const std::uint32_t key = rng() & AllBits(layout);
        FillFewColours(source.Get(), rng, key);
        FillRandom(dest.Get(), rng);
        SetKey(source.Get(), key);
        // Taken after the destination is filled, so both start out equal. It then lives through
        // all eight blits, each drawing on top of the results of those before.
        Mirror expected(dest.Get());
        // Several blits from one source: the later ones take the run-table path, and a
        // change of the source in between must be seen.
        for (int blit = 0; blit < 8; ++blit) {
            // Blits 5 to 7 read new pixels under an unchanged key, so runs kept from the old
            // pixels would show up as a difference.
            if (blit == 5)
                FillFewColours(source.Get(), rng, key);
            RECT r = RandomRect(rng, sw, sh);
            // BltFast refuses a rectangle that does not fit the destination instead of clipping
            // it, so it is trimmed first. With left 10, right 80 and dw 30, right becomes 40.
            r.right = std::min<LONG>(r.right, r.left + dw);
            r.bottom = std::min<LONG>(r.bottom, r.top + dh);
            // The + 1 lets the rectangle touch the far edge and keeps the divisor above zero: a
            // width of 30 in a destination of 30 leaves only x = 0.
            const int x = int(rng() % (dw - r.Width() + 1)), y = int(rng() % (dh - r.Height() + 1));
            const bool keyed = rng() % 4 != 0;
            ASSERT_EQ(dest->BltFast(DWORD(x), DWORD(y), source.Get(), &r,
                                    keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY),
                      DD_OK);
            const SourceKey k = KeyOf(layout, key);
            ReferenceCopy(expected.view, x, y, platform::SurfacePixels(source.Get()), r, keyed ? &k : nullptr);
            // The whole surface is compared, so a write outside the target rectangle fails as
            // well.
            ASSERT_EQ(Dump(dest.Get()), Dump(expected.view))
                << "round " << round << " blit " << blit << " rect " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom << " at " << x << "," << y;
        }
    }
}

// Tiles come from a few rectangles again and again, whose runs are kept per rectangle:
// a change of the pixels or of the key must still be seen, runs longer than the 64 pixels
// read at a time must come out whole, and past the most rectangles kept the lists start
// afresh.
TEST_P(RandomBlits, RepeatedRectanglesFollowChanges)
{
    const PixelLayout layout = Layout().layout;
    auto source = MakeSurface(dd.Get(), 300, 6, layout);
    auto dest = MakeSurface(dd.Get(), 300, 6, layout);
    std::uint32_t key = rng() & AllBits(layout);
    FillFewColours(source.Get(), rng, key);
    // This view serves the reference for the whole test; the refill below writes into the same
    // pixels.
    const PixelView pixels = platform::SurfacePixels(source.Get());
    // Flipping the lowest bit gives a colour that differs from the key by as little as possible.
    for (int x = 0; x < 300; ++x) // one row opaque throughout: a run of 300
        platform::WriteRaw(pixels, x, 2, (key ^ 1u) & AllBits(layout));
    platform::SurfaceContentsChanged(source.Get());
    SetKey(source.Get(), key);
    FillRandom(dest.Get(), rng);
    Mirror expected(dest.Get());
    // The full surface, a middle part, a single row of 161 pixels inside the opaque row, and a
    // column one pixel wide.
    const RECT rects[] = {{0, 0, 300, 6}, {10, 1, 200, 4}, {129, 2, 290, 3}, {0, 0, 1, 6}};
    for (int blit = 0; blit < 40; ++blit) {
        // By now each rectangle has been drawn five times, so lists for the old pixels have had
        // time to be kept.
        if (blit == 20)
            FillFewColours(source.Get(), rng, key);
        if (blit == 30) {
            // Taking the new key from the source makes sure that at least one pixel matches it.
            key = Raw(source.Get(), 5, 1);
            SetKey(source.Get(), key);
        }
        RECT r = rects[blit % 4];
        ASSERT_EQ(dest->BltFast(0, 0, source.Get(), &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
        const SourceKey k = KeyOf(layout, key);
        ReferenceCopy(expected.view, 0, 0, pixels, r, &k);
        ASSERT_EQ(Dump(dest.Get()), Dump(expected.view)) << "blit " << blit;
    }
    // More different rectangles than are kept, then the first ones again.
    for (int blit = 0; blit < 4200 + 50; ++blit) {
        const int i = blit % 4200;
        // No two values of i below 4200 give the same rectangle: left and top repeat after 1465
        // steps, but the width has then moved on by 2 modulo 7. For i = 300 it is left 7, top 1,
        // right 14, bottom 6. The right edge never passes 299.
        RECT r{i % 293, i / 293 % 5, i % 293 + 1 + i % 7, 6};
        const int x = blit % 13;
        ASSERT_EQ(dest->BltFast(DWORD(x), 0, source.Get(), &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
        const SourceKey k = KeyOf(layout, key);
        ReferenceCopy(expected.view, x, 0, pixels, r, &k);
        // Comparing after every blit would be slow. The mirror follows each one, so an error still
        // shows at a later check unless it is drawn over. The last 50 blits, which repeat the
        // first rectangles, are all compared.
        if (blit % 97 == 0 || blit >= 4200) {
            ASSERT_EQ(Dump(dest.Get()), Dump(expected.view)) << "rectangle blit " << blit;
        }
    }
}

TEST_P(RandomBlits, KeyChangeIsSeenByLaterBlits)
{
    const PixelLayout layout = Layout().layout;
    auto source = MakeSurface(dd.Get(), 40, 6, layout);
    auto dest = MakeSurface(dd.Get(), 40, 6, layout);
    const std::uint32_t firstKey = rng() & AllBits(layout);
    FillFewColours(source.Get(), rng, firstKey);
    FillRandom(dest.Get(), rng);
    Mirror expected(dest.Get());
    for (int blit = 0; blit < 6; ++blit) {
        // Three blits under one key come first, then three under the colour of a pixel in the
        // source. The pixels never change, so only the key can tell the blitter that its runs are
        // out of date.
        const std::uint32_t key = blit < 3 ? firstKey : Raw(source.Get(), 3, 2);
        SetKey(source.Get(), key);
        // A null source rectangle means the whole surface, which the reference is given as {0, 0,
        // 40, 6}.
        ASSERT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
        const SourceKey k = KeyOf(layout, key);
        ReferenceCopy(expected.view, 0, 0, platform::SurfacePixels(source.Get()), {0, 0, 40, 6}, &k);
        ASSERT_EQ(Dump(dest.Get()), Dump(expected.view)) << "blit " << blit;
    }
}

TEST_P(RandomBlits, StretchMatchesReference)
{
    const PixelLayout layout = Layout().layout;
    for (int round = 0; round < 40; ++round) {
        const int sw = 1 + int(rng() % 70), sh = 1 + int(rng() % 40);
        const int dw = 1 + int(rng() % 90), dh = 1 + int(rng() % 50);
        auto source = MakeSurface(dd.Get(), sw, sh, layout);
        auto dest = MakeSurface(dd.Get(), dw, dh, layout);
        const std::uint32_t key = rng() & AllBits(layout);
        FillFewColours(source.Get(), rng, key);
        FillRandom(dest.Get(), rng);
        SetKey(source.Get(), key);
        Mirror expected(dest.Get());
        // The two rectangles are drawn independently, so either axis may grow, shrink or keep its
        // size.
        RECT from = RandomRect(rng, sw, sh);
        RECT to = RandomRect(rng, dw, dh);
        const bool keyed = rng() % 2 == 0;
        ASSERT_EQ(dest->Blt(&to, source.Get(), &from, DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0u), nullptr), DD_OK);
        const SourceKey k = KeyOf(layout, key);
        ReferenceStretch(expected.view, to, to, platform::SurfacePixels(source.Get()), from, keyed ? &k : nullptr);
        ASSERT_EQ(Dump(dest.Get()), Dump(expected.view)) << "round " << round;
    }
}

// Copies between layouts take conversion tables where they are exact; the reference decides.
TEST_P(RandomBlits, ConvertingCopyMatchesReference)
{
    const PixelLayout from = Layout().layout;
    std::vector<std::uint32_t> palette(256);
    for (auto& entry : palette)
        entry = rng() & 0xFFFFFF;
    for (const NamedLayout& to : AllLayouts()) {
        // Copies within one layout are covered by the tests above, and palettised destinations are
        // left out here.
        if (to.layout == from || to.layout.IsPalettised())
            continue;
        auto source = MakeSurface(dd.Get(), 37, 5, from);
        auto dest = MakeSurface(dd.Get(), 40, 7, to.layout);
        const std::uint32_t key = rng() & AllBits(from);
        FillFewColours(source.Get(), rng, key);
        FillRandom(dest.Get(), rng);
        SetKey(source.Get(), key);
        ComPtr<IDirectDrawPalette> pal;
        if (from.IsPalettised()) {
            std::vector<PALETTEENTRY> entries(256);
            // Each palette value is split into bytes from the top: 0x123456 gives red 0x12, green
            // 0x34 and blue 0x56.
            for (int i = 0; i < 256; ++i)
                entries[std::size_t(i)] = {BYTE(palette[std::size_t(i)] >> 16), BYTE(palette[std::size_t(i)] >> 8),
                                           BYTE(palette[std::size_t(i)]), 0};
            ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries.data(), pal.ReleaseAndGetAddressOf(), nullptr), DD_OK);
            ASSERT_EQ(source->SetPalette(pal.Get()), DD_OK);
        }
        Mirror expected(dest.Get());
        for (const bool keyed : {false, true}) {
            // This is 33 by 4 pixels, so placed at (3, 2) it ends at (36, 6), inside the 40 by 7
            // destination with a border left to reveal stray writes.
            RECT r{2, 1, 35, 5};
            ASSERT_EQ(dest->BltFast(3, 2, source.Get(), &r, keyed ? DDBLTFAST_SRCCOLORKEY : 0u), DD_OK);
            const SourceKey k = KeyOf(from, key);
            ReferenceCopy(expected.view, 3, 2, platform::SurfacePixels(source.Get()), r, keyed ? &k : nullptr);
            ASSERT_EQ(Dump(dest.Get()), Dump(expected.view)) << "to " << to.name << (keyed ? " keyed" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, RandomBlits,
                         ::testing::Combine(::testing::ValuesIn(AllLayouts()),
                                            ::testing::ValuesIn(test_support::kInstructionSets)),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, hence the underscore as the joint.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    platform::NameOf(std::get<1>(info.param));
                         });

} // namespace
} // namespace ddraw_test
