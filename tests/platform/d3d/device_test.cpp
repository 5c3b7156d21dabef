// The device's life: creation per device class, reach from the DirectDraw object, the
// scene bracket, states, render targets, loss and the test hooks.
#include "platform/d3d/d3d_test_support.h"

namespace d3d_test {
namespace {

using platform::d3d_testing::FailCall;
using platform::d3d_testing::FailCreateDevice;

// Drives the device through its COM calls and compares result codes, states read back, pixels and
// the draw counters. Tests start from the fixture's DirectDraw object, and most then build a
// device with MakeDevice; those that need another kind of target or a refused creation call
// CreateDevice themselves. Refusals are checked for what they leave behind as well as for their
// code: an output pointer still null, a state unchanged, a draw not counted. Injected failures are
// process-wide, so the order in which they are armed, used up and reset matters.
class DeviceTest : public D3DTest {};

struct DeviceClassCase {
    // Becomes the suffix of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    const IID* deviceClass;
    bool made;
};

class DeviceClassTest : public D3DTest, public ::testing::WithParamInterface<DeviceClassCase> {};

TEST_P(DeviceClassTest, OnlyTheSoftwareDeviceExists)
{
    auto t = ddraw_test::MakeSurface(dd.Get(), 32, 32, PixelLayout::Rgb565());
    // A non-null marker that is no real object, so the pointer does not look like a failed result
    // before the call.
    IDirect3DDevice7* made = reinterpret_cast<IDirect3DDevice7*>(1);
    const HRESULT hr = Direct3D()->CreateDevice(*GetParam().deviceClass, t.Get(), &made);
    // A refused creation may leave the marker in place or write null, and both become null here.
    // Adopting the marker itself would make the ComPtr call Release on address 1.
    auto held = ComPtr<IDirect3DDevice7>::Adopt(made == reinterpret_cast<IDirect3DDevice7*>(1) ? nullptr : made);
    EXPECT_EQ(SUCCEEDED(hr), GetParam().made);
    EXPECT_EQ(held != nullptr, GetParam().made);
    if (held) {
        D3DDEVICEDESC7 caps;
        ASSERT_EQ(held->GetCaps(&caps), D3D_OK);
        EXPECT_TRUE(caps.deviceGUID == IID_IDirect3DRGBDevice);
    }
}

// IID_IDirectDraw7 is a real interface identifier but names no device class, so it covers an
// unknown class as distinct from the two hardware ones.
INSTANTIATE_TEST_SUITE_P(Classes, DeviceClassTest,
                         ::testing::Values(DeviceClassCase{"Hal", &IID_IDirect3DHALDevice, false},
                                           DeviceClassCase{"TnLHal", &IID_IDirect3DTnLHalDevice, false},
                                           DeviceClassCase{"Rgb", &IID_IDirect3DRGBDevice, true},
                                           DeviceClassCase{"NotADevice", &IID_IDirectDraw7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, IdentifiersAreTheKnownGuids)
{
    // Spelled out in full so that the comparison does not depend on the constant under test. The
    // identifiers below are compared by their first 32 bits alone.
    const GUID expected = {0xA4665C60, 0x2673, 0x11CF, {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
    EXPECT_TRUE(IID_IDirect3DRGBDevice == expected);
    EXPECT_EQ(IID_IDirect3D7.Data1, 0xF5049E77u);
    EXPECT_EQ(IID_IDirect3DTnLHalDevice.Data1, 0xF5049E78u);
    EXPECT_EQ(IID_IDirect3DHALDevice.Data1, 0x84E63DE0u);
}

TEST_F(DeviceTest, Direct3DKeepsItsDirectDrawAlive)
{
    auto d3d = Direct3D();
    // Kept for the address comparison below; it holds no reference of its own.
    IDirectDraw7* raw = dd.Get();
    dd = nullptr; // the Direct3D object still holds one reference
    void* again = nullptr;
    ASSERT_EQ(d3d->QueryInterface(IID_IDirectDraw7, &again), S_OK);
    EXPECT_EQ(again, raw);
    // Gives back the reference that QueryInterface added, since no ComPtr adopted it.
    static_cast<IDirectDraw7*>(again)->Release();
}

TEST_F(DeviceTest, RenderTargetMustBelongToTheSameDirectDraw)
{
    auto other = ddraw_test::MakeDirectDraw();
    // Size and format would suit a device, so the foreign owner is what gets this surface refused.
    // The indexed surface below has the right owner and fails on its format instead.
    auto foreign = ddraw_test::MakeSurface(other.Get(), 16, 16, PixelLayout::Rgb565());
    auto indexed = ddraw_test::MakeSurface(dd.Get(), 16, 16, PixelLayout::Indexed8());
    IDirect3DDevice7* made = nullptr;
    EXPECT_EQ(Direct3D()->CreateDevice(IID_IDirect3DRGBDevice, foreign.Get(), &made), DDERR_INVALIDOBJECT);
    EXPECT_EQ(Direct3D()->CreateDevice(IID_IDirect3DRGBDevice, indexed.Get(), &made), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(Direct3D()->CreateDevice(IID_IDirect3DRGBDevice, nullptr, &made), DDERR_INVALIDPARAMS);
    EXPECT_EQ(made, nullptr);
}

TEST_F(DeviceTest, DeviceAnswersItsTargetAndItsOwner)
{
    MakeDevice(40, 30, PixelLayout::Rgb565());
    IDirectDrawSurface7* rt = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&rt), D3D_OK);
    // GetRenderTarget hands out an added reference; adopting it releases it at the end of the
    // test.
    auto held = ComPtr<IDirectDrawSurface7>::Adopt(rt);
    EXPECT_EQ(rt, target.Get());
    void* owner = nullptr;
    ASSERT_EQ(rt->GetDDInterface(&owner), DD_OK);
    EXPECT_EQ(owner, dd.Get());
    static_cast<IDirectDraw7*>(owner)->Release();

    D3DVIEWPORT7 vp;
    // No viewport has been set, so this reads the initial one, which spans the whole target.
    ASSERT_EQ(device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.dwWidth, 40u);
    EXPECT_EQ(vp.dwHeight, 30u);
}

TEST_F(DeviceTest, ViewportMustLieInsideTheTarget)
{
    MakeDevice(40, 30, PixelLayout::Rgb565());
    struct Case {
        DWORD x, y, w, h;
        HRESULT result;
    };
    // The limits are inclusive: 10 + 30 = 40 and 5 + 25 = 30 just fit, while 10 + 31 = 41 is one
    // column too wide. An empty width is refused too. In the last case 0xFFFFFFFF + 2 wraps to 1
    // in 32 bits, so a plain sum would seem to fit within 40.
    const Case cases[] = {
        {0, 0, 40, 30, D3D_OK},
        {10, 5, 30, 25, D3D_OK},
        {10, 5, 31, 25, DDERR_INVALIDPARAMS},
        {0, 0, 40, 31, DDERR_INVALIDPARAMS},
        {0, 0, 0, 30, DDERR_INVALIDPARAMS},
        {0xFFFFFFFF, 0, 2, 2, DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        D3DVIEWPORT7 vp;
        vp.dwX = c.x;
        vp.dwY = c.y;
        vp.dwWidth = c.w;
        vp.dwHeight = c.h;
        vp.dvMaxZ = 1;
        EXPECT_EQ(device->SetViewport(&vp), c.result) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST_F(DeviceTest, SceneBracketNestsOnceAndDrawingNeedsIt)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    auto quad = QuadStrip(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3DERR_NOTINBEGIN);
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    // The refused second BeginScene leaves the first scene open: the draw below still succeeds and
    // a single EndScene closes it.
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // DrawPrimitive was called twice, but the call refused outside the scene does not count.
    EXPECT_EQ(platform::d3d_testing::Counters().drawCalls, 1);
}

TEST_F(DeviceTest, DrawRefusesWhatItCannotDraw)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    auto quad = QuadStrip(0, 0, 8, 8, 0xFFFFFFFF);
    // The scene is opened first, so the refusals below cannot come from D3DERR_NOTINBEGIN.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3DERR_INVALIDPRIMITIVETYPE);
    // This format lacks the diffuse and specular colours that D3DFVF_TLVERTEX includes, so it does
    // not describe the vertices passed.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZRHW | D3DFVF_TEX1, quad.data(), 4, 0),
              D3DERR_INVALIDVERTEXTYPE);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, nullptr, 4, 0), DDERR_INVALIDPARAMS);
    // MODULATE of the texture with itself is beyond this device.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // No texture is bound here, so the refusal comes from the stage states alone.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(platform::d3d_testing::Counters().drawCalls, 0);
}

TEST_F(DeviceTest, StatesOutsideTheirRangeAreRefused)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    // Blend factors start at 1, so 0 is just below the range.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_SRCBLEND, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_DESTBLEND, 12), DDERR_INVALIDPARAMS);
    // The comparison functions run from 1 to 8 (D3DCMP_ALWAYS), so 9 is the first value past them.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, 9), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG1, 0x10 | D3DTA_TEXTURE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, 5), DDERR_INVALIDPARAMS);
    // Stages are numbered 0 to 7.
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), DDERR_INVALIDPARAMS);
    DWORD value = 0;
    ASSERT_EQ(device->GetRenderState(D3DRENDERSTATE_DESTBLEND, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DBLEND_ZERO)); // the refused value left the default alone
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(device->GetRenderState(D3DRENDERSTATE_DESTBLEND, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DBLEND_ONE));
}

TEST_F(DeviceTest, LostTargetMakesDrawingAnswerSurfaceLost)
{
    // A video-memory target is lost when DirectDraw loses its surfaces.
    target = ddraw_test::MakeSurface(dd.Get(), 8, 8, PixelLayout::Rgb565(), DDSCAPS_OFFSCREENPLAIN);
    // The device is created by hand because MakeDevice would put a system-memory surface in place
    // of this target.
    IDirect3DDevice7* made = nullptr;
    ASSERT_EQ(Direct3D()->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), &made), D3D_OK);
    device = ComPtr<IDirect3DDevice7>::Adopt(made);
    platform::ddraw_testing::LoseSurfaces(dd.Get());
    // DrawStrip also expects BeginScene and EndScene to succeed, so the loss has to show in
    // DrawPrimitive's result and nowhere else.
    EXPECT_EQ(DrawStrip(QuadStrip(0, 0, 8, 8, 0xFFFFFFFF)), DDERR_SURFACELOST);
    ASSERT_EQ(target->Restore(), DD_OK);
    // The same device draws again once its target is restored; it need not be created anew.
    EXPECT_EQ(DrawStrip(QuadStrip(0, 0, 8, 8, 0xFFFFFFFF)), D3D_OK);
}

TEST_F(DeviceTest, SetRenderTargetRetargetsDrawing)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    // A known value, so that the last pixel check can tell whether the old target was drawn to.
    FillTarget(0);
    auto second = ddraw_test::MakeSurface(dd.Get(), 16, 12, PixelLayout::Xrgb8888());
    ASSERT_EQ(device->SetRenderTarget(second.Get(), 0), D3D_OK);
    D3DVIEWPORT7 vp;
    ASSERT_EQ(device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.dwWidth, 16u); // the viewport follows the new target
    EXPECT_EQ(vp.dwHeight, 12u);
    // With blending off the target receives the source colour unchanged, which allows an exact
    // comparison.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    ASSERT_EQ(DrawStrip(QuadStrip(0, 0, 16, 12, 0xFF204080)), D3D_OK);
    // Pixel (15, 11) is the last one of the new target and lies outside the old 8 x 8 area, so a
    // viewport left at the old size would miss it.
    EXPECT_EQ(ddraw_test::Raw(second.Get(), 15, 11), 0x204080u); // untextured: the diffuse colour
    EXPECT_EQ(ddraw_test::Raw(target.Get(), 0, 0), 0u);

    auto foreign = ddraw_test::MakeSurface(ddraw_test::MakeDirectDraw().Get(), 8, 8, PixelLayout::Rgb565());
    EXPECT_EQ(device->SetRenderTarget(foreign.Get(), 0), DDERR_INVALIDOBJECT);
}

TEST_F(DeviceTest, EngineTextureSurfaceCanBeMadeAndLocked)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    auto texture = MakeTexture(64, 32);
    ASSERT_TRUE(texture);
    DDSURFACEDESC2 desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 64u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0xF000u);
    // The start of the locked memory is texel (0, 0). The value has to be read back after Unlock,
    // through the surface, to show that the write reached it.
    static_cast<std::uint16_t*>(desc.lpSurface)[0] = 0xF123;
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);
    EXPECT_EQ(ddraw_test::Raw(texture.Get(), 0, 0), 0xF123u);
    EXPECT_EQ(device->SetTexture(0, texture.Get()), D3D_OK);
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(device->GetTexture(0, &back), D3D_OK);
    EXPECT_EQ(back, texture.Get());
    // GetTexture added a reference, which is returned here.
    back->Release();
}

TEST_F(DeviceTest, CapsFollowTheTestHook)
{
    MakeDevice(8, 8, PixelLayout::Rgb565());
    D3DDEVICEDESC7 caps;
    ASSERT_EQ(device->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dpcTriCaps.dwTextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
    EXPECT_TRUE(caps.dpcTriCaps.dwDestBlendCaps & D3DPBLENDCAPS_INVDESTCOLOR);
    // The hook replaces the whole set of texture capabilities instead of adding to it, as the
    // equality below shows, and it takes effect on a device that already exists.
    platform::d3d_testing::SetTextureCaps(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY);
    ASSERT_EQ(device->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dpcTriCaps.dwTextureCaps, D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY);
}

TEST_F(DeviceTest, InjectedFailuresAnswerTheirResultOnce)
{
    FailCall("QueryInterface", E_NOINTERFACE);
    void* object = nullptr;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D7, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    FailCreateDevice(IID_IDirect3DRGBDevice, DDERR_OUTOFMEMORY);
    auto t = ddraw_test::MakeSurface(dd.Get(), 8, 8, PixelLayout::Rgb565());
    IDirect3DDevice7* made = nullptr;
    EXPECT_EQ(Direct3D()->CreateDevice(IID_IDirect3DRGBDevice, t.Get(), &made), DDERR_OUTOFMEMORY);
    // MakeDevice creates the same device class, so a creation failure still armed would fail its
    // assertion.
    platform::d3d_testing::ResetTestHooks();

    MakeDevice(8, 8, PixelLayout::Rgb565());
    // The three failures are armed together and wait under their own call names. Each is used up
    // by the first matching call, so the second call succeeds.
    FailCall("GetCaps", DDERR_GENERIC);
    FailCall("SetViewport", DDERR_GENERIC);
    FailCall("DrawPrimitive", DDERR_SURFACELOST);
    D3DDEVICEDESC7 caps;
    EXPECT_EQ(device->GetCaps(&caps), DDERR_GENERIC);
    EXPECT_EQ(device->GetCaps(&caps), D3D_OK);
    D3DVIEWPORT7 vp;
    // Reads a valid viewport to set again, so that the injected failure is the one reason for
    // SetViewport to be refused.
    device->GetViewport(&vp);
    EXPECT_EQ(device->SetViewport(&vp), DDERR_GENERIC);
    EXPECT_EQ(device->SetViewport(&vp), D3D_OK);
    // BeginScene and EndScene are not affected, so the scene is closed again and the next strip
    // can open its own.
    EXPECT_EQ(DrawStrip(QuadStrip(0, 0, 8, 8, 0xFFFFFFFF)), DDERR_SURFACELOST);
    EXPECT_EQ(DrawStrip(QuadStrip(0, 0, 8, 8, 0xFFFFFFFF)), D3D_OK);
}

TEST_F(DeviceTest, CountersSeeTrianglesAndPixels)
{
    MakeDevice(16, 16, PixelLayout::Rgb565());
    ASSERT_EQ(DrawStrip(QuadStrip(2, 2, 10, 6, 0xFFFFFFFF)), D3D_OK);
    const auto c = platform::d3d_testing::Counters();
    EXPECT_EQ(c.drawCalls, 1);
    EXPECT_EQ(c.triangles, 2);
    // Columns 2 to 9 and rows 2 to 5 are covered: 8 x 4 = 32 pixels. Pixels on the diagonal shared
    // by the two triangles must be drawn once, or the count would be higher.
    EXPECT_EQ(c.pixels, 8 * 4);
}

} // namespace
} // namespace d3d_test
