// TGxDirect3D: the Direct3D device over the display's back buffer, its fixed drawing state,
// effect textures and the quads that draw them.
#pragma once

#include "effects3d/EffectTexture.h"
#include "platform/com.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/types.h"

#include <memory>
#include <string>

class TGxDirect3D {
  public:
    // Takes references to the display's DirectDraw object and back buffer and sets the device
    // up; the object exists whether or not that worked (Ready says which).
    TGxDirect3D(HWND window, IDirectDraw7* directDraw, IDirectDrawSurface7* backBuffer);
    // Lets go of the device, then of the DirectDraw object and the back buffer. Every effect
    // texture must be freed before.
    ~TGxDirect3D();
    TGxDirect3D(const TGxDirect3D&) = delete;
    TGxDirect3D& operator=(const TGxDirect3D&) = delete;

    bool InitDevice();
    void SetDrawingStates();
    bool ReleaseDevice();

    // Points the device at the display's new back buffer after the display has made its
    // surfaces anew (Alt+Enter), with a viewport over the whole of it. The drawing state and
    // every texture stay. False when there is no device or it refuses the surface.
    bool Retarget(IDirectDrawSurface7* backBuffer);

    // An A4R4G4B4 texture of at least width x height (the device may ask for powers of two or
    // squares), colour key black; null after a message box, or silently when the device has
    // no such format.
    ComPtr<IDirectDrawSurface7> CreateTexture(DWORD width, DWORD height);
    // Enumeration callback: copies the first effect-capable format to `place` and stops.
    static HRESULT FindTextureFormat(DDPIXELFORMAT* format, void* place);
    // The modal error box: "operation: \r" and the code's text.
    static void ReportError(HRESULT code, const std::string& operation);

    // A bitmap resource of that name, else the file, as an effect texture; null when neither
    // exists (silently) or the texture cannot be made.
    std::unique_ptr<TEffectTexture> LoadEffect(const std::string& fileName);
    // An effect texture from a bitmap the caller loaded and still owns; null without a
    // bitmap or when the texture cannot be made.
    std::unique_ptr<TEffectTexture> EffectFromBitmap(HBITMAP bitmap);
    // Lets go of the record and its texture; null does nothing.
    static void FreeEffect(std::unique_ptr<TEffectTexture> effect);
    // One quad with its top-left corner at (x, y) in back-buffer pixels; answers the draw's
    // result. Only between the scene's BeginScene and EndScene.
    HRESULT DrawEffect(int x, int y, const TEffectTexture& effect);
    // The bitmap's pixels as effect texels at the texture's top-left. 24-bit bitmaps are read
    // directly; any other depth is first copied into a 24-bit picture through GDI.
    ComPtr<IDirectDrawSurface7> TextureFromBitmap(HBITMAP bitmap);
    // A triangle strip over `rect`: left-top, right-top, left-bottom, right-bottom.
    static void BuildQuad(D3DTLVERTEX (&vertices)[4], const RECT& rect, int intensity);

    bool Ready = false;
    HWND WindowHandle = nullptr;
    ComPtr<IDirectDraw7> DDObject;
    ComPtr<IDirectDrawSurface7> BackBuffer;
    ComPtr<IDirect3D7> D3D;
    ComPtr<IDirect3DDevice7> Device;
    D3DVIEWPORT7 Viewport{};

  private:
    HRESULT SetViewportOver(IDirectDrawSurface7* target);
};
