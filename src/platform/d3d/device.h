// The software Direct3D 7 device: its states, its scene bracket and its draw calls.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/d3d/direct3d.h"
#include "platform/d3d/pipeline.h"
#include "platform/d3d/rasteriser.h"
#include "platform/d3d/texel_image.h"

#include <array>

namespace platform::d3d {

// Declares what the device remembers between calls and the working storage its draws reuse. The
// state arrays are indexed directly by the API's own stage and state numbers, so callers' values
// must be checked against these sizes first. DrawPrimitive derives pipeline_ and texels_ from
// those arrays and lends both to rasteriser_ for the length of a draw.
inline constexpr DWORD kRenderStateCount = 256;
inline constexpr DWORD kStageCount = 8;
inline constexpr DWORD kStageStateCount = 32;

class Device final : public RefCounted<IDirect3DDevice7> {
  public:
    // The target must already have passed CheckRenderTarget.
    Device(Direct3D* direct3D, IDirectDrawSurface7* renderTarget);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT GetDirect3D(IDirect3D7** direct3D) override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override;
    HRESULT SetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT SetMaterial(D3DMATERIAL7* material) override;
    HRESULT GetMaterial(D3DMATERIAL7* material) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count, DWORD flags) override;

  private:
    void ResetViewport();
    // The pipeline the current states describe; false for combinations not drawn.
    bool ResolvePipeline(Pipeline& pipeline, bool& textured);
    // Call only after rasteriser_.Begin has succeeded; returns the number of pixels written.
    long DrawTriangles(D3DPRIMITIVETYPE type, const D3DTLVERTEX* v, DWORD count, int& triangles);

    ComPtr<Direct3D> direct3D_;
    ComPtr<IDirectDrawSurface7> target_;
    // Lies within the target: SetViewport refuses any other rectangle, and a change of target
    // resets it.
    D3DVIEWPORT7 viewport_;
    D3DMATERIAL7 material_;
    bool inScene_ = false;
    std::array<DWORD, kRenderStateCount> renderStates_{};
    std::array<std::array<DWORD, kStageStateCount>, kStageCount> stageStates_{};
    std::array<ComPtr<IDirectDrawSurface7>, kStageCount> textures_;

    // Resolved again for each draw; the rasteriser holds a pointer to it while drawing.
    Pipeline pipeline_;
    // Which 8-bit alphas pass the last alpha test asked for.
    struct AlphaTable {
        D3DCMPFUNC func = D3DCMPFUNC(0); // no test: the first one asked for builds the table
        // References are masked to 0..255, so -1 matches none of them.
        int reference = -1;
        // True when at least one entry of passes is false.
        bool rejects = false;
        std::array<bool, 256> passes{};
    } alphaTable_;
    // Filled from stage 0's surface on each draw that uses the texture.
    TexelImage texels_;
    Rasteriser rasteriser_;
};

} // namespace platform::d3d
