// The software DirectDraw object: cooperative level, display mode, surface creation.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/device_state.h"

#include <memory>

namespace platform::ddraw {

// Implements the IDirectDraw7 interface as a reference-counted object that keeps its device state
// behind a shared pointer. Callers use the virtual methods, while code that knows the concrete
// class can also reach the state directly through State().
class DirectDraw final : public RefCounted<IDirectDraw7> {
  public:
    static DirectDraw* From(IDirectDraw7* directDraw);

    DirectDraw();
    ~DirectDraw() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) override;
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;
    HRESULT GetMonitorFrequency(DWORD* hertz) override;
    HRESULT FlipToGDISurface() override;
    HRESULT RestoreAllSurfaces() override;

    // Hands out a plain reference that adds no owner: it dangles once the last shared_ptr to the
    // state is gone, and state_ must not be null here.
    DeviceState& State() { return *state_; }

  private:
    HRESULT CreatePrimary(const DDSURFACEDESC2& desc, IDirectDrawSurface7** surface);
    void LeaveExclusive();

    // Shared ownership: a holder of a copy keeps the state alive even after this object is
    // destroyed.
    std::shared_ptr<DeviceState> state_;
};

} // namespace platform::ddraw
