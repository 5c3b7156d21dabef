// A software DirectDraw surface: pixels in memory, colour key, lock and DC, loss.
#pragma once

#include "platform/ddraw/blitters.h"
#include "platform/ddraw/clipper.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/device_state.h"
#include "platform/ddraw/key_runs.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/pixel_memory.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ddraw {

enum class SurfaceKind {
    Offscreen,     // plain surfaces and textures
    WindowPrimary, // the desktop seen through a window: holds only the client area
    FrontBuffer,   // the primary in exclusive full screen
    BackBuffer,    // attached to a front buffer, owned by its chain
};

struct SurfaceParams {
    SurfaceKind kind = SurfaceKind::Offscreen;
    int width = 0;
    int height = 0;
    PixelLayout layout;
    DWORD caps = 0;
    DWORD caps2 = 0;
    std::optional<std::uint32_t> key;
};

// Pixel memory with rows padded to 16 bytes, zero when allocated.
struct PixelStore {
    PixelMemory bytes;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;

    void Allocate(int w, int h, int bytesPerPixel);
};

class Surface final : public RefCounted<IDirectDrawSurface7> {
  public:
    static Surface* From(IDirectDrawSurface7* surface);

    Surface(std::shared_ptr<DeviceState> state, const SurfaceParams& params);
    ~Surface() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT GetClipper(IDirectDrawClipper** clipper) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT GetPalette(IDirectDrawPalette** palette) override;
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(RECT* rect) override;
    HRESULT Restore() override;
    HRESULT IsLost() override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) override;
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* effects) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetDDInterface(void** directDraw) override;

    // Platform-private.
    PixelView Pixels() const;
    SurfaceKind Kind() const { return kind_; }
    bool Lost() const { return lost_; }
    bool CanBeLost() const;
    void MarkLost();
    // The pixels changed behind the blitters' back (a lock, a DC, a 3D render).
    void ContentsChanged();
    void AttachBackBuffer(ComPtr<Surface> back);

  private:
    HRESULT CheckUsable() const;
    std::optional<SourceKey> Key() const;
    void EnsureWindowPicture();
    HWND PresentTarget() const;
    void ShowIfVisible();
    Surface& ChainFront();
    void FillDescription(DDSURFACEDESC2& desc) const;

    void CopyFrom(Surface& source, int x, int y, const RECT& sourceRect, const SourceKey* key);
    void StretchFrom(Surface& source, const RECT& destRect, const RECT& clip, const RECT& sourceRect,
                     const SourceKey* key);
    HRESULT BltToWindow(RECT* screenRect, Surface& source, const RECT& sourceRect, const SourceKey* key);

    std::shared_ptr<DeviceState> state_;
    SurfaceKind kind_;
    int width_;
    int height_;
    PixelLayout layout_;
    DWORD caps_;
    DWORD caps2_;
    std::optional<std::uint32_t> key_;
    const Blitters* blitters_;
    PixelStore store_;
    KeyRunTable runs_;
    int keyedReadsSinceChange_ = 0;

    bool lost_ = false;
    bool locked_ = false;
    HDC dc_ = nullptr;
    ComPtr<IDirectDrawClipper> clipper_;
    ComPtr<Palette> palette_;

    // Flip chain: the front owns its back buffers; each back buffer knows its front.
    std::vector<ComPtr<Surface>> backBuffers_;
    Surface* front_ = nullptr;
    bool orphaned_ = false;
};

} // namespace platform::ddraw
