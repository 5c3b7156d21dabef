// Direct3D test helpers.
#include "platform/d3d/d3d_test_support.h"

namespace d3d_test {

// Sets up what the Direct3D tests draw with: a DirectDraw object, a system-memory target with an
// RGB device over it, 16-bit textures and pre-transformed quads. SetUp makes just the DirectDraw
// object, so MakeDevice has to run before FillTarget, SetEngineStates or DrawStrip, which work on
// the target or device it leaves in the fixture. A textured draw then makes and fills a texture,
// sets the states, binds the texture and calls DrawStrip.
DDPIXELFORMAT Argb4444Format()
{
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    f.dwRGBBitCount = 16;
    // One nibble per channel: 0xF123 is alpha 15, red 1, green 2, blue 3.
    f.dwRBitMask = 0x0F00;
    f.dwGBitMask = 0x00F0;
    f.dwBBitMask = 0x000F;
    f.dwRGBAlphaBitMask = 0xF000;
    return f;
}

std::vector<D3DTLVERTEX> QuadStrip(float left, float top, float right, float bottom, D3DCOLOR diffuse)
{
    auto vertex = [&](float x, float y, float u, float v) {
        D3DTLVERTEX t;
        t.sx = x;
        t.sy = y;
        // An equal rhw at all corners makes the texture coordinates run linearly across the
        // screen, without perspective.
        t.rhw = 1.0f;
        t.color = diffuse;
        t.tu = u;
        t.tv = v;
        return t;
    };
    // Corners go in Z order, because a strip takes its triangles from consecutive triples, 0-1-2
    // and 1-2-3. Going round the edge would not cover the rectangle.
    return {vertex(left, top, 0, 0), vertex(right, top, 1, 0), vertex(left, bottom, 0, 1), vertex(right, bottom, 1, 1)};
}

std::vector<D3DTLVERTEX> StripTriangles(const std::vector<D3DTLVERTEX>& s)
{
    // The second triangle is 1-3-2 rather than 1-2-3 to keep the winding of the first. It still
    // starts at vertex 1, whose colour flat shading uses. The strip must hold at least four
    // vertices.
    return {s[0], s[1], s[2], s[1], s[3], s[2]};
}

void D3DTest::SetUp()
{
    platform::ddraw_testing::ResetTestHooks();
    platform::d3d_testing::ResetTestHooks();
    dd = ddraw_test::MakeDirectDraw();
}

void D3DTest::TearDown()
{
    device = nullptr;
    target = nullptr;
    dd = nullptr;
    platform::ddraw_testing::ResetTestHooks();
    platform::d3d_testing::ResetTestHooks();
}

ComPtr<IDirect3D7> D3DTest::Direct3D()
{
    void* object = nullptr;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D7, &object), S_OK);
    // QueryInterface has already added a reference, so Adopt takes that one over.
    return ComPtr<IDirect3D7>::Adopt(static_cast<IDirect3D7*>(object));
}

void D3DTest::MakeDevice(int width, int height, const PixelLayout& layout)
{
    target = ddraw_test::MakeSurface(dd.Get(), width, height, layout,
                                     DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE);
    auto d3d = Direct3D();
    ASSERT_TRUE(d3d);
    IDirect3DDevice7* made = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), &made), D3D_OK);
    device = ComPtr<IDirect3DDevice7>::Adopt(made);
}

ComPtr<IDirectDrawSurface7> D3DTest::MakeTexture(int width, int height, const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return ComPtr<IDirectDrawSurface7>::Adopt(surface);
}

void D3DTest::FillTexture(IDirectDrawSurface7* texture, std::uint32_t raw)
{
    const PixelView v = platform::SurfacePixels(texture);
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            ddraw_test::Put(texture, x, y, raw);
}

void D3DTest::FillTarget(std::uint32_t raw)
{
    FillTexture(target.Get(), raw);
}

void D3DTest::SetEngineStates(D3DBLEND source, D3DBLEND destination)
{
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, source);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, destination);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // Any alpha is at least 0, so the alpha test is on but rejects nothing until a test raises
    // ALPHAREF.
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0);
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
}

HRESULT D3DTest::DrawStrip(std::vector<D3DTLVERTEX> strip)
{
    // The scene calls are checked with EXPECT, so a failure does not stop EndScene from running or
    // hr from reaching the caller.
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    const HRESULT hr =
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip.data(), DWORD(strip.size()), 0);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    return hr;
}

} // namespace d3d_test
