// What one DirectDraw object and all its surfaces share.
#include "platform/ddraw/device_state.h"

#include "platform/ddraw/display_info.h"
#include "platform/ddraw/surface.h"
#include "platform/win/native_window.h"

namespace platform::ddraw {

// Answers which size and format the display has, and marks surfaces lost when the full-screen
// window goes inactive. Both display queries use the mode only while exclusive and modeSet hold
// together, and the desktop otherwise. WatchWindow keeps at most one activation listener, and
// destruction removes it.
DeviceState::~DeviceState()
{
    WatchWindow(nullptr, {});
}

PixelLayout DeviceState::DisplayLayout() const
{
    return exclusive && modeSet ? modeLayout : Desktop().layout;
}

SIZE DeviceState::DisplaySize() const
{
    if (exclusive && modeSet)
        return {modeWidth, modeHeight};
    const DesktopMode desktop = Desktop();
    return {desktop.width, desktop.height};
}

bool DeviceState::CanRestore() const
{
    if (restoreBlocked)
        return false;
    return !(exclusive && SdlWindowOf(window) && !IsWindowActive(window));
}

void DeviceState::LoseVideoSurfaces()
{
    for (Surface* s : surfaces)
        if (s->CanBeLost())
            s->MarkLost();
}

void DeviceState::WatchWindow(HWND target, std::weak_ptr<DeviceState> self)
{
    // Watching the same window again keeps its listener; if the earlier registration left
    // listener_ at 0, it is tried again.
    if (watched_ == target && (listener_ != 0 || !target))
        return;
    if (listener_ != 0)
        RemoveActivationListener(watched_, listener_);
    watched_ = target;
    listener_ = 0;
    if (!target)
        return;
    // The weak pointer keeps the listener from prolonging the state's life.
    listener_ = AddActivationListener(target, [self = std::move(self)](bool active) {
        if (auto state = self.lock(); state && !active && state->exclusive)
            state->LoseVideoSurfaces();
    });
}

void DeviceState::Present(const PixelView& picture, HWND target, bool letterbox)
{
    ++presents;
    presenter_.Show(target, picture, letterbox);
}

} // namespace platform::ddraw
