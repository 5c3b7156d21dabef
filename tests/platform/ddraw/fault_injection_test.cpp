// Injected failures: the n-th call of an operation answers the armed result, once or more.
#include "ddraw_test_support.h"

#include <functional>

namespace ddraw_test {
namespace {

namespace hooks = platform::ddraw_testing;

// The surfaces share size and layout, so a plain copy between them needs no rectangle and must
// leave them equal.
class InjectedFailures : public DirectDrawTest {
  protected:
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    ComPtr<IDirectDrawSurface7> source = MakeSurface(dd.Get(), 8, 8, PixelLayout::Rgb565());
    ComPtr<IDirectDrawSurface7> dest = MakeSurface(dd.Get(), 8, 8, PixelLayout::Rgb565());
};

TEST_F(InjectedFailures, NthCallOfEachOperationFails)
{
    struct Case {
        // The name under which the failure is armed, so it has to belong to the operation that
        // call performs.
        const char* operation;
        // Runs three times per case, so it has to clean up after itself and return the result of
        // the tested operation, not of the cleanup.
        std::function<HRESULT()> call;
    };
    const Case cases[] = {
        {"SetCooperativeLevel", [&] { return dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL); }},
        {"CreateSurface",
         [&] {
             DDSURFACEDESC2 d;
             d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
             d.dwWidth = d.dwHeight = 2;
             // Starts out null, so there is nothing to release when the injected failure returns
             // no surface.
             IDirectDrawSurface7* s = nullptr;
             HRESULT hr = dd->CreateSurface(&d, &s, nullptr);
             // The temporary takes the new reference and drops it at the end of the statement, so
             // repeated calls leave no surfaces behind.
             ComPtr<IDirectDrawSurface7>::Adopt(s);
             return hr;
         }},
        {"CreateClipper",
         [&] {
             IDirectDrawClipper* c = nullptr;
             HRESULT hr = dd->CreateClipper(0, &c, nullptr);
             ComPtr<IDirectDrawClipper>::Adopt(c);
             return hr;
         }},
        {"SetColorKey",
         [&] {
             DDCOLORKEY k{};
             return source->SetColorKey(DDCKEY_SRCBLT, &k);
         }},
        {"GetPixelFormat",
         [&] {
             DDPIXELFORMAT f;
             return source->GetPixelFormat(&f);
         }},
        {"Lock",
         [&] {
             DDSURFACEDESC2 d;
             HRESULT hr = source->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
             // Unlocked only after a successful lock. A surface left locked would make the later
             // blit cases answer DDERR_SURFACEBUSY.
             if (hr == DD_OK)
                 source->Unlock(nullptr);
             return hr;
         }},
        {"GetDC",
         [&] {
             HDC dc = nullptr;
             HRESULT hr = source->GetDC(&dc);
             // As with Lock, a context still held would keep the surface busy for the cases that
             // follow.
             if (hr == DD_OK)
                 source->ReleaseDC(dc);
             return hr;
         }},
        {"Blt", [&] { return dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr); }},
        {"BltFast", [&] { return dest->BltFast(0, 0, source.Get(), nullptr, 0); }},
        {"SetClipper", [&] { return source->SetClipper(nullptr); }},
    };
    for (const Case& c : cases) {
        // Counting starts when the failure is armed: the fixture has already created two surfaces,
        // yet the first CreateSurface after this passes. With 2 armed, the three calls give DD_OK,
        // DDERR_GENERIC and DD_OK, so the failure is also used up after one hit.
        hooks::FailCall(c.operation, 2, DDERR_GENERIC);
        EXPECT_EQ(c.call(), DD_OK) << c.operation;
        EXPECT_EQ(c.call(), DDERR_GENERIC) << c.operation;
        EXPECT_EQ(c.call(), DD_OK) << c.operation;
    }
}

TEST_F(InjectedFailures, StillDrawingOnceThenDone)
{
    std::mt19937 rng(9);
    // The noise makes the source differ from the untouched destination, so the comparisons below
    // can tell a copy from no copy.
    FillRandom(source.Get(), rng);
    const auto before = Dump(dest.Get());
    hooks::FailCall("BltFast", 1, DDERR_WASSTILLDRAWING);
    EXPECT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, 0), DDERR_WASSTILLDRAWING);
    // An injected failure has to stop the blit before it draws, not merely change its result.
    EXPECT_EQ(Dump(dest.Get()), before);
    EXPECT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, 0), DD_OK);
    EXPECT_EQ(Dump(dest.Get()), Dump(source.Get()));
}

TEST_F(InjectedFailures, RepeatedFailuresAndFullScreenSetup)
{
    // The last argument asks for two failures in a row, beginning with the first call, so the
    // third attempt is the one that passes.
    hooks::FailCall("SetDisplayMode", 1, DDERR_INVALIDMODE, 2);
    // Exclusive mode is taken first because the flipping primary surface created further down
    // depends on it.
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // One back buffer makes the shortest chain that can flip, and gives GetAttachedSurface
    // something to look for.
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ComPtr<IDirectDrawSurface7> primary;
    ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    hooks::FailCall("GetAttachedSurface", 1, DDERR_NOTFOUND);
    EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DDERR_NOTFOUND);
    // The failed call must leave the pointer alone, so a caller has no reference to release.
    EXPECT_EQ(back, nullptr);
    hooks::FailCall("Flip", 1, DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // The same call passes at once with no Restore in between, since only the result was injected
    // and the surface was never really lost.
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    IDirectDrawClipper* raw = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &raw, nullptr), DD_OK);
    auto clipper = ComPtr<IDirectDrawClipper>::Adopt(raw);
    hooks::FailCall("SetHWnd", 1, DDERR_INVALIDPARAMS);
    EXPECT_EQ(clipper->SetHWnd(0, nullptr), DDERR_INVALIDPARAMS);
}

} // namespace
} // namespace ddraw_test
