// The software DirectDraw object: cooperative level, display mode, surface creation.
#include "platform/ddraw/direct_draw.h"

#include "platform/ddraw/clipper.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/surface.h"
#include "platform/ddraw/surface_format.h"
#include "platform/ddraw/test_hooks.h"
#include "platform/ddraw/vertical_blank.h"
#include "platform/surface_limits.h"
#include "platform/win/native_window.h"
#include "platform/win/system.h"

#include <map>
#include <typeinfo>

// Creates the DirectDraw object and, through it, surfaces, clippers and palettes. The object and
// its surfaces share one DeviceState, which holds the cooperative level, the mode and the primary
// and can outlive the object. SetCooperativeLevel opens the way for SetDisplayMode, and both shape
// what CreateSurface makes of a primary. Leaving exclusive mode or changing the display mode loses
// the video surfaces first, so the program must restore and reload them. Several calls ask the
// test hooks for an injected failure before they touch any state.
const IID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const IID IID_IDirectDrawSurface7 = {0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

namespace platform {
namespace {

// Orders IIDs by their raw bytes. The order has no meaning beyond being consistent, which is all
// the map needs; an IID has no padding (4 + 2 + 2 + 8 bytes), so equal ids always compare equal.
struct IidLess {
    bool operator()(const IID& a, const IID& b) const { return std::memcmp(&a, &b, sizeof(IID)) < 0; }
};

std::map<IID, DirectDrawInterfaceFactory, IidLess>& InterfaceFactories()
{
    // Built on first use, so another file may register an interface from a static initialiser
    // without depending on the order in which files are initialised.
    static std::map<IID, DirectDrawInterfaceFactory, IidLess> factories;
    return factories;
}

} // namespace

void RegisterDirectDrawInterface(const IID& iid, DirectDrawInterfaceFactory factory)
{
    // Assignment through the index overwrites an earlier factory; insert or emplace would keep the
    // old one.
    InterfaceFactories()[iid] = std::move(factory);
}

} // namespace platform

namespace platform::ddraw {
namespace {

// Unsigned like the description fields, so that sizes are compared before they are converted to
// int. A width of 0xFFFFFFFF is then too large rather than -1.
constexpr DWORD kLargestSide = DWORD(kLargestSurfaceSide);
constexpr DWORD kLargestTexture = DWORD(kLargestTextureSide);
// Counts back buffers only, so the longest chain has four surfaces.
constexpr DWORD kLongestFlipChain = 3;

} // namespace

// Gives null for a null pointer or another implementation of the interface. The null test must
// come first, because typeid on a dereferenced null pointer throws.
DirectDraw* DirectDraw::From(IDirectDraw7* directDraw)
{
    // The class is final: an exact type test is enough, and cheaper than a dynamic_cast
    // on every blit.
    return directDraw && typeid(*directDraw) == typeid(DirectDraw) ? static_cast<DirectDraw*>(directDraw) : nullptr;
}

DirectDraw::DirectDraw() : state_(std::make_shared<DeviceState>())
{
    // A plain pointer without a reference: a counted one would form a cycle with state_ and keep
    // the object alive for good.
    state_->owner = this;
}

DirectDraw::~DirectDraw()
{
    LeaveExclusive();
    // Surfaces may still hold the state, so the pointer to the dying object has to go.
    state_->owner = nullptr;
}

HRESULT DirectDraw::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IDirectDraw7) {
        // The reference handed out belongs to the caller. The factory path below adds none, so a
        // factory must supply its own.
        AddRef();
        *object = static_cast<IDirectDraw7*>(this);
        return S_OK;
    }
    auto& factories = InterfaceFactories();
    if (auto it = factories.find(riid); it != factories.end())
        return it->second(this, object);
    return E_NOINTERFACE;
}

// Does nothing outside exclusive mode, so the destructor and SetCooperativeLevel can call it
// without asking. It uses s.window, so it must run before that field is changed to another window.
void DirectDraw::LeaveExclusive()
{
    DeviceState& s = *state_;
    if (!s.exclusive)
        return;
    s.LoseVideoSurfaces();
    SetExclusiveScreen(s.window, 0, 0);
    s.exclusive = false;
    s.modeSet = false;
    s.WatchWindow(nullptr, {});
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    if (HRESULT injected = InjectedFailure("SetCooperativeLevel"))
        return injected;
    const bool fullScreen = flags & DDSCL_FULLSCREEN;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    const bool normal = flags & DDSCL_NORMAL;
    // Accepts exactly two combinations. 0x11 (full screen and exclusive) and 0x8 (normal) pass;
    // 0x1 fails the first test, while 0 and 0x19 fail the second. Other bits, such as
    // DDSCL_ALLOWREBOOT, are ignored.
    if (fullScreen != exclusive || normal == fullScreen)
        return DDERR_INVALIDPARAMS;
    DeviceState& s = *state_;
    if (!fullScreen) {
        LeaveExclusive();
        s.window = window;
        return DD_OK;
    }
    // Releases the old window while s.window still names it. This also clears modeSet, so the new
    // window needs its own SetDisplayMode; repeating the call for the same window keeps the mode.
    if (s.exclusive && s.window != window)
        LeaveExclusive();
    s.window = window;
    s.exclusive = true;
    // The shared pointer converts to a weak one here, so watching the window does not keep the
    // state alive.
    s.WatchWindow(window, state_);
    if (s.modeSet)
        SetExclusiveScreen(window, s.modeWidth, s.modeHeight);
    return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD)
{
    if (HRESULT injected = InjectedFailure("SetDisplayMode"))
        return injected;
    DeviceState& s = *state_;
    if (!s.exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return DDERR_INVALIDMODE;
    // A layout set by a test wins over the usual one. A depth that neither knows fails here,
    // before any state has changed.
    auto layout = ModeLayoutOverride(int(bitsPerPixel));
    if (!layout)
        layout = DefaultModeLayout(int(bitsPerPixel));
    if (!layout)
        return DDERR_INVALIDMODE;
    // Setting the same mode again spares the surfaces. The layout is compared as well, since two
    // 16-bit modes can differ only in their channel masks.
    const bool changed =
        !s.modeSet || s.modeWidth != int(width) || s.modeHeight != int(height) || !(s.modeLayout == *layout);
    if (changed)
        s.LoseVideoSurfaces();
    s.modeSet = true;
    s.modeWidth = int(width);
    s.modeHeight = int(height);
    s.modeLayout = *layout;
    // The program keeps the layout it asked for, whatever real mode SDL finds.
    SetExclusiveScreen(s.window, int(width), int(height));
    return DD_OK;
}

// Drops the mode but not the cooperative level, so SetDisplayMode may follow directly. Without a
// mode it succeeds and loses nothing.
HRESULT DirectDraw::RestoreDisplayMode()
{
    DeviceState& s = *state_;
    if (!s.modeSet)
        return DD_OK;
    s.LoseVideoSurfaces();
    s.modeSet = false;
    if (s.exclusive)
        SetExclusiveScreen(s.window, 0, 0);
    return DD_OK;
}

// Makes the one primary of this state, with its back buffers if it flips. Every check comes before
// the first allocation, so a refused call leaves nothing behind.
HRESULT DirectDraw::CreatePrimary(const DDSURFACEDESC2& desc, IDirectDrawSurface7** surface)
{
    DeviceState& s = *state_;
    if (s.primary)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    // Size and format come from the display; a caller that names its own is refused rather than
    // overruled.
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    const DWORD caps = desc.ddsCaps.dwCaps;
    const bool flip = caps & DDSCAPS_FLIP;
    DWORD backCount = 0;
    if (flip) {
        if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT))
            return DDERR_INVALIDCAPS;
        backCount = desc.dwBackBufferCount;
        if (backCount == 0 || backCount > kLongestFlipChain)
            return DDERR_INVALIDPARAMS;
        if (!s.exclusive)
            return DDERR_NOEXCLUSIVEMODE;
    }
    const SIZE size = s.DisplaySize();
    SurfaceParams params;
    // The cooperative level decides the kind, not the flip flag: an exclusive primary without back
    // buffers is a FrontBuffer too.
    params.kind = s.exclusive ? SurfaceKind::FrontBuffer : SurfaceKind::WindowPrimary;
    params.width = size.cx;
    params.height = size.cy;
    params.layout = s.DisplayLayout();
    params.caps = caps | (flip ? DDSCAPS_FRONTBUFFER : 0u);
    params.caps2 = desc.ddsCaps.dwCaps2;
    // Adopt takes over the reference that new created. Until Detach passes it to the caller, an
    // early exit would free the surface.
    auto front = ComPtr<Surface>::Adopt(new Surface(state_, params));
    SurfaceParams backParams = params;
    backParams.kind = SurfaceKind::BackBuffer;
    // With caps 0x218 (primary, flip, complex) the front gets 0x238 and each back buffer 0x1C: the
    // primary and front bits go, the back buffer bit comes in.
    backParams.caps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) | DDSCAPS_BACKBUFFER;
    for (DWORD i = 0; i < backCount; ++i)
        front->AttachBackBuffer(ComPtr<Surface>::Adopt(new Surface(state_, backParams)));
    // Set only when the chain is complete, and without a reference, so the state does not keep the
    // primary alive.
    s.primary = front.Get();
    *surface = front.Detach();
    return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2) || outer)
        return DDERR_INVALIDPARAMS;
    // Comes after the argument checks, so a malformed call does not use up an armed failure.
    if (HRESULT injected = InjectedFailure("CreateSurface"))
        return injected;
    // Without DDSD_CAPS the caps fields may hold anything, so they are not read and a plain
    // offscreen surface is assumed.
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    const DWORD caps2 = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps2 : 0u;
    if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY))
        return DDERR_INVALIDCAPS;
    // Surfaces over caller memory are not needed here.
    if (desc->dwFlags & (DDSD_LPSURFACE | DDSD_PITCH))
        return DDERR_UNSUPPORTED;
    // Must precede the size checks below: a primary comes without width and height, which they
    // would reject.
    if (caps & DDSCAPS_PRIMARYSURFACE)
        return CreatePrimary(*desc, surface);
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        return DDERR_INVALIDCAPS;
    if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 || desc->dwHeight == 0 ||
        desc->dwWidth > kLargestSide || desc->dwHeight > kLargestSide)
        return DDERR_INVALIDPARAMS;
    // The 3D device reports its texture maximum; a larger texture would only fail later, at
    // the first draw, after a huge allocation.
    if ((caps & DDSCAPS_TEXTURE) && (desc->dwWidth > kLargestTexture || desc->dwHeight > kLargestTexture))
        return DDERR_INVALIDPARAMS;
    SurfaceParams params;
    params.width = int(desc->dwWidth);
    params.height = int(desc->dwHeight);
    // Without a format of its own the surface takes the display's at this moment, which lets it be
    // blitted to a primary of the same layout without conversion.
    if (desc->dwFlags & DDSD_PIXELFORMAT) {
        auto layout = LayoutFromPixelFormat(desc->ddpfPixelFormat);
        if (!layout)
            return DDERR_INVALIDPIXELFORMAT;
        params.layout = *layout;
    } else {
        params.layout = state_->DisplayLayout();
    }
    params.caps = caps;
    params.caps2 = caps2;
    if (desc->dwFlags & DDSD_CKSRCBLT)
        params.key = desc->ddckCKSrcBlt.dwColorSpaceLowValue;
    *surface = new Surface(state_, params);
    return DD_OK;
}

HRESULT DirectDraw::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (outer)
        return DDERR_INVALIDPARAMS;
    if (HRESULT injected = InjectedFailure("CreateClipper"))
        return injected;
    *clipper = new Clipper();
    return DD_OK;
}

HRESULT DirectDraw::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer)
{
    if (!palette)
        return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (!(flags & DDPCAPS_8BIT) || !entries || outer)
        return DDERR_INVALIDPARAMS;
    *palette = new Palette(entries);
    return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC2* desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    const SIZE size = state_->DisplaySize();
    const PixelLayout layout = state_->DisplayLayout();
    *desc = DDSURFACEDESC2{};
    // Resetting the description restored dwSize and cleared stale flags, so only these four groups
    // of fields count as answered.
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = DWORD(size.cx);
    desc->dwHeight = DWORD(size.cy);
    desc->lPitch = LONG(size.cx * layout.BytesPerPixel());
    desc->ddpfPixelFormat = PixelFormatOf(layout);
    return DD_OK;
}

HRESULT DirectDraw::WaitForVerticalBlank(DWORD, HANDLE)
{
    // Where a renderer presents, its vsync is the blank and the present itself waits for
    // it; elsewhere the display's refresh beat on the monotonic clock stands in.
    NoteWaitForBlank();
    // When the present will wait by itself, sleeping here too could cost a second refresh period
    // per frame.
    if (!state_->SyncPresentsToBlank(state_->window))
        SleepUntilNextBlank(RefreshPeriod(state_->window));
    return DD_OK;
}

HRESULT DirectDraw::GetMonitorFrequency(DWORD* hertz)
{
    if (!hertz)
        return DDERR_INVALIDPARAMS;
    const int rate = RefreshRate(state_->window);
    *hertz = DWORD(rate);
    // The rate is written even on failure, so a caller that ignores the result reads what
    // RefreshRate gave, such as 0.
    return rate > 0 ? DD_OK : DDERR_UNSUPPORTED;
}

HRESULT DirectDraw::FlipToGDISurface()
{
    // Enough of the desktop for a message box: the window leaves full screen. Our own
    // state stays exclusive; the program is about to end.
    if (state_->exclusive)
        SetExclusiveScreen(state_->window, 0, 0);
    return DD_OK;
}

HRESULT DirectDraw::RestoreAllSurfaces()
{
    // Walks a copy, so a change to the live list during Restore cannot invalidate the loop. The
    // first failure ends it, and surfaces restored before that stay restored.
    const std::vector<Surface*> surfaces = state_->surfaces;
    for (Surface* s : surfaces)
        if (HRESULT hr = s->Restore(); FAILED(hr))
            return hr;
    return DD_OK;
}

} // namespace platform::ddraw

HRESULT DirectDrawCreateEx(GUID* driver, void** directDraw, REFIID iid, IUnknown* outer)
{
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    // Only the version 7 interface can be requested here; others are reached through
    // QueryInterface on the finished object.
    if (driver || outer || !(iid == IID_IDirectDraw7))
        return DDERR_INVALIDPARAMS;
    *directDraw = static_cast<IDirectDraw7*>(new platform::ddraw::DirectDraw());
    return DD_OK;
}
