// Which device format effect textures take, and the texture size and placement per device.
#include "effects3d/TextureFormat.h"
#include "effects3d/UGxDx3D.h"
#include "effects_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Tests how a texture's pixel format, size and surface description are chosen, first through the
// free functions and the enumeration callback alone, then through CreateTexture on a started
// device. Format builds the pixel formats for both parts. It picks the colour masks from the bit
// count only, so any 16-bit case carries 0x0F00, 0x00F0 and 0x000F, even one named R5G6B5; the
// cases differ in flags, bit count, alpha mask and four-character code.
DDPIXELFORMAT Format(DWORD flags, DWORD bits, DWORD alpha, DWORD fourCC = 0)
{
    DDPIXELFORMAT f;
    f.dwFlags = flags;
    f.dwRGBBitCount = bits;
    f.dwRGBAlphaBitMask = alpha;
    f.dwFourCC = fourCC;
    f.dwRBitMask = bits == 16 ? 0x0F00 : 0xFF0000;
    f.dwGBitMask = bits == 16 ? 0x00F0 : 0x00FF00;
    f.dwBBitMask = bits == 16 ? 0x000F : 0x0000FF;
    return f;
}

constexpr DWORD kRgbAlpha = DDPF_RGB | DDPF_ALPHAPIXELS;

TEST(EffectTextureFormatTest, OnlySixteenBitFormatsWithAFourBitAlphaOnTopPass)
{
    struct Case {
        const char* name;
        DDPIXELFORMAT format;
        bool taken;
    };
    // To pass, a format needs the RGB flag, 16 bits, an alpha mask of exactly 0xF000 and a
    // four-character code of 0. The alpha flag is not required: the last row passes without it,
    // because the mask decides.
    const Case cases[] = {
        {"A4R4G4B4", Format(kRgbAlpha, 16, 0xF000), true},
        {"no flags", Format(0, 16, 0xF000), false},
        {"alpha flag alone", Format(DDPF_ALPHAPIXELS, 16, 0xF000), false},
        {"luminance and bump flags alone", Format(DDPF_LUMINANCE | DDPF_BUMPDUDV | DDPF_BUMPLUMINANCE, 16, 0xF000),
         false},
        {"four-character code", Format(kRgbAlpha, 16, 0xF000, 0x31545844), false},
        {"A1R5G5B5", Format(kRgbAlpha, 16, 0x8000), false},
        {"R5G6B5", Format(DDPF_RGB, 16, 0), false},
        {"A8R8G8B8", Format(kRgbAlpha, 32, 0xFF000000), false},
        {"32 bits with the 16-bit alpha mask", Format(kRgbAlpha, 32, 0xF000), false},
        {"RGB flag without the alpha flag", Format(DDPF_RGB, 16, 0xF000), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEffectTextureFormat(c.format), c.taken) << c.name;
}

TEST(EffectTextureFormatTest, CallbackCopiesTheFirstFormatThatPassesAndStops)
{
    const DDPIXELFORMAT skipped = Format(DDPF_RGB, 16, 0);
    DDPIXELFORMAT taken = Format(kRgbAlpha, 16, 0xF000);
    taken.dwRBitMask = 0x000F; // whatever colour masks the device gives are kept
    DDPIXELFORMAT place{};
    // The memcmp at the end covers the size field as well, so it starts at zero and is left to the
    // callback's copy.
    place.dwSize = 0;

    DDPIXELFORMAT candidate = skipped;
    // DDENUMRET_OK asks for the next format and DDENUMRET_CANCEL ends the enumeration. A rejected
    // format must leave place untouched, so its bit count is still 0 here.
    EXPECT_EQ(TGxDirect3D::FindTextureFormat(&candidate, &place), DDENUMRET_OK);
    EXPECT_EQ(place.dwRGBBitCount, 0u);
    candidate = taken;
    EXPECT_EQ(TGxDirect3D::FindTextureFormat(&candidate, &place), DDENUMRET_CANCEL);
    EXPECT_EQ(std::memcmp(&place, &taken, sizeof(place)), 0);
}

TEST(EffectTextureFormatTest, SizesFollowTheDevicesTextureCaps)
{
    struct Case {
        DWORD caps;
        DWORD width, height;
        TTextureSize expected;
    };
    const DWORD pow2 = D3DPTEXTURECAPS_POW2, square = D3DPTEXTURECAPS_SQUAREONLY;
    // Rounding to powers of two starts at 4: sides of 0, 1 and 3 give 4, while 5 gives 8 and 129
    // gives 256. SQUAREONLY alone takes the longer side without rounding it, so 20 x 70 becomes 70
    // x 70. Caps that say nothing about size leave 33 x 7 alone.
    const Case cases[] = {
        {pow2, 100, 60, {128, 64}},
        {pow2, 3, 3, {4, 4}},
        {pow2, 64, 64, {64, 64}},
        {pow2, 1, 1, {4, 4}},
        {pow2, 30, 30, {32, 32}},
        {pow2, 0, 5, {4, 8}},
        {pow2, 129, 4, {256, 4}},
        {square, 128, 64, {128, 128}},
        {square, 20, 70, {70, 70}},
        {pow2 | square, 100, 60, {128, 128}},
        {0, 100, 60, {100, 60}},
        {0, 33, 7, {33, 7}},
        {D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA, 33, 7, {33, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureSizeFor(c.caps, c.width, c.height), c.expected)
            << "caps " << c.caps << ", " << c.width << " x " << c.height;
}

TEST(EffectTextureFormatTest, HugeRequestsDoNotHang)
{
    // Both sides lie above 0x80000000, the largest power of two in 32 bits. Doubling that wraps to
    // 0, so a loop that doubles until the side fits would not end; such sizes must come back
    // unchanged.
    const TTextureSize size = TextureSizeFor(D3DPTEXTURECAPS_POW2, 0xFFFFFFFFu, 0x80000001u);
    EXPECT_EQ(size.Width, 0xFFFFFFFFu);
    EXPECT_EQ(size.Height, 0x80000001u);
}

TEST(EffectTextureFormatTest, HardwareDevicesManageTexturesAndTheSoftwareOneKeepsThemInSystemMemory)
{
    struct Case {
        const char* name;
        IID device;
        DWORD caps;
        DWORD caps2;
    };
    const Case cases[] = {
        {"HAL", IID_IDirect3DHALDevice, DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE},
        {"TnL HAL", IID_IDirect3DTnLHalDevice, DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE},
        {"RGB", IID_IDirect3DRGBDevice, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 0},
    };
    for (const Case& c : cases) {
        // Only the GUID is filled in, so the differences in placement between the cases follow
        // from the kind of device alone.
        D3DDEVICEDESC7 caps{};
        caps.deviceGUID = c.device;
        const DDSURFACEDESC2 desc = TextureSurfaceDesc(caps, 30, 20);
        EXPECT_EQ(desc.ddsCaps.dwCaps, c.caps) << c.name;
        EXPECT_EQ(desc.ddsCaps.dwCaps2, c.caps2) << c.name;
        EXPECT_EQ(desc.dwFlags, 0x101007u) << c.name;
        EXPECT_EQ(desc.dwWidth, 30u) << c.name;
        EXPECT_EQ(desc.dwHeight, 20u) << c.name;
        EXPECT_EQ(desc.dwTextureStage, 0u) << c.name;
        // The description leaves the pixel format blank; finding one is the enumeration callback's
        // part.
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 0u) << c.name;
    }
}

using TextureEnumerationTest = EffectsTest;

TEST_F(TextureEnumerationTest, FirstMatchingFormatOfTheDevicesListIsUsed)
{
    DDPIXELFORMAT first = Format(kRgbAlpha, 16, 0xF000);
    DDPIXELFORMAT second = first;
    second.dwRBitMask = 0x000F; // a later match that must not win
    second.dwBBitMask = 0x0F00;
    // The first three formats must be passed over: no alpha, a one-bit alpha and 32 bits. Both
    // remaining ones would pass, so the colour masks read back below tell them apart: red is
    // 0x0F00 in first and 0x000F in second.
    platform::d3d_testing::SetTextureFormats(
        {Format(DDPF_RGB, 16, 0), Format(kRgbAlpha, 16, 0x8000), Format(kRgbAlpha, 32, 0xFF000000), first, second});
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    ComPtr<IDirectDrawSurface7> texture = device.CreateTexture(8, 8);
    ASSERT_TRUE(texture);
    DDPIXELFORMAT made{};
    ASSERT_EQ(texture->GetPixelFormat(&made), DD_OK);
    EXPECT_EQ(made.dwRGBAlphaBitMask, 0xF000u);
    EXPECT_EQ(made.dwRBitMask, 0x0F00u);
    EXPECT_EQ(made.dwBBitMask, 0x000Fu);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextureEnumerationTest, DeviceWithoutAFormatMakesNoTextureAndSaysNothing)
{
    platform::d3d_testing::SetTextureFormats({Format(DDPF_RGB, 16, 0), Format(kRgbAlpha, 16, 0x8000)});
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    // Finding no suitable format is not an error like a failing EnumTextureFormats call: the
    // result is empty, but no box appears.
    EXPECT_FALSE(device.CreateTexture(8, 8));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
