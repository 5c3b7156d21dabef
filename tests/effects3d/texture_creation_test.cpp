// Making texture surfaces on the software device: sizes, placement, colour key and failures.
#include "effects3d/DXErrorText.h"
#include "effects_fixture.h"

namespace hooks3d = platform::d3d_testing;

namespace {

using TextureCreationTest = EffectsTest;

// Creates textures through a started TGxDirect3D and inspects the surfaces that come back. Tests
// take the device from the fixture's Start, set caps or arm a failure through the platform's
// testing hooks where they need to, call CreateTexture and read the surface's description. The
// fixture's boxes list tells whether an error was shown on the way.
DDSURFACEDESC2 DescriptionOf(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc{};
    surface->GetSurfaceDesc(&desc);
    return desc;
}

TEST_F(TextureCreationTest, SizesFollowTheCapsTheDeviceReports)
{
    struct Case {
        DWORD caps;
        DWORD width, height, madeWidth, madeHeight;
    };
    // With POW2 each side is rounded up on its own, so 100 x 60 becomes 128 x 64. With SQUAREONLY
    // the shorter side grows to the longer one, and the two together give 128 x 128. With neither,
    // the size is kept.
    const Case cases[] = {
        {D3DPTEXTURECAPS_POW2, 100, 60, 128, 64},
        {D3DPTEXTURECAPS_POW2, 3, 3, 4, 4},
        {D3DPTEXTURECAPS_POW2, 64, 64, 64, 64},
        {D3DPTEXTURECAPS_SQUAREONLY, 128, 64, 128, 128},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 100, 60, 128, 128},
        {0, 100, 60, 100, 60},
        {0, 3, 3, 3, 3},
    };
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    for (const Case& c : cases) {
        // The caps change while the device is already running, so the sizes below come out right
        // only if CreateTexture goes by the current caps on each call.
        hooks3d::SetTextureCaps(c.caps);
        ComPtr<IDirectDrawSurface7> texture = device.CreateTexture(c.width, c.height);
        ASSERT_TRUE(texture) << c.width << " x " << c.height;
        const DDSURFACEDESC2 desc = DescriptionOf(texture.Get());
        EXPECT_EQ(desc.dwWidth, c.madeWidth) << "caps " << c.caps << ", " << c.width << " x " << c.height;
        EXPECT_EQ(desc.dwHeight, c.madeHeight) << "caps " << c.caps << ", " << c.width << " x " << c.height;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextureCreationTest, SoftwareDeviceTexturesAreKeyedA4R4G4B4InSystemMemory)
{
    TGxDirect3D& device = Start();
    ComPtr<IDirectDrawSurface7> texture = device.CreateTexture(16, 16);
    ASSERT_TRUE(texture);
    const DDSURFACEDESC2 desc = DescriptionOf(texture.Get());
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0xF000u);
    // Starts at 1, 1 so that the zeros checked below must have been written by GetColorKey.
    DDCOLORKEY key{1, 1};
    ASSERT_EQ(texture->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0u);
    EXPECT_EQ(key.dwColorSpaceHighValue, 0u);
}

TEST_F(TextureCreationTest, EachFailingStepShowsItsBoxAndMakesNothing)
{
    struct Case {
        const char* operation;
        HRESULT result;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*arm)(HRESULT);
    };
    const Case cases[] = {
        {"D3DDevice.GetCaps", D3DERR_INVALIDCALL, [](HRESULT r) { hooks3d::FailCall("GetCaps", r); }},
        {"D3DDevice.EnumTextureFormats", D3DERR_NOTAVAILABLE,
         [](HRESULT r) { hooks3d::FailCall("EnumTextureFormats", r); }},
        {"DD7.CreateSurface", DDERR_OUTOFMEMORY,
         [](HRESULT r) { platform::ddraw_testing::FailCall("CreateSurface", 1, r); }},
    };
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Drops the boxes of the previous case, so that the count of one below belongs to this
        // failure alone.
        boxes.clear();
        c.arm(c.result);
        EXPECT_FALSE(device.CreateTexture(8, 8));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string(c.operation) + ": \r" + DXErrorText(c.result));
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
        // The failure was for that call only: the next texture is made.
        EXPECT_TRUE(device.CreateTexture(8, 8));
    }
}

} // namespace
