// The Direct3D object, the interface identifiers, and the hook that lets DirectDraw
// objects answer IID_IDirect3D7.
#include "platform/d3d/direct3d.h"

#include "platform/d3d/device.h"
#include "platform/d3d/test_hooks.h"
#include "platform/ddraw/ddraw_internal.h"

// Defined beside the registration below: whoever names IID_IDirect3D7 links this file,
// and with it the DirectDraw objects' answer to it.
const IID IID_IDirect3D7 = {0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
const IID IID_IDirect3DHALDevice = {0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
const IID IID_IDirect3DTnLHalDevice = {0xF5049E78, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
const IID IID_IDirect3DRGBDevice = {0xA4665C60, 0x2673, 0x11CF, {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

namespace platform::d3d {
namespace {

const bool registered = [] {
    RegisterDirectDrawInterface(IID_IDirect3D7, [](IDirectDraw7* directDraw, void** object) -> HRESULT {
        *object = nullptr;
        if (HRESULT injected = InjectedFailure("QueryInterface"))
            return injected;
        *object = static_cast<IDirect3D7*>(new Direct3D(directDraw));
        return S_OK;
    });
    return true;
}();

} // namespace

Direct3D::Direct3D(IDirectDraw7* directDraw) : directDraw_(directDraw) {}

HRESULT Direct3D::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IDirect3D7) {
        AddRef();
        *object = static_cast<IDirect3D7*>(this);
        return S_OK;
    }
    // The other interfaces of the object are the DirectDraw object's.
    return directDraw_->QueryInterface(riid, object);
}

HRESULT CheckRenderTarget(IDirectDraw7* directDraw, IDirectDrawSurface7* surface)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    const PixelView pixels = SurfacePixels(surface);
    if (!pixels.rows)
        return DDERR_INVALIDOBJECT;
    void* owner = nullptr;
    if (FAILED(surface->GetDDInterface(&owner)) || !owner)
        return DDERR_INVALIDOBJECT;
    auto ownerObject = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(owner));
    if (ownerObject.Get() != directDraw)
        return DDERR_INVALIDOBJECT;
    if (pixels.layout.IsPalettised())
        return DDERR_INVALIDPIXELFORMAT;
    if (SurfaceIsLost(surface))
        return DDERR_SURFACELOST;
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* renderTarget, IDirect3DDevice7** device)
{
    if (!device)
        return DDERR_INVALIDPARAMS;
    *device = nullptr;
    if (HRESULT injected = InjectedCreateDeviceFailure(deviceClass))
        return injected;
    // Only the software rasteriser exists; there is no hardware to make a HAL device on.
    if (deviceClass == IID_IDirect3DHALDevice || deviceClass == IID_IDirect3DTnLHalDevice)
        return D3DERR_NOTAVAILABLE;
    if (!(deviceClass == IID_IDirect3DRGBDevice))
        return DDERR_INVALIDPARAMS;
    if (HRESULT usable = CheckRenderTarget(directDraw_.Get(), renderTarget))
        return usable;
    *device = new Device(this, renderTarget);
    return D3D_OK;
}

} // namespace platform::d3d
