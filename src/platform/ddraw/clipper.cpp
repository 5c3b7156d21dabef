// The clipper that binds a window-mode primary to its window.
#include "platform/ddraw/clipper.h"

#include "platform/ddraw/test_hooks.h"

namespace platform::ddraw {

Clipper* Clipper::From(IDirectDrawClipper* clipper)
{
    // Yields null for a null pointer or an implementation other than this class, so callers must
    // test the result.
    return dynamic_cast<Clipper*>(clipper);
}

HRESULT Clipper::QueryInterface(REFIID, void** object)
{
    // Cleared before failing, so the caller is not left with a stale pointer.
    if (object)
        *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Clipper::SetHWnd(DWORD, HWND window)
{
    // An injected failure returns before `window_` changes, keeping the earlier binding.
    if (HRESULT injected = InjectedFailure("SetHWnd"))
        return injected;
    window_ = window;
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window)
{
    if (!window)
        return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

} // namespace platform::ddraw
