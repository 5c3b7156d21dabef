// Primary surfaces: the full-screen flip chain, the window-mode primary with its clipper.
#include "ddraw_test_support.h"

#include "platform/win/native_window.h"

namespace ddraw_test {
namespace {

namespace hooks = platform::ddraw_testing;

// With a result pointer the caller judges the HRESULT itself, which is how the refusal tests use
// it. Without one, anything but DD_OK fails the test. Adopt takes over the reference CreateSurface
// handed out and adds none, so the surface counts in these tests stay exact.
ComPtr<IDirectDrawSurface7> CreateFlipChain(IDirectDraw7* dd, HRESULT* result = nullptr)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    IDirectDrawSurface7* raw = nullptr;
    HRESULT hr = dd->CreateSurface(&desc, &raw, nullptr);
    if (result)
        *result = hr;
    else
        EXPECT_EQ(hr, DD_OK);
    return ComPtr<IDirectDrawSurface7>::Adopt(raw);
}

// Asks for a primary with neither flip capabilities nor a back buffer count, the form used under
// DDSCL_NORMAL. Its Flip is therefore expected to be refused.
ComPtr<IDirectDrawSurface7> CreateWindowPrimary(IDirectDraw7* dd)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* raw = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &raw, nullptr), DD_OK);
    return ComPtr<IDirectDrawSurface7>::Adopt(raw);
}

// GetAttachedSurface adds a reference, and the raw pointer returned here carries it. The caller
// must adopt or release it, or the back buffer outlives its chain and the live counts go wrong.
IDirectDrawSurface7* BackBufferOf(IDirectDrawSurface7* primary)
{
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    return back;
}

// Puts an 800 by 600 window into a 16-bit exclusive mode for each test. Members are destroyed in
// reverse order, so the DirectDraw reference is dropped before the window it was bound to.
class FullScreen : public DirectDrawTest {
  protected:
    TestWindow window{0, 0, 800, 600};
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();

    void SetUp() override
    {
        DirectDrawTest::SetUp();
        // The exclusive level must be set before the mode: without it SetDisplayMode answers
        // DDERR_NOEXCLUSIVEMODE, as the ExclusiveMode test checks.
        ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT),
                  DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    }
};

// A red mask of 0xF800 is the top five bits of a 16-bit pixel, which tells 565 from 555. Going
// back to DDSCL_NORMAL must by itself take the window out of the exclusive screen.
TEST_F(FullScreen, ModeTakesTheWindowToExclusiveScreenAndBack)
{
    EXPECT_TRUE(platform::IsExclusiveScreen(window.Handle()));
    EXPECT_EQ(platform::ExclusiveScreenSize(window.Handle()).cx, 800);
    EXPECT_EQ(platform::ExclusiveScreenSize(window.Handle()).cy, 600);
    DDSURFACEDESC2 mode;
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0xF800u);
    ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_NORMAL), DD_OK);
    EXPECT_FALSE(platform::IsExclusiveScreen(window.Handle()));
}

TEST_F(FullScreen, DisplayModesAndTheirFormats)
{
    struct Case {
        DWORD bits;
        PixelLayout layout;
    };
    const Case cases[] = {{8, PixelLayout::Indexed8()},
                          {16, PixelLayout::Rgb565()},
                          {24, PixelLayout::Rgb888()},
                          {32, PixelLayout::Xrgb8888()}};
    for (const Case& c : cases) {
        ASSERT_EQ(dd->SetDisplayMode(640, 480, c.bits, 0, 0), DD_OK);
        // The chain is released at the end of each pass. Were it kept, the next pass would be
        // refused with DDERR_PRIMARYSURFACEALREADYEXISTS.
        auto primary = CreateFlipChain(dd.Get());
        EXPECT_EQ(platform::SurfacePixels(primary.Get()).layout, c.layout) << c.bits;
        EXPECT_EQ(platform::SurfacePixels(primary.Get()).width, 640) << c.bits;
    }
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 12, 0, 0), DDERR_INVALIDMODE);
    // From here a 16-bit mode means 555. The mode is set again afterwards and a new chain made, so
    // the primary is created under the new layout. Its red mask is then bits 10 to 14, or 0x7C00.
    hooks::SetModeLayout(16, PixelLayout::Rgb555());
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    auto primary = CreateFlipChain(dd.Get());
    DDPIXELFORMAT format;
    ASSERT_EQ(primary->GetPixelFormat(&format), DD_OK);
    EXPECT_EQ(format.dwRBitMask, 0x7C00u);
}

// Flip exchanges the pixels behind the two surfaces while the interface pointers keep their roles.
// The 0x1111 drawn through the back pointer is then read through the primary, and 0x2222 moves to
// the back. Callers can thus go on drawing through the same back pointer after each flip.
TEST_F(FullScreen, FlipSwapsTheBuffersAndShowsTheNewFront)
{
    auto primary = CreateFlipChain(dd.Get());
    auto backBuffer = ComPtr<IDirectDrawSurface7>::Adopt(BackBufferOf(primary.Get()));
    IDirectDrawSurface7* back = backBuffer.Get();
    DDSURFACEDESC2 desc;
    ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwBackBufferCount, 1u);
    EXPECT_EQ(desc.dwWidth, 800u);
    Put(back, 5, 5, 0x1111);
    Put(primary.Get(), 5, 5, 0x2222);
    // Counts are compared with a value taken just before the call, so presents made during set-up
    // do not matter.
    const int before = hooks::PresentCount(dd.Get());
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Raw(primary.Get(), 5, 5), 0x1111u);
    EXPECT_EQ(Raw(back, 5, 5), 0x2222u);
    EXPECT_EQ(hooks::PresentCount(dd.Get()), before + 1);
    hooks::Picture shown = hooks::ShownPicture(dd.Get());
    EXPECT_EQ(platform::ReadRaw(shown.View(), 5, 5), 0x1111u);
    // Only the front of a chain can be flipped; the back buffer refuses, even though it belongs to
    // the same chain.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
}

TEST_F(FullScreen, OnlyOnePrimaryAtATime)
{
    auto primary = CreateFlipChain(dd.Get());
    HRESULT second = DD_OK;
    // The returned pointer is dropped at once, since only the result matters. The first primary is
    // still held, and that is the reason for the refusal.
    CreateFlipChain(dd.Get(), &second);
    EXPECT_EQ(second, DDERR_PRIMARYSURFACEALREADYEXISTS);
}

// Two live surfaces are the front and its back buffer. Dropping the test's own back reference
// changes nothing, as the chain has one of its own; releasing the primary then takes the count
// from 2 to 0.
TEST_F(FullScreen, ReleasingThePrimaryFreesTheChain)
{
    auto primary = CreateFlipChain(dd.Get());
    auto back = ComPtr<IDirectDrawSurface7>::Adopt(BackBufferOf(primary.Get()));
    EXPECT_EQ(hooks::LiveSurfaceCount(dd.Get()), 2);
    back.Reset();
    EXPECT_EQ(hooks::LiveSurfaceCount(dd.Get()), 2) << "the chain still holds its back buffer";
    primary.Reset();
    EXPECT_EQ(hooks::LiveSurfaceCount(dd.Get()), 0);
}

TEST_F(FullScreen, BackBufferHeldElsewhereOutlivesThePrimaryAsLost)
{
    auto primary = CreateFlipChain(dd.Get());
    auto back = ComPtr<IDirectDrawSurface7>::Adopt(BackBufferOf(primary.Get()));
    // This constructor adds a reference, unlike Adopt, so the surface stays alive after both back
    // and primary are reset. What remains is a lost surface that cannot be restored, because its
    // chain is gone, and it still counts as one live surface until the last reference goes.
    ComPtr<IDirectDrawSurface7> renderTarget(back.Get()); // as a 3D device holds it
    back.Reset();
    primary.Reset();
    EXPECT_EQ(renderTarget->IsLost(), DDERR_SURFACELOST);
    EXPECT_NE(renderTarget->Restore(), DD_OK);
    EXPECT_EQ(hooks::LiveSurfaceCount(dd.Get()), 1);
    renderTarget.Reset();
    EXPECT_EQ(hooks::LiveSurfaceCount(dd.Get()), 0);
}

// Drawing on the front needs no Flip to become visible: one BltFast makes exactly one present, and
// the shown picture already has the pixel.
TEST_F(FullScreen, BlitOntoTheFrontShowsAtOnce)
{
    auto primary = CreateFlipChain(dd.Get());
    auto tile = MakeSurface(dd.Get(), 4, 4, PixelLayout::Rgb565());
    Put(tile.Get(), 0, 0, 0xABCD);
    const int before = hooks::PresentCount(dd.Get());
    ASSERT_EQ(primary->BltFast(10, 20, tile.Get(), nullptr, 0), DD_OK);
    EXPECT_EQ(hooks::PresentCount(dd.Get()), before + 1);
    EXPECT_EQ(platform::ReadRaw(hooks::ShownPicture(dd.Get()).View(), 10, 20), 0xABCDu);
}

// No cooperative level has been set here, so both the mode change and the flip chain are refused.
// Full screen without exclusive, and normal combined with exclusive, are rejected as parameters.
TEST(ExclusiveMode, IsNeededForModesAndFlipChains)
{
    auto dd = MakeDirectDraw();
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    HRESULT hr = DD_OK;
    CreateFlipChain(dd.Get(), &hr);
    EXPECT_EQ(hr, DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
}

// The window stands at (100, 50), away from the desktop's corner, so mixing up screen and client
// coordinates would show. Destruction runs clipper, primary, DirectDraw, window, the reverse of
// the declarations.
class WindowMode : public DirectDrawTest {
  protected:
    TestWindow window{100, 50, 200, 150};
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
    ComPtr<IDirectDrawSurface7> primary;
    ComPtr<IDirectDrawClipper> clipper;

    void SetUp() override
    {
        DirectDrawTest::SetUp();
        ASSERT_EQ(dd->SetCooperativeLevel(window.Handle(), DDSCL_NORMAL), DD_OK);
        primary = CreateWindowPrimary(dd.Get());
        ASSERT_EQ(dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
        ASSERT_EQ(clipper->SetHWnd(0, window.Handle()), DD_OK);
        ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    }
};

// The window-mode primary takes its size from the current display mode and not from the 200 by 150
// window, which is why blits to it use screen coordinates.
TEST_F(WindowMode, PrimaryIsTheDesktop)
{
    DDSURFACEDESC2 desc;
    ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    DDSURFACEDESC2 mode;
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(desc.dwWidth, mode.dwWidth);
    EXPECT_EQ(desc.dwHeight, mode.dwHeight);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
}

// The destination is given in screen coordinates, but the shown picture has client ones, so the
// blit must land at (0, 0). A 20 by 10 source doubled to 40 by 20 puts source pixel (x / 2, y / 2)
// at (x, y).
TEST_F(WindowMode, BlitLandsAtTheClientOriginStretched)
{
    const POINT origin = platform::ClientOrigin(window.Handle());
    auto back = MakeSurface(dd.Get(), 20, 10, PixelLayout::Xrgb8888());
    std::mt19937 rng(3);
    FillRandom(back.Get(), rng);
    RECT screen{origin.x, origin.y, origin.x + 40, origin.y + 20};
    const int before = hooks::PresentCount(dd.Get());
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(hooks::PresentCount(dd.Get()), before + 1);
    hooks::Picture shown = hooks::ShownPicture(dd.Get());
    ASSERT_EQ(shown.width, 200);
    ASSERT_EQ(shown.height, 150);
    const PixelView view = shown.View();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(platform::ReadRaw(view, x, y) & 0xFFFFFF, Raw(back.Get(), x / 2, y / 2) & 0xFFFFFF)
                << x << "," << y;
    // The first column right of the blit and the first row below it must still be zero, so the
    // stretch did not run over.
    EXPECT_EQ(platform::ReadRaw(view, 40, 0), 0u);
    EXPECT_EQ(platform::ReadRaw(view, 0, 20), 0u);
}

TEST_F(WindowMode, BlitIsClippedToTheClientArea)
{
    const POINT origin = platform::ClientOrigin(window.Handle());
    auto back = MakeSurface(dd.Get(), 20, 20, PixelLayout::Xrgb8888());
    std::mt19937 rng(4);
    FillRandom(back.Get(), rng);
    // Half the picture hangs off the left and top of the client area.
    RECT screen{origin.x - 10, origin.y - 10, origin.x + 10, origin.y + 10};
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    hooks::Picture shown = hooks::ShownPicture(dd.Get());
    const PixelView view = shown.View();
    // Clipping has to move the source start too. With 10 pixels cut off at the left and top,
    // client (0, 0) shows source (10, 10) and client (9, 9) shows the last pixel, (19, 19).
    EXPECT_EQ(platform::ReadRaw(view, 0, 0) & 0xFFFFFF, Raw(back.Get(), 10, 10) & 0xFFFFFF);
    EXPECT_EQ(platform::ReadRaw(view, 9, 9) & 0xFFFFFF, Raw(back.Get(), 19, 19) & 0xFFFFFF);
    EXPECT_EQ(platform::ReadRaw(view, 10, 0), 0u);
    // This rectangle starts 500 pixels right of the origin, beyond the 200-pixel window. Being
    // clipped away entirely still counts as success, whereas a rectangle whose right is less than
    // its left is an error.
    RECT away{origin.x + 500, origin.y, origin.x + 520, origin.y + 20};
    EXPECT_EQ(primary->Blt(&away, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    RECT inverted{origin.x + 20, origin.y, origin.x, origin.y + 20};
    EXPECT_EQ(primary->Blt(&inverted, back.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // BltFast does not clip, so it is refused on a surface with a clipper attached.
    EXPECT_EQ(primary->BltFast(0, 0, back.Get(), nullptr, 0), DDERR_UNSUPPORTED);
}

TEST_F(WindowMode, ClipperKeepsItsWindow)
{
    HWND bound = nullptr;
    ASSERT_EQ(clipper->GetHWnd(&bound), DD_OK);
    EXPECT_EQ(bound, window.Handle());
    IDirectDrawClipper* attached = nullptr;
    ASSERT_EQ(primary->GetClipper(&attached), DD_OK);
    EXPECT_EQ(attached, clipper.Get());
    // GetClipper added a reference to the same clipper object, so it is given back by hand.
    attached->Release();
}

} // namespace
} // namespace ddraw_test
