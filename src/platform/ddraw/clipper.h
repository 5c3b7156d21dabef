// The clipper that binds a window-mode primary to its window.
#pragma once

#include "platform/ddraw/ddraw.h"

namespace platform::ddraw {

class Clipper final : public RefCounted<IDirectDrawClipper> {
  public:
    static Clipper* From(IDirectDrawClipper* clipper);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* window) override;

    HWND Window() const { return window_; }

  private:
    HWND window_ = nullptr;
};

} // namespace platform::ddraw
