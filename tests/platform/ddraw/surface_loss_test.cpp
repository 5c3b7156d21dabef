// Surface loss in exclusive full screen: lost results, blocked and successful restores.
#include "ddraw_test_support.h"

#include <algorithm>

namespace ddraw_test {
namespace {

namespace hooks = platform::ddraw_testing;

// Compares only the bytes that hold pixels in each row, 128 for 64 pixels of 16 bits, and leaves
// out any padding up to the pitch.
bool HoldsOnlyRestoredFill(IDirectDrawSurface7* s)
{
    const PixelView v = platform::SurfacePixels(s);
    for (int y = 0; y < v.height; ++y) {
        const std::uint8_t* row = v.Row(y);
        const std::size_t bytes = std::size_t(v.width) * std::size_t(v.layout.BytesPerPixel());
        if (!std::all_of(row, row + bytes, [](std::uint8_t b) { return b == hooks::kRestoredFill; }))
            return false;
    }
    return true;
}

// Sets up the kinds of surface that behave differently on loss: a flip chain, an off-screen
// surface that can be lost, and a system-memory one that cannot. The tests then cause a loss
// through the hook, by deactivating the window or by leaving full screen.
class SurfaceLoss : public DirectDrawTest {
  protected:
    TestWindow window{0, 0, 640, 480};
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    ComPtr<IDirectDrawSurface7> primary;
    ComPtr<IDirectDrawSurface7> back; // declared after the primary, released before it
    ComPtr<IDirectDrawSurface7> video;
    ComPtr<IDirectDrawSurface7> system;

    void SetUp() override
    {
        DirectDrawTest::SetUp();
        ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DD_OK);
        video = MakeSurface(dd.Get(), 64, 32, PixelLayout::Rgb565(), DDSCAPS_OFFSCREENPLAIN);
        system = MakeSurface(dd.Get(), 64, 32, PixelLayout::Rgb565());
        // Both sources get a colour key here, since the tests use them in blits with
        // DDBLTFAST_SRCCOLORKEY.
        SetKey(video.Get(), 0);
        SetKey(system.Get(), 0);
        // The two bytes of 0x1234 differ, so the surface cannot pass HoldsOnlyRestoredFill until a
        // restore has overwritten this pixel.
        Put(video.Get(), 0, 0, 0x1234);
    }
};

// One lost surface at either end is enough to refuse a blit: the cases have both ends lost, only
// the destination lost, and only the source lost. Flip, Lock and GetDC give the same result, and a
// failed GetDC leaves the handle null.
TEST_F(SurfaceLoss, LostSurfacesRefuseEveryUse)
{
    hooks::LoseSurfaces(dd.Get());
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(back->BltFast(0, 0, video.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
    EXPECT_EQ(back->BltFast(0, 0, system.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
    EXPECT_EQ(system->BltFast(0, 0, video.Get(), nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(back->Blt(nullptr, system.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc;
    EXPECT_EQ(video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    HDC dc = nullptr;
    EXPECT_EQ(back->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(dc, nullptr);
}

// Applies both causes of loss at once, the hook and an inactive window. The system surface must
// still work as a blit source and allow locking, and a surface created while the window is
// inactive must be usable as well.
TEST_F(SurfaceLoss, SystemMemorySurfacesAreNeverLost)
{
    hooks::LoseSurfaces(dd.Get());
    window.SetActive(false);
    EXPECT_EQ(system->IsLost(), DD_OK);
    auto other = MakeSurface(dd.Get(), 8, 8, PixelLayout::Rgb565());
    RECT corner{0, 0, 8, 8};
    EXPECT_EQ(other->BltFast(0, 0, system.Get(), &corner, DDBLTFAST_SRCCOLORKEY), DD_OK);
    DDSURFACEDESC2 desc;
    EXPECT_EQ(system->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(system->Unlock(nullptr), DD_OK);
}

// While restoring is blocked, Restore reports DDERR_WRONGMODE and the surface stays lost, so a
// caller can simply try again later. Success brings back the memory but not the picture: the pixel
// drawn in SetUp is gone and the contents must be drawn again.
TEST_F(SurfaceLoss, RestoreFailsWhileBlockedAndLeavesJunkAfterwards)
{
    hooks::LoseSurfaces(dd.Get());
    hooks::SetRestoreBlocked(dd.Get(), true);
    EXPECT_EQ(video->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(dd->RestoreAllSurfaces(), DDERR_WRONGMODE);
    hooks::SetRestoreBlocked(dd.Get(), false);
    EXPECT_EQ(video->Restore(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    EXPECT_TRUE(HoldsOnlyRestoredFill(video.Get()));
    // Restoring the front restores its whole chain.
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
    EXPECT_TRUE(HoldsOnlyRestoredFill(back.Get()));
    // No key is set after the restore, so this keyed blit relies on the one from SetUp.
    EXPECT_EQ(back->BltFast(0, 0, video.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
}

// An inactive window has the same effect as the two hooks together: surfaces are lost and Restore
// is refused. Once it is active again, a single RestoreAllSurfaces also covers the flip chain, as
// the successful Flip shows.
TEST_F(SurfaceLoss, LosingTheWindowLosesTheSurfacesUntilItComesBack)
{
    window.SetActive(false);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(video->Restore(), DDERR_WRONGMODE);
    window.SetActive(true);
    EXPECT_EQ(dd->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

TEST_F(SurfaceLoss, WindowModeIgnoresActivity)
{
    ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_NORMAL), DD_OK);
    // Created after the switch to DDSCL_NORMAL, with the same capability that makes a surface
    // losable in full screen. Here deactivating the window must leave it intact.
    auto windowed = MakeSurface(dd.Get(), 8, 8, PixelLayout::Xrgb8888(), DDSCAPS_OFFSCREENPLAIN);
    window.SetActive(false);
    EXPECT_EQ(windowed->IsLost(), DD_OK);
}

// The chain belongs to the exclusive mode that has ended, so its Restore keeps failing and a new
// primary is needed. The plain off-screen surface does not depend on that mode and can be restored
// under DDSCL_NORMAL.
TEST_F(SurfaceLoss, LeavingFullScreenLosesTheChainForGood)
{
    ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(video->Restore(), DD_OK);
}

} // namespace
} // namespace ddraw_test
