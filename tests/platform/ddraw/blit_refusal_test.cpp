// Blits that DirectDraw refuses leave the destination untouched.
#include "ddraw_test_support.h"

#include <optional>

namespace ddraw_test {
namespace {

// The bad rectangles in the tests are measured against these sizes: 16 by 8 for the source and 20
// by 10 for the destination. Changing either size can turn a refused case into a valid one.
class RefusedBlits : public DirectDrawTest {
  protected:
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    ComPtr<IDirectDrawSurface7> source = MakeSurface(dd.Get(), 16, 8, PixelLayout::Rgb565());
    ComPtr<IDirectDrawSurface7> dest = MakeSurface(dd.Get(), 20, 10, PixelLayout::Rgb565());
    std::mt19937 rng{7};

    void SetUp() override
    {
        // This override replaces the base version, so it has to be called by hand for the test
        // hooks to be cleared.
        DirectDrawTest::SetUp();
        FillRandom(source.Get(), rng);
        FillRandom(dest.Get(), rng);
        // With a key set, the keyed calls below can fail only for their rectangles and not with
        // DDERR_NOCOLORKEY.
        SetKey(source.Get(), 0);
    }
};

TEST_F(RefusedBlits, BltFastRefusesBadRectangles)
{
    struct Case {
        const char* what;
        // Nothing here means a null pointer is passed, which asks for the whole source; that is
        // not the same as an empty rectangle.
        std::optional<RECT> from;
        LONG x, y;
    };
    // The edge cases miss by a single pixel: 13 + 8 is 21 in a width of 20, 7 + 4 is 11 in a
    // height of 10, and the whole source at 5 also ends at 21.
    const Case cases[] = {
        {"empty", RECT{3, 2, 3, 6}, 0, 0},
        {"inverted", RECT{8, 2, 4, 6}, 0, 0},
        {"upside down", RECT{0, 6, 4, 2}, 0, 0},
        {"left of the source", RECT{-1, 0, 4, 4}, 0, 0},
        {"below the source", RECT{0, 4, 4, 9}, 0, 0},
        {"right of the source", RECT{10, 0, 17, 4}, 0, 0},
        {"crosses the right edge", RECT{0, 0, 8, 4}, 13, 0},
        {"crosses the bottom edge", RECT{0, 0, 8, 4}, 0, 7},
        {"whole source too far right", std::nullopt, 5, 0},
        {"negative position", RECT{0, 0, 4, 4}, -1, 0},
        {"negative row", RECT{0, 0, 4, 4}, 0, -2},
    };
    for (const Case& c : cases) {
        // Taken again for each case, so one wrong write is not blamed on the cases after it.
        const auto before = Dump(dest.Get());
        RECT r = c.from.value_or(RECT{});
        // A position of -1 arrives as 0xFFFFFFFF. Adding a width of 4 in 32 bits would wrap round
        // to 3 and look valid, so the refusal must not rest on such a sum.
        EXPECT_EQ(dest->BltFast(DWORD(c.x), DWORD(c.y), source.Get(), c.from ? &r : nullptr, DDBLTFAST_SRCCOLORKEY),
                  DDERR_INVALIDRECT)
            << c.what;
        EXPECT_EQ(Dump(dest.Get()), before) << c.what;
    }
}

TEST_F(RefusedBlits, BltRefusesBadRectangles)
{
    struct Case {
        const char* what;
        std::optional<RECT> to, from;
    };
    // Blt stretches, so differing sizes are no ground for refusal; each case has one bad rectangle
    // and leaves the other null.
    const Case cases[] = {
        {"empty destination", RECT{2, 2, 2, 5}, std::nullopt},
        {"inverted destination", RECT{5, 2, 1, 5}, std::nullopt},
        {"destination past the edge", RECT{10, 0, 21, 5}, std::nullopt},
        {"destination above the top", RECT{0, -1, 5, 5}, std::nullopt},
        {"empty source", std::nullopt, RECT{1, 1, 1, 1}},
        {"source past the edge", std::nullopt, RECT{0, 0, 16, 9}},
    };
    for (const Case& c : cases) {
        const auto before = Dump(dest.Get());
        RECT to = c.to.value_or(RECT{}), from = c.from.value_or(RECT{});
        EXPECT_EQ(dest->Blt(c.to ? &to : nullptr, source.Get(), c.from ? &from : nullptr, DDBLT_WAIT, nullptr),
                  DDERR_INVALIDRECT)
            << c.what;
        EXPECT_EQ(Dump(dest.Get()), before) << c.what;
    }
}

TEST_F(RefusedBlits, BusySurfacesRefuseBlitsEitherWay)
{
    const auto before = Dump(dest.Get());
    DDSURFACEDESC2 desc;
    ASSERT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, 0), DDERR_SURFACEBUSY);
    EXPECT_EQ(source->BltFast(0, 0, dest.Get(), nullptr, 0), DDERR_SURFACEBUSY);
    // Unlocked before the next step, so the refusal that follows comes from the destination's
    // device context alone.
    ASSERT_EQ(source->Unlock(nullptr), DD_OK);
    HDC dc = nullptr;
    ASSERT_EQ(dest->GetDC(&dc), DD_OK);
    // DDBLT_WAIT must not wait here: the context is released by this same thread, further down.
    EXPECT_EQ(dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(dest->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), before);
}

TEST_F(RefusedBlits, KeyedBlitNeedsAKey)
{
    // No key is ever set on this surface, and at 4 by 4 it fits the destination, so the missing
    // key is the only reason for refusal.
    auto unkeyed = MakeSurface(dd.Get(), 4, 4, PixelLayout::Rgb565());
    const auto before = Dump(dest.Get());
    EXPECT_EQ(dest->BltFast(0, 0, unkeyed.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
    EXPECT_EQ(dest->Blt(nullptr, unkeyed.Get(), nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
    EXPECT_EQ(dest->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Dump(dest.Get()), before);
}

} // namespace
} // namespace ddraw_test
