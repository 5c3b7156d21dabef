// The effects device's set-up over the display: device choice, viewport, drawing state, failures.
#include "effects3d/DXErrorText.h"
#include "effects_fixture.h"

namespace hooks3d = platform::d3d_testing;

namespace {

using DeviceSetupTest = EffectsTest;

// Each test builds a TGxDirect3D over the fixture's display and reads back what the constructor
// left behind. Start() gives a device owned by the fixture; the failure tests build a local one,
// so that hooks can be armed first or a null surface passed in. Set-up reports through Ready and
// through message boxes, which the fixture collects in `boxes`, so the tests check both. Where a
// device exists, its state is asked from Direct3D itself rather than taken from the wrapper's
// fields alone.
TEST_F(DeviceSetupTest, FallsBackFromHardwareToSoftwareWithoutAMessage)
{
    TGxDirect3D& device = Start();
    EXPECT_TRUE(device.Ready);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(device.Device);
    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(device.Device->GetCaps(&caps), D3D_OK);
    // The caps carry the GUID of the device type, and the RGB device is Direct3D's software
    // rasteriser, so this tells which choice set-up ended with.
    EXPECT_TRUE(caps.deviceGUID == IID_IDirect3DRGBDevice);
    EXPECT_EQ(device.WindowHandle, form->Handle());
}

TEST_F(DeviceSetupTest, ViewportCoversTheBackBufferAndTheDeviceDrawsIntoIt)
{
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    EXPECT_EQ(device.Viewport.dwX, 0u);
    EXPECT_EQ(device.Viewport.dwY, 0u);
    EXPECT_EQ(device.Viewport.dwWidth, 800u);
    EXPECT_EQ(device.Viewport.dwHeight, 600u);
    EXPECT_EQ(device.Viewport.dvMinZ, 0.0f);
    EXPECT_EQ(device.Viewport.dvMaxZ, 1.0f);
    ComPtr<IDirectDrawSurface7> target;
    // GetRenderTarget adds a reference, which the ComPtr drops at the end of the test. Comparing
    // the pointers proves it is the same surface, not merely one of equal size.
    ASSERT_EQ(device.Device->GetRenderTarget(target.ReleaseAndGetAddressOf()), D3D_OK);
    EXPECT_EQ(target.Get(), display->BackBuffer.Get());
}

// What a quad's look depends on; the blend factors are set again by every draw.
TEST_F(DeviceSetupTest, DrawingStateIsInForceAfterSetUp)
{
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    struct RenderCase {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // Alpha testing is on, but with reference 0 and GREATEREQUAL it passes every pixel, since
    // alpha is at least 0. Both blend factors start at ONE, and only until the first draw.
    const RenderCase renderStates[] = {
        {D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF},
        {D3DRENDERSTATE_ZENABLE, D3DZB_TRUE},
        {D3DRENDERSTATE_DITHERENABLE, 1},
        {D3DRENDERSTATE_SPECULARENABLE, 0},
        {D3DRENDERSTATE_TEXTUREPERSPECTIVE, 1},
        {D3DRENDERSTATE_ANTIALIAS, D3DANTIALIAS_NONE},
        {D3DRENDERSTATE_EDGEANTIALIAS, 0},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_ALPHABLENDENABLE, 1},
        {D3DRENDERSTATE_ALPHAREF, 0},
        {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRENDERSTATE_ALPHATESTENABLE, 1},
    };
    for (const RenderCase& c : renderStates) {
        // The filler matches no expected value, so a call that answers D3D_OK without writing
        // still fails the comparison.
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device.Device->GetRenderState(c.state, &value), D3D_OK) << "state " << c.state;
        EXPECT_EQ(value, c.value) << "state " << c.state;
    }
    struct StageCase {
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
    };
    // Colour is texture times diffuse, while alpha is taken from the texture alone. The diffuse
    // grey of a quad therefore dims its colour and leaves its alpha as it was.
    const StageCase stageStates[] = {
        {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLOROP, D3DTOP_MODULATE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {D3DTSS_MINFILTER, D3DTFN_LINEAR}, {D3DTSS_MAGFILTER, D3DTFG_LINEAR},
    };
    for (const StageCase& c : stageStates) {
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device.Device->GetTextureStageState(0, c.state, &value), D3D_OK) << "stage state " << c.state;
        EXPECT_EQ(value, c.value) << "stage state " << c.state;
    }
    D3DMATERIAL7 material{};
    ASSERT_EQ(device.Device->GetMaterial(&material), D3D_OK);
    EXPECT_EQ(material.diffuse.r, 1.0f);
    EXPECT_EQ(material.diffuse.g, 1.0f);
    EXPECT_EQ(material.diffuse.b, 1.0f);
    EXPECT_EQ(material.diffuse.a, 0.0f);
    EXPECT_EQ(material.ambient.r, 1.0f);
    EXPECT_EQ(material.ambient.a, 0.0f);
    EXPECT_EQ(material.specular.r, 0.0f);
    EXPECT_EQ(material.emissive.r, 0.0f);
    EXPECT_EQ(material.power, 0.0f);
}

// Each failing step shows one box naming the step and the result's text, and leaves the
// device not ready.
TEST_F(DeviceSetupTest, EachFailingStepShowsOneBox)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*arm)();
        const char* operation;
        HRESULT result;
    };
    // Failing the RGB device is enough for "no device", as it is the one set-up falls back to.
    const Case cases[] = {
        {"query", [] { hooks3d::FailCall("QueryInterface", E_NOINTERFACE); }, "DirectDraw.QueryInterface",
         E_NOINTERFACE},
        {"no device", [] { hooks3d::FailCreateDevice(IID_IDirect3DRGBDevice, DDERR_INVALIDPIXELFORMAT); }, "Not D3D",
         DDERR_INVALIDPIXELFORMAT},
        {"viewport", [] { hooks3d::FailCall("SetViewport", D3DERR_INVALIDCALL); }, "D3DDevice.SetViewport",
         D3DERR_INVALIDCALL},
    };
    ASSERT_TRUE(display->Setup(Settings(false)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Reset comes before arm, because it would also clear the failure just armed; without it
        // the failure of the previous case could still be in force.
        hooks3d::ResetTestHooks();
        c.arm();
        // Set-up runs in the constructor, so the failure has to be armed by now. The object dies
        // at the end of each pass, and all passes share one display.
        TGxDirect3D device(form->Handle(), display->DDObject.Get(), display->BackBuffer.Get());
        EXPECT_FALSE(device.Ready);
        ASSERT_EQ(boxes.size(), 1u);
        // For the first case the text is "DirectDraw.QueryInterface: ", a carriage return, then
        // the text for E_NOINTERFACE.
        EXPECT_EQ(boxes[0].text, std::string(c.operation) + ": \r" + DXErrorText(c.result));
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
    }
}

TEST_F(DeviceSetupTest, WithoutTheDisplaysSurfacesItStaysQuiet)
{
    // The display's own failure closes the program; the effects device adds no message.
    TGxDirect3D device(form->Handle(), display->DDObject.Get(), nullptr);
    EXPECT_FALSE(device.Ready);
    EXPECT_FALSE(device.Device);
    EXPECT_TRUE(boxes.empty());
    // A device that is not ready may still be asked for effects; it answers none.
    EXPECT_EQ(device.LoadEffect("anything.bmp"), nullptr);
}

TEST_F(DeviceSetupTest, ReleaseDeviceLetsGoOfDeviceAndDirect3D)
{
    TGxDirect3D& device = Start();
    ASSERT_TRUE(device.Ready);
    // Only the Direct3D side goes here. TearDown destroys the object later, so its destructor also
    // runs with nothing of Direct3D left to hold.
    EXPECT_TRUE(device.ReleaseDevice());
    EXPECT_FALSE(device.Device);
    EXPECT_FALSE(device.D3D);
    EXPECT_TRUE(device.ReleaseDevice()); // nothing held: still fine
    // The display's objects stay held until the device object goes.
    EXPECT_TRUE(device.DDObject);
    EXPECT_TRUE(device.BackBuffer);
}

} // namespace
