// TGxDirect3D: device set-up and release, the drawing state, textures and the error box.
#include "effects3d/UGxDx3D.h"

#include "effects3d/DXErrorText.h"
#include "effects3d/TextureFormat.h"
#include "platform/win/system.h"

namespace {

// The whole drawing state, set once: texel colour times the diffuse grey, the texel's own
// alpha, bilinear filtering, blending on and an alpha test every pixel passes. Only the two
// blend factors and the texture change afterwards.
struct TDrawingState {
    bool StageState; // a texture stage 0 state rather than a render state
    DWORD State;
    DWORD Value;
};

constexpr TDrawingState kDrawingStates[] = {
    {false, D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF},
    {false, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE},
    {false, D3DRENDERSTATE_DITHERENABLE, 1},
    {false, D3DRENDERSTATE_SPECULARENABLE, 0},
    {false, D3DRENDERSTATE_TEXTUREPERSPECTIVE, 1},
    {true, D3DTSS_TEXCOORDINDEX, 0},
    {true, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {true, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {true, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {true, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {true, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {true, D3DTSS_MINFILTER, D3DTFN_LINEAR},
    {true, D3DTSS_MAGFILTER, D3DTFG_LINEAR},
    {false, D3DRENDERSTATE_ANTIALIAS, D3DANTIALIAS_NONE},
    {false, D3DRENDERSTATE_EDGEANTIALIAS, 0},
    {false, D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
    {false, D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
    {false, D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE},
    {false, D3DRENDERSTATE_ALPHABLENDENABLE, 1},
    {false, D3DRENDERSTATE_ALPHAREF, 0},
    {false, D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL},
    {false, D3DRENDERSTATE_ALPHATESTENABLE, 1},
};

DDSURFACEDESC2 DescriptionOf(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc{};
    surface->GetSurfaceDesc(&desc);
    return desc;
}

} // namespace

TGxDirect3D::TGxDirect3D(HWND window, IDirectDraw7* directDraw, IDirectDrawSurface7* backBuffer)
    : WindowHandle(window), DDObject(directDraw), BackBuffer(backBuffer)
{
    Ready = InitDevice();
}

TGxDirect3D::~TGxDirect3D()
{
    ReleaseDevice();
}

bool TGxDirect3D::InitDevice()
{
    D3D = nullptr;
    // Without the display's objects its own set-up has failed and the shell is closing; a
    // second message would only repeat that.
    if (!DDObject || !BackBuffer)
        return false;
    HRESULT result = DDObject->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(D3D.ReleaseAndGetAddressOf()));
    if (FAILED(result) || !D3D) {
        ReportError(result, "DirectDraw.QueryInterface");
        return false;
    }
    // There may be no hardware device; the software one is the fallback, without a word.
    result = D3D->CreateDevice(IID_IDirect3DHALDevice, BackBuffer.Get(), Device.ReleaseAndGetAddressOf());
    if (FAILED(result) || !Device)
        result = D3D->CreateDevice(IID_IDirect3DRGBDevice, BackBuffer.Get(), Device.ReleaseAndGetAddressOf());
    if (FAILED(result) || !Device) {
        ReportError(result, "Not D3D");
        return false;
    }
    result = SetViewportOver(BackBuffer.Get());
    if (FAILED(result)) {
        ReportError(result, "D3DDevice.SetViewport");
        return false;
    }
    SetDrawingStates();
    return true;
}

HRESULT TGxDirect3D::SetViewportOver(IDirectDrawSurface7* target)
{
    const DDSURFACEDESC2 desc = DescriptionOf(target);
    Viewport = D3DVIEWPORT7{0, 0, desc.dwWidth, desc.dwHeight, 0.0f, 1.0f};
    return Device->SetViewport(&Viewport);
}

void TGxDirect3D::SetDrawingStates()
{
    D3DMATERIAL7 material{};
    material.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    material.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    Device->SetMaterial(&material);
    for (const TDrawingState& s : kDrawingStates) {
        if (s.StageState)
            Device->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(s.State), s.Value);
        else
            Device->SetRenderState(D3DRENDERSTATETYPE(s.State), s.Value);
    }
}

bool TGxDirect3D::ReleaseDevice()
{
    Device = nullptr;
    D3D = nullptr;
    return true;
}

bool TGxDirect3D::Retarget(IDirectDrawSurface7* backBuffer)
{
    if (!backBuffer)
        return false;
    BackBuffer = backBuffer;
    if (!Device)
        return false;
    if (FAILED(Device->SetRenderTarget(backBuffer, 0)))
        return false;
    return SUCCEEDED(SetViewportOver(backBuffer));
}

ComPtr<IDirectDrawSurface7> TGxDirect3D::CreateTexture(DWORD width, DWORD height)
{
    D3DDEVICEDESC7 caps{};
    HRESULT result = Device->GetCaps(&caps);
    if (FAILED(result)) {
        ReportError(result, "D3DDevice.GetCaps");
        return nullptr;
    }
    DDSURFACEDESC2 desc = TextureSurfaceDesc(caps, width, height);
    // A failed enumeration still counts whatever format it chose before it failed.
    result = Device->EnumTextureFormats(&TGxDirect3D::FindTextureFormat, &desc.ddpfPixelFormat);
    if (FAILED(result))
        ReportError(result, "D3DDevice.EnumTextureFormats");
    if (desc.ddpfPixelFormat.dwRGBBitCount == 0)
        return nullptr;

    // The texture belongs to the DirectDraw object behind the device's render target.
    ComPtr<IDirectDraw7> owner;
    {
        ComPtr<IDirectDrawSurface7> target;
        Device->GetRenderTarget(target.ReleaseAndGetAddressOf());
        result = DDERR_INVALIDOBJECT;
        if (target)
            result = target->GetDDInterface(reinterpret_cast<void**>(owner.ReleaseAndGetAddressOf()));
    }
    ComPtr<IDirectDrawSurface7> texture;
    if (owner)
        result = owner->CreateSurface(&desc, texture.ReleaseAndGetAddressOf(), nullptr);
    if (FAILED(result) || !texture) {
        ReportError(FAILED(result) ? result : DDERR_GENERIC, "DD7.CreateSurface");
        return nullptr;
    }
    DDCOLORKEY black{0, 0};
    texture->SetColorKey(DDCKEY_SRCBLT, &black);
    return texture;
}

HRESULT TGxDirect3D::FindTextureFormat(DDPIXELFORMAT* format, void* place)
{
    if (!format || !place || !IsEffectTextureFormat(*format))
        return DDENUMRET_OK;
    *static_cast<DDPIXELFORMAT*>(place) = *format;
    return DDENUMRET_CANCEL;
}

void TGxDirect3D::ReportError(HRESULT code, const std::string& operation)
{
    const std::string text = operation + ": \r" + DXErrorText(code);
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_ICONERROR);
}
