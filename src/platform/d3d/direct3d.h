// The Direct3D object of a DirectDraw object: it makes devices over that object's surfaces.
#pragma once

#include "platform/d3d/d3d.h"

namespace platform::d3d {

class Direct3D final : public RefCounted<IDirect3D7> {
  public:
    explicit Direct3D(IDirectDraw7* directDraw);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* renderTarget, IDirect3DDevice7** device) override;

    IDirectDraw7* DirectDrawObject() const { return directDraw_.Get(); }

  private:
    ComPtr<IDirectDraw7> directDraw_;
};

// D3D_OK when `surface` can be rendered into by a device of `directDraw`.
HRESULT CheckRenderTarget(IDirectDraw7* directDraw, IDirectDrawSurface7* surface);

} // namespace platform::d3d
