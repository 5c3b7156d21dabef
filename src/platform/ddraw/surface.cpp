// A software DirectDraw surface: description, colour key, lock, DC, loss and the chain.
#include "platform/ddraw/surface.h"

#include "platform/ddraw/ddraw_testing.h"
#include "platform/ddraw/display_info.h"
#include "platform/ddraw/surface_format.h"
#include "platform/ddraw/test_hooks.h"
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace platform::ddraw {

// Serves DirectDraw surface calls from a block of process memory. Lock and GetDC hand that memory
// out, and while either is open a further Lock answers DDERR_SURFACEBUSY; Unlock and ReleaseDC
// then discard the cached key runs and present the picture if the surface is a primary. Surfaces
// share one DeviceState, whose list each joins when constructed and leaves when destroyed. In a
// flip chain the front holds the references and the back buffers point back at it, which lets
// Restore revive the chain from whichever member is asked.
void PixelStore::Allocate(int w, int h, int bytesPerPixel)
{
    width = w;
    height = h;
    // Adding 15 and clearing the low four bits rounds up to a multiple of 16: 101 pixels of 2
    // bytes are 202 bytes and get a pitch of 208.
    pitch = (std::ptrdiff_t(w) * bytesPerPixel + 15) & ~std::ptrdiff_t(15);
    bytes = PixelMemory(std::size_t(pitch) * std::size_t(h));
}

Surface* Surface::From(IDirectDrawSurface7* surface)
{
    // The class is final: an exact type test is enough, and cheaper than a dynamic_cast
    // on every blit.
    return surface && typeid(*surface) == typeid(Surface) ? static_cast<Surface*>(surface) : nullptr;
}

Surface::Surface(std::shared_ptr<DeviceState> state, const SurfaceParams& params)
    : state_(std::move(state)), kind_(params.kind), width_(params.width), height_(params.height),
      layout_(params.layout), caps_(params.caps), caps2_(params.caps2), key_(params.key),
      blitters_(BlittersFor(params.layout.BytesPerPixel()))
{
    // The window-mode primary stands for the whole desktop but holds only what the
    // window shows, allocated when something is drawn there.
    if (kind_ != SurfaceKind::WindowPrimary)
        store_.Allocate(width_, height_, layout_.BytesPerPixel());
    // The list holds a plain pointer without a reference, so the destructor must take it out
    // again.
    state_->surfaces.push_back(this);
}

Surface::~Surface()
{
    // The DC was created over this surface's pixels, so it has to go before the members, and the
    // store with them, are destroyed.
    if (dc_)
        DeleteDC(dc_);
    auto& list = state_->surfaces;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (state_->primary == this)
        state_->primary = nullptr;
    // Releasing the front buffer ends the chain. A back buffer that someone still holds (a
    // 3D device's render target) stays a valid object, lost for good.
    for (ComPtr<Surface>& back : backBuffers_) {
        // This plain pointer would dangle once the front is gone. With it null, ChainFront answers
        // the back buffer itself, and orphaned_ makes Restore refuse it.
        back->front_ = nullptr;
        back->orphaned_ = true;
        back->lost_ = true;
    }
}

HRESULT Surface::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IDirectDrawSurface7) {
        AddRef();
        *object = static_cast<IDirectDrawSurface7*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The view only borrows the store. EnsureWindowPicture may reallocate that memory, so call it
// first and take the view afterwards.
PixelView Surface::Pixels() const
{
    return {store_.bytes.data(), store_.width, store_.height,
            store_.pitch,        layout_,      palette_ ? palette_->Rgb() : nullptr};
}

bool Surface::CanBeLost() const
{
    // The primary and its chain are display memory whatever the caps say.
    if (kind_ != SurfaceKind::Offscreen)
        return true;
    // Only offscreen surfaces in system memory and managed textures survive a loss.
    return !(caps_ & DDSCAPS_SYSTEMMEMORY) && !(caps2_ & DDSCAPS2_TEXTUREMANAGE);
}

void Surface::MarkLost()
{
    lost_ = true;
}

void Surface::ContentsChanged()
{
    // The runs and the read count both belong to the old pixels and key, so they are reset
    // together.
    runs_.Invalidate();
    keyedReadsSinceChange_ = 0;
}

void Surface::AttachBackBuffer(ComPtr<Surface> back)
{
    back->front_ = this;
    backBuffers_.push_back(std::move(back));
}

Surface& Surface::ChainFront()
{
    return front_ ? *front_ : *this;
}

HRESULT Surface::CheckUsable() const
{
    // Loss is answered before busy. Callers test the result as a condition, which works because
    // DD_OK is zero.
    if (lost_)
        return DDERR_SURFACELOST;
    if (locked_ || dc_)
        return DDERR_SURFACEBUSY;
    return DD_OK;
}

std::optional<SourceKey> Surface::Key() const
{
    if (!key_)
        return std::nullopt;
    // The mask is applied here and not in SetColorKey, so GetColorKey still returns the caller's
    // raw value. In a 5-5-5 layout without alpha, a key of 0xFFFF is compared as 0x7FFF.
    const std::uint32_t mask = SignificantBits(layout_);
    return SourceKey{*key_ & mask, mask};
}

void Surface::EnsureWindowPicture()
{
    if (kind_ != SurfaceKind::WindowPrimary)
        return;
    const SIZE client = ClientSize(PresentTarget());
    // A window with an empty client area still gets a store of one pixel by one.
    const int w = std::max<LONG>(client.cx, 1), h = std::max<LONG>(client.cy, 1);
    // A changed client size replaces the picture with zeroed memory; nothing is carried over. Lock
    // and GetDC call this only after ruling out an open lock or DC, whose pointers would otherwise
    // be left on the old memory.
    if (store_.width != w || store_.height != h)
        store_.Allocate(w, h, layout_.BytesPerPixel());
}

HWND Surface::PresentTarget() const
{
    // A clipper with a window takes precedence over the device's own window.
    if (auto* clipper = Clipper::From(clipper_.Get()); clipper && clipper->Window())
        return clipper->Window();
    return state_->window;
}

void Surface::ShowIfVisible()
{
    // The window's client area holds the picture at its own size; a window shown larger
    // (scaled, or resized by the player) letterboxes it as full screen does.
    if (kind_ == SurfaceKind::WindowPrimary)
        state_->Present(Pixels(), PresentTarget(), true);
    else if (kind_ == SurfaceKind::FrontBuffer)
        state_->Present(Pixels(), state_->window, true);
}

HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface)
{
    if (!caps || !surface)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (HRESULT injected = InjectedFailure("GetAttachedSurface"))
        return injected;
    // Back buffers are the only attachments that can be asked for, and with several in the chain
    // the first one is returned.
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || backBuffers_.empty())
        return DDERR_NOTFOUND;
    Surface* back = backBuffers_.front().Get();
    back->AddRef();
    *surface = back;
    return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper)
{
    if (HRESULT injected = InjectedFailure("SetClipper"))
        return injected;
    // Only this platform's own clippers are accepted; null passes and detaches the current one.
    if (clipper && !Clipper::From(clipper))
        return DDERR_INVALIDOBJECT;
    clipper_ = clipper;
    return DD_OK;
}

HRESULT Surface::GetClipper(IDirectDrawClipper** clipper)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = clipper_.Get();
    if (!*clipper)
        return DDERR_NOCLIPPERATTACHED;
    clipper_->AddRef();
    return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette)
{
    if (palette && !Palette::From(palette))
        return DDERR_INVALIDOBJECT;
    if (palette && !layout_.IsPalettised())
        return DDERR_INVALIDPIXELFORMAT;
    palette_ = Palette::From(palette);
    // The stored indices are unchanged but now stand for other colours, so a visible surface is
    // presented again without a call to ContentsChanged.
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::GetPalette(IDirectDrawPalette** palette)
{
    if (!palette)
        return DDERR_INVALIDPARAMS;
    *palette = palette_.Get();
    if (!*palette)
        return DDERR_NOPALETTEATTACHED;
    palette_->AddRef();
    return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key)
{
    if (HRESULT injected = InjectedFailure("SetColorKey"))
        return injected;
    if (!(flags & DDCKEY_SRCBLT))
        return DDERR_UNSUPPORTED;
    // One colour, not a range: the high value only matters for colour-space keys.
    if (key)
        key_ = key->dwColorSpaceLowValue;
    else
        key_.reset();
    // The pixels are the same, but runs cached for the old key no longer hold.
    ContentsChanged();
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* key)
{
    if (!key)
        return DDERR_INVALIDPARAMS;
    if (!(flags & DDCKEY_SRCBLT))
        return DDERR_UNSUPPORTED;
    if (!key_)
        return DDERR_NOCOLORKEY;
    key->dwColorSpaceLowValue = key->dwColorSpaceHighValue = *key_;
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(DDPIXELFORMAT* format)
{
    if (!format || format->dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    if (HRESULT injected = InjectedFailure("GetPixelFormat"))
        return injected;
    *format = PixelFormatOf(layout_);
    return DD_OK;
}

void Surface::FillDescription(DDSURFACEDESC2& desc) const
{
    // The caller's whole structure is overwritten, so GetSurfaceDesc and Lock check dwSize before
    // coming here.
    desc = DDSURFACEDESC2{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(width_);
    desc.dwHeight = DWORD(height_);
    // A window primary reports the desktop's size while its store has only the client area, or
    // nothing before the first use. The pitch is therefore computed from the desktop width, 2048
    // for 1024 pixels of 2 bytes, and Lock replaces it with the real one.
    desc.lPitch = kind_ == SurfaceKind::WindowPrimary ? LONG(width_ * layout_.BytesPerPixel()) : LONG(store_.pitch);
    desc.ddpfPixelFormat = PixelFormatOf(layout_);
    desc.ddsCaps.dwCaps = caps_;
    desc.ddsCaps.dwCaps2 = caps2_;
    // The video memory bits are added to the answer only; caps_ keeps what the surface was created
    // with.
    if (!(caps_ & DDSCAPS_SYSTEMMEMORY))
        desc.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    if (!backBuffers_.empty()) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = DWORD(backBuffers_.size());
    }
    if (key_) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt.dwColorSpaceLowValue = desc.ddckCKSrcBlt.dwColorSpaceHighValue = *key_;
    }
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    FillDescription(*desc);
    return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc)
{
    if (!dc)
        return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (HRESULT injected = InjectedFailure("GetDC"))
        return injected;
    if (lost_)
        return DDERR_SURFACELOST;
    // CheckUsable is not used here because it would answer busy for an open DC, which has its own
    // error code in this call.
    if (dc_)
        return DDERR_DCALREADYCREATED;
    if (locked_)
        return DDERR_SURFACEBUSY;
    EnsureWindowPicture();
    dc_ = CreatePixelDC(Pixels());
    if (!dc_)
        return DDERR_CANTCREATEDC;
    *dc = dc_;
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc)
{
    // A handle other than the one GetDC gave out is refused, and the open DC stays open.
    if (!dc_ || dc != dc_)
        return DDERR_NODC;
    DeleteDC(dc_);
    dc_ = nullptr;
    ContentsChanged();
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    if (HRESULT injected = InjectedFailure("Lock"))
        return injected;
    if (HRESULT usable = CheckUsable())
        return usable;
    EnsureWindowPicture();
    const PixelView view = Pixels();
    // The rectangle is checked against the memory actually held, which for a window primary is the
    // client area and not the desktop.
    if (rect && !FitsInside(*rect, view.width, view.height))
        return DDERR_INVALIDRECT;
    FillDescription(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->dwWidth = DWORD(view.width);
    desc->dwHeight = DWORD(view.height);
    desc->lPitch = LONG(view.pitch);
    // With a rectangle the pointer starts at its top left pixel, while width, height and pitch
    // still describe the whole picture.
    desc->lpSurface = rect ? view.At(rect->left, rect->top) : view.rows;
    locked_ = true;
    if (!(flags & DDLOCK_READONLY))
        ContentsChanged();
    return DD_OK;
}

HRESULT Surface::Unlock(RECT*)
{
    if (!locked_)
        return DDERR_NOTLOCKED;
    locked_ = false;
    // The flags given to Lock are not kept, so even a read-only lock ends as a change.
    ContentsChanged();
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::Restore()
{
    if (!lost_)
        return DD_OK;
    // An orphaned back buffer has no chain to come back with, so this is decided before the
    // display mode is looked at.
    if (orphaned_)
        return DDERR_INVALIDOBJECT;
    // Members of a full-screen chain also need exclusive mode and a set display mode; other
    // surfaces need only CanRestore.
    const bool needsMode = kind_ == SurfaceKind::FrontBuffer || kind_ == SurfaceKind::BackBuffer;
    if (!state_->CanRestore() || (needsMode && !(state_->exclusive && state_->modeSet)))
        return DDERR_WRONGMODE;
    // A flip chain comes back as a whole, whichever member is restored.
    Surface& front = ChainFront();
    std::vector<Surface*> members{&front};
    for (auto& back : front.backBuffers_)
        members.push_back(back.Get());
    for (Surface* s : members) {
        // Members that were not lost keep their pixels.
        if (!s->lost_)
            continue;
        s->lost_ = false;
        // The old picture does not come back: the memory gets a fixed fill, and the caller has to
        // draw again.
        std::fill_n(s->store_.bytes.data(), s->store_.bytes.size(), ddraw_testing::kRestoredFill);
        s->ContentsChanged();
    }
    return DD_OK;
}

HRESULT Surface::IsLost()
{
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::GetDDInterface(void** directDraw)
{
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = state_->owner;
    // The owner can be null, in which case the caller receives a null pointer along with the
    // error.
    if (!state_->owner)
        return DDERR_INVALIDOBJECT;
    state_->owner->AddRef();
    return DD_OK;
}

} // namespace platform::ddraw
