// Helpers for the Direct3D tests: a DirectDraw object with a render target and a device,
// textures made the way the engine makes them, and quads to draw.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/d3d/d3d_testing.h"
#include "platform/ddraw/ddraw_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace d3d_test {

using ddraw_test::NamedLayout;
using platform::PixelLayout;
using platform::PixelView;

inline const NamedLayout kRgb565{"Rgb565", PixelLayout::Rgb565()};
inline const NamedLayout kRgb555{"Rgb555", PixelLayout::Rgb555()};
inline const NamedLayout kXrgb8888{"Xrgb8888", PixelLayout::Xrgb8888()};
inline const NamedLayout kArgb8888{"Argb8888", {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}};
inline const NamedLayout kBgr565{"Bgr565", PixelLayout::Bgr565()};

DDPIXELFORMAT Argb4444Format();

// A strip of four vertices over the rectangle, texture 0..1 across it, one diffuse colour.
std::vector<D3DTLVERTEX> QuadStrip(float left, float top, float right, float bottom, D3DCOLOR diffuse);

// The two triangles of a four-vertex strip, for the reference rasteriser.
std::vector<D3DTLVERTEX> StripTriangles(const std::vector<D3DTLVERTEX>& strip);

// Test hooks of both layers are process-wide: every test starts and ends without any.
class D3DTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The DirectDraw object's Direct3D object.
    ComPtr<IDirect3D7> Direct3D();
    // A system-memory render target of `layout`, and an RGB device over it.
    void MakeDevice(int width, int height, const PixelLayout& layout);
    // A texture surface as the engine asks for one.
    ComPtr<IDirectDrawSurface7> MakeTexture(int width, int height, const DDPIXELFORMAT& format = Argb4444Format());
    // Every texel of `texture` set to `raw`.
    void FillTexture(IDirectDrawSurface7* texture, std::uint32_t raw);
    void FillTarget(std::uint32_t raw);

    // The fixed drawing state the engine sets: texture x diffuse, texture alpha, bilinear
    // both ways, blending on with the given factors, no alpha rejection.
    void SetEngineStates(D3DBLEND source, D3DBLEND destination);
    // One strip inside BeginScene/EndScene; answers DrawPrimitive's result.
    HRESULT DrawStrip(std::vector<D3DTLVERTEX> strip);

    ComPtr<IDirectDraw7> dd;
    ComPtr<IDirectDrawSurface7> target;
    ComPtr<IDirect3DDevice7> device;
};

} // namespace d3d_test
