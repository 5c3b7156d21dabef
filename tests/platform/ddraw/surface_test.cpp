// Surface creation, descriptions, locks, colour keys, device contexts and palettes.
#include "ddraw_test_support.h"
#include "platform/surface_limits.h"

#include "platform/gdi/gdi.h"

namespace ddraw_test {
namespace {

// Exercises DirectDraw surfaces made by one IDirectDraw7 object per test, from creation to palette
// use. A surface comes either from MakeSurface or from CreateSurface with a description filled in
// by hand, whose raw pointer then goes to ComPtr's Adopt. What a call did is checked through the
// interface itself or by reading pixels and layout behind it with Raw and platform::SurfacePixels.
// Locks and device contexts exclude each other, so each test must end one before it starts the
// next or reads the result.
class Surfaces : public DirectDrawTest {
  protected:
    ComPtr<IDirectDraw7> dd = MakeDirectDraw();
};

TEST_F(Surfaces, LockAnswersThePixelsAndPitch)
{
    auto s = MakeSurface(dd.Get(), 13, 5, PixelLayout::Rgb565());
    DDSURFACEDESC2 desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 13u);
    EXPECT_EQ(desc.dwHeight, 5u);
    // 13 pixels of 2 bytes need 26 bytes. A row may be padded beyond that, so this is only a lower
    // bound and the offsets below go through lPitch.
    EXPECT_GE(desc.lPitch, 26);
    EXPECT_TRUE(desc.dwFlags & DDSD_LPSURFACE);
    EXPECT_TRUE(desc.dwFlags & DDSD_PIXELFORMAT);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    auto* bytes = static_cast<std::uint8_t*>(desc.lpSurface);
    // Pixel (2, 3) written through the lock is pixel (2, 3) of the surface.
    bytes[3 * desc.lPitch + 4] = 0x34;
    // The pixel starts 2 x 2 = 4 bytes into its row and is little-endian: 0x34 at byte 4 and 0x12
    // at byte 5 read back as 0x1234.
    bytes[3 * desc.lPitch + 5] = 0x12;
    // Even the same caller can't lock twice. The refused call gets the same desc, and the
    // rectangle check below still needs the first lock's lPitch from it.
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(Raw(s.Get(), 2, 3), 0x1234u);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

    RECT r{4, 1, 6, 3};
    DDSURFACEDESC2 part;
    ASSERT_EQ(s->Lock(&r, &part, DDLOCK_WAIT, nullptr), DD_OK);
    // The pointer leads to the rectangle's top left pixel: one row down, then 4 pixels x 2 bytes =
    // 8. Comparing with bytes from the earlier lock also requires that the memory stayed in place
    // between locks.
    EXPECT_EQ(static_cast<std::uint8_t*>(part.lpSurface), bytes + desc.lPitch + 8);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    // The right edge, 14, is one past the width of 13. Such a rectangle is refused, not clipped.
    RECT outside{10, 0, 14, 2};
    EXPECT_EQ(s->Lock(&outside, &part, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(Surfaces, DescriptionAndPixelFormatOfEveryLayout)
{
    for (const NamedLayout& l : AllLayouts()) {
        auto s = MakeSurface(dd.Get(), 7, 3, l.layout);
        DDSURFACEDESC2 desc;
        ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, 7u) << l.name;
        EXPECT_EQ(desc.dwHeight, 3u) << l.name;
        EXPECT_GE(desc.lPitch, 7 * l.layout.BytesPerPixel()) << l.name;
        EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) << l.name;
        DDPIXELFORMAT format;
        ASSERT_EQ(s->GetPixelFormat(&format), DD_OK);
        EXPECT_EQ(format.dwRGBBitCount, DWORD(l.layout.bitsPerPixel)) << l.name;
        EXPECT_EQ(format.dwRBitMask, l.layout.redMask) << l.name;
        EXPECT_EQ(format.dwGBitMask, l.layout.greenMask) << l.name;
        EXPECT_EQ(format.dwBBitMask, l.layout.blueMask) << l.name;
        EXPECT_EQ(format.dwRGBAlphaBitMask, l.layout.alphaMask) << l.name;
        // The flag test yields the flag's own bit, not 1, so both sides are reduced to bool before
        // they are compared.
        EXPECT_EQ(bool(format.dwFlags & DDPF_PALETTEINDEXED8), l.layout.IsPalettised()) << l.name;
        EXPECT_EQ(bool(format.dwFlags & DDPF_ALPHAPIXELS), l.layout.alphaMask != 0) << l.name;
        EXPECT_EQ(platform::SurfacePixels(s.Get()).layout, l.layout) << l.name;
    }
}

TEST_F(Surfaces, WithoutAPixelFormatASurfaceTakesTheDisplays)
{
    platform::ddraw_testing::SetDesktopLayout(PixelLayout::Rgb555());
    DDSURFACEDESC2 desc;
    // DDSD_PIXELFORMAT is left out, which is what makes CreateSurface fall back to the display's
    // layout.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* raw = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &raw, nullptr), DD_OK);
    auto windowed = ComPtr<IDirectDrawSurface7>::Adopt(raw);
    EXPECT_EQ(platform::SurfacePixels(windowed.Get()).layout, PixelLayout::Rgb555());

    // The 16-bit mode's layout has to be in place before SetDisplayMode selects that mode. It
    // differs from the desktop's Rgb555, so a surface that still followed the desktop would be
    // noticed.
    platform::ddraw_testing::SetModeLayout(16, PixelLayout::Bgr565());
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    // The description is the same as before, so the new layout can only come from the display
    // mode.
    ASSERT_EQ(dd->CreateSurface(&desc, &raw, nullptr), DD_OK);
    auto fullScreen = ComPtr<IDirectDrawSurface7>::Adopt(raw);
    EXPECT_EQ(platform::SurfacePixels(fullScreen.Get()).layout, PixelLayout::Bgr565());
}

TEST_F(Surfaces, CreateSurfaceRefusesWhatItCannotMake)
{
    struct Case {
        const char* what;
        DDSURFACEDESC2 desc;
        HRESULT expected;
    };
    // A description that CreateSurface accepts at ordinary sizes. The cases below start from it
    // and spoil one thing, so a refusal points at that one thing.
    auto plain = [](DWORD w, DWORD h) {
        DDSURFACEDESC2 d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = w;
        d.dwHeight = h;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        return d;
    };
    auto withFormat = [&](DDPIXELFORMAT f) {
        DDSURFACEDESC2 d = plain(4, 4);
        d.dwFlags |= DDSD_PIXELFORMAT;
        d.ddpfPixelFormat = f;
        return d;
    };
    auto texture = [&](DWORD w, DWORD h) {
        DDSURFACEDESC2 d = plain(w, h);
        d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        return d;
    };
    const DWORD side = DWORD(platform::kLargestSurfaceSide), textureSide = DWORD(platform::kLargestTextureSide);
    DDSURFACEDESC2 noWidth = plain(4, 4);
    // dwWidth keeps its value of 4. Only the flag goes, because a field without its flag counts as
    // not given.
    noWidth.dwFlags &= ~DDSD_WIDTH;
    DDSURFACEDESC2 bothMemories = plain(4, 4);
    bothMemories.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;
    // A primary surface takes no width or height here. The test never asks for exclusive mode, and
    // that is the reason for the refusal.
    DDSURFACEDESC2 flipChain;
    flipChain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    flipChain.dwBackBufferCount = 1;
    flipChain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    DDSURFACEDESC2 wrongSize = plain(4, 4);
    wrongSize.dwSize = 100;
    DDPIXELFORMAT fourCC;
    fourCC.dwFlags = DDPF_FOURCC;
    DDPIXELFORMAT overlapping = FormatOf(PixelLayout::Rgb565());
    // Red in 565 is 0xF800, so this green mask shares bit 0x0800 with it.
    overlapping.dwGBitMask = 0x0FE0;
    DDPIXELFORMAT twelveBit = FormatOf(PixelLayout::Rgb565());
    twelveBit.dwRGBBitCount = 12;
    DDPIXELFORMAT maskOutside = FormatOf(PixelLayout::Rgb565());
    // These are bits 16 to 20, while a 16-bit pixel ends at bit 15.
    maskOutside.dwRBitMask = 0x1F0000;
    const Case cases[] = {
        {"no width", noWidth, DDERR_INVALIDPARAMS},
        {"zero height", plain(4, 0), DDERR_INVALIDPARAMS},
        {"huge", plain(100000, 4), DDERR_INVALIDPARAMS},
        {"one column above the largest surface", plain(side + 1, 1), DDERR_INVALIDPARAMS},
        {"one row above the largest surface", plain(1, side + 1), DDERR_INVALIDPARAMS},
        {"a texture wider than the device's maximum", texture(textureSide + 1, 1), DDERR_INVALIDPARAMS},
        {"a texture taller than the device's maximum", texture(1, textureSide + 1), DDERR_INVALIDPARAMS},
        {"wrong dwSize", wrongSize, DDERR_INVALIDPARAMS},
        {"system and video memory", bothMemories, DDERR_INVALIDCAPS},
        {"flip chain without exclusive mode", flipChain, DDERR_NOEXCLUSIVEMODE},
        {"FourCC", withFormat(fourCC), DDERR_INVALIDPIXELFORMAT},
        {"overlapping masks", withFormat(overlapping), DDERR_INVALIDPIXELFORMAT},
        {"12-bit pixels", withFormat(twelveBit), DDERR_INVALIDPIXELFORMAT},
        {"mask outside the pixel", withFormat(maskOutside), DDERR_INVALIDPIXELFORMAT},
    };
    // Each case is copied because the array is const and CreateSurface takes a pointer to a
    // description it may change.
    for (Case c : cases) {
        // The pointer starts as a non-null dummy, so the null check below proves that a refused
        // call clears it.
        IDirectDrawSurface7* raw = reinterpret_cast<IDirectDrawSurface7*>(1);
        EXPECT_EQ(dd->CreateSurface(&c.desc, &raw, nullptr), c.expected) << c.what;
        EXPECT_EQ(raw, nullptr) << c.what;
    }
    // The limits themselves are sizes we make.
    for (DDSURFACEDESC2 largest : std::vector<DDSURFACEDESC2>{plain(side, 1), plain(1, side), texture(textureSide, 1),
                                                              texture(1, textureSide)}) {
        IDirectDrawSurface7* raw = nullptr;
        EXPECT_EQ(dd->CreateSurface(&largest, &raw, nullptr), DD_OK) << largest.dwWidth << " x " << largest.dwHeight;
        // EXPECT_EQ carries on after a failure, so raw may still be null here.
        if (raw)
            raw->Release();
    }
}

TEST_F(Surfaces, ColourKeysAreSetReadAndRemoved)
{
    auto s = MakeSurface(dd.Get(), 2, 2, PixelLayout::Rgb565());
    DDCOLORKEY key;
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    SetKey(s.Get(), 0xFFFF);
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xFFFFu);
    EXPECT_EQ(key.dwColorSpaceHighValue, 0xFFFFu);
    // A null key removes the stored one, after which reading it fails as on a new surface.
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);

    DDSURFACEDESC2 desc;
    // With DDSD_CKSRCBLT set, the key in the description is in force from creation, without a
    // SetColorKey call.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
    desc.dwWidth = desc.dwHeight = 2;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.ddckCKSrcBlt = {0x1234, 0x1234};
    IDirectDrawSurface7* raw = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &raw, nullptr), DD_OK);
    auto keyed = ComPtr<IDirectDrawSurface7>::Adopt(raw);
    ASSERT_EQ(keyed->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0x1234u);
}

TEST_F(Surfaces, DeviceContextDrawsIntoTheSurface)
{
    auto s = MakeSurface(dd.Get(), 8, 4, PixelLayout::Rgb565());
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    HDC second = nullptr;
    // A surface hands out one device context at a time, and while it is out a lock is refused too.
    EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
    DDSURFACEDESC2 desc;
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // Right and bottom are exclusive, so this fills pixels (1, 1) and (2, 1). Pixel (3, 1) must
    // keep the zero it was created with.
    FillSolidRect(dc, RECT{1, 1, 3, 2}, RGB(255, 0, 0));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(Raw(s.Get(), 1, 1), 0xF800u);
    EXPECT_EQ(Raw(s.Get(), 3, 1), 0u);
    EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
}

TEST_F(Surfaces, PalettesBelongOnlyOnEightBitSurfaces)
{
    std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{1, 2, 3, 0});
    IDirectDrawPalette* raw = nullptr;
    EXPECT_EQ(dd->CreatePalette(0, entries.data(), &raw, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &raw, nullptr), DD_OK);
    auto palette = ComPtr<IDirectDrawPalette>::Adopt(raw);
    auto highColour = MakeSurface(dd.Get(), 2, 2, PixelLayout::Rgb565());
    EXPECT_EQ(highColour->SetPalette(palette.Get()), DDERR_INVALIDPIXELFORMAT);
    auto indexed = MakeSurface(dd.Get(), 2, 2, PixelLayout::Indexed8());
    ASSERT_EQ(indexed->SetPalette(palette.Get()), DD_OK);
    PALETTEENTRY changed{200, 100, 50, 0};
    // The entry is changed after the palette was attached, so the surface has to show later edits
    // and not just the colours it was given first.
    ASSERT_EQ(palette->SetEntries(0, 9, 1, &changed), DD_OK);
    const PixelView view = platform::SurfacePixels(indexed.Get());
    ASSERT_NE(view.palette, nullptr);
    // 200, 100 and 50 are 0xC8, 0x64 and 0x32, packed with red highest. Entry 8 next to it must
    // keep its first colour.
    EXPECT_EQ(view.palette[9], 0x00C86432u);
    EXPECT_EQ(view.palette[8], 0x00010203u);
}

TEST_F(Surfaces, TexturesKeepTheirAlphaFormat)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    desc.dwWidth = 32;
    desc.dwHeight = 16;
    desc.ddpfPixelFormat = FormatOf(PixelLayout::Argb4444());
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    IDirectDrawSurface7* raw = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &raw, nullptr), DD_OK);
    auto texture = ComPtr<IDirectDrawSurface7>::Adopt(raw);
    DDPIXELFORMAT format;
    ASSERT_EQ(texture->GetPixelFormat(&format), DD_OK);
    EXPECT_TRUE(format.dwFlags & DDPF_ALPHAPIXELS);
    EXPECT_EQ(format.dwRGBAlphaBitMask, 0xF000u);
    EXPECT_TRUE(platform::SurfaceSurvivesLoss(texture.Get()));
    // GetDDInterface adds a reference for the caller, which the Release below gives back. Without
    // it the DirectDraw object would outlive the test.
    void* owner = nullptr;
    ASSERT_EQ(texture->GetDDInterface(&owner), DD_OK);
    EXPECT_EQ(owner, static_cast<void*>(dd.Get()));
    static_cast<IDirectDraw7*>(owner)->Release();
}

} // namespace
} // namespace ddraw_test
