// What one DirectDraw object and all its surfaces share: cooperative level, display mode,
// the list of live surfaces and the presenter.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/presenter.h"
#include "platform/pixel_layout.h"

#include <memory>
#include <vector>

namespace platform::ddraw {

class Surface;

// Surfaces hold this by shared pointer, so a surface released after its DirectDraw object
// still finds its state.
class DeviceState {
  public:
    DeviceState() = default;
    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;
    ~DeviceState();

    IDirectDraw7* owner = nullptr; // cleared when the DirectDraw object goes
    HWND window = nullptr;
    bool exclusive = false;
    bool modeSet = false;
    int modeWidth = 0;
    int modeHeight = 0;
    PixelLayout modeLayout;
    bool restoreBlocked = false;
    int presents = 0;
    std::vector<Surface*> surfaces;
    Surface* primary = nullptr;

    // The format of the display: the mode's in exclusive full screen, else the desktop's.
    PixelLayout DisplayLayout() const;
    SIZE DisplaySize() const;

    // Restoring needs the display back: not while a full-screen window is inactive.
    bool CanRestore() const;
    void LoseVideoSurfaces();

    // Follows the window's activity while in exclusive mode; pass null to stop.
    void WatchWindow(HWND window, std::weak_ptr<DeviceState> self);

    void Present(const PixelView& picture, HWND target, bool letterbox);
    // True when presents to `target` now wait for the blank themselves (a renderer's vsync).
    bool SyncPresentsToBlank(HWND target) { return presenter_.SyncToBlank(target); }

  private:
    Presenter presenter_;
    HWND watched_ = nullptr;
    int listener_ = 0;
};

} // namespace platform::ddraw
