// Surface blits and flips: argument checks, then the fast blitter for equal layouts or
// the reference for everything else.
#include "platform/ddraw/surface.h"

#include "platform/ddraw/blit_reference.h"
#include "platform/ddraw/display_info.h"
#include "platform/ddraw/row_converter.h"
#include "platform/ddraw/test_hooks.h"
#include "platform/win/native_window.h"

#include <utility>

namespace platform::ddraw {
namespace {

// A sheet blitted from more than this often since its last change gets run tables:
// sources that change before every blit (a staging surface) would pay for them in vain.
constexpr int kKeyedReadsBeforeRuns = 2;

// A lost surface on either side wins over a busy one: the caller can do something about it.
HRESULT EitherUnusable(HRESULT destUsable, HRESULT sourceUsable)
{
    // A busy destination with a lost source therefore answers DDERR_SURFACELOST.
    if (destUsable == DDERR_SURFACELOST || sourceUsable == DDERR_SURFACELOST)
        return DDERR_SURFACELOST;
    // DD_OK is zero, so this gives the destination's error if there is one, otherwise the source's
    // result, which may be DD_OK.
    return destUsable ? destUsable : sourceUsable;
}

} // namespace

// Copies without scaling or clipping and checks nothing: callers must have made sure that both
// rectangles fit. A null key copies every pixel. It tries a row converter for differing layouts,
// then the reference, and uses the fast blitters only between two surfaces of equal layout.
void Surface::CopyFrom(Surface& source, int x, int y, const RECT& sourceRect, const SourceKey* key)
{
    const PixelView dest = Pixels();
    const PixelView from = source.Pixels();
    if (&source != this && !(layout_ == source.layout_)) {
        // Find() may have no converter for this pair of layouts; the copy then falls through to
        // the reference below.
        if (const RowConverter* converter = RowConverter::Find(from.layout, dest.layout, from.palette)) {
            for (int row = 0; row < sourceRect.Height(); ++row) {
                std::uint8_t* d = dest.At(x, y + row);
                const std::uint8_t* s = from.At(sourceRect.left, sourceRect.top + row);
                if (key)
                    converter->ConvertKeyed(d, s, sourceRect.Width(), *key);
                else
                    converter->Convert(d, s, sourceRect.Width());
            }
            return;
        }
    }
    // A copy within one surface goes to the reference as well, although its layouts are equal by
    // nature.
    if (!blitters_ || &source == this || !(layout_ == source.layout_)) {
        ReferenceCopy(dest, x, y, from, sourceRect, key);
        return;
    }
    if (!key) {
        blitters_->copy(dest, x, y, from, sourceRect);
        return;
    }
    // The count belongs to the source and rises before the test: with a limit of 2, the first two
    // keyed reads use keyedCopy and the third is the first to ask for runs. ContentsChanged() on
    // the source sets it back to zero. Converted, reference and stretched copies do not count.
    if (++source.keyedReadsSinceChange_ > kKeyedReadsBeforeRuns) {
        blitters_->keyedRunCopy(dest, x, y, from, sourceRect, source.runs_.RunsOf(from, *key, sourceRect));
        return;
    }
    blitters_->keyedCopy(dest, x, y, from, sourceRect, *key);
}

// destRect sets the scale and clip says which part of it may be written, so a clipped picture
// keeps its proportions instead of being squeezed into the visible part.
void Surface::StretchFrom(Surface& source, const RECT& destRect, const RECT& clip, const RECT& sourceRect,
                          const SourceKey* key)
{
    // CopyFrom() knows no clip, so equal sizes are not enough. A 64 by 64 source drawn at 64 by 64
    // but cut to 40 columns still takes the stretch path.
    if (destRect.Width() == sourceRect.Width() && destRect.Height() == sourceRect.Height() && clip == destRect) {
        CopyFrom(source, destRect.left, destRect.top, sourceRect, key);
        return;
    }
    const PixelView dest = Pixels();
    const PixelView from = source.Pixels();
    if (!blitters_ || &source == this || !(layout_ == source.layout_))
        ReferenceStretch(dest, destRect, clip, from, sourceRect, key);
    else if (key)
        blitters_->keyedStretch(dest, destRect, clip, from, sourceRect, *key);
    else
        blitters_->stretch(dest, destRect, clip, from, sourceRect);
}

// Copies at original size and refuses whatever does not fit. The position is added in 64 bits so
// that the sum cannot wrap: x = -1 arrives as 4294967295, and with a width of 10 the sum is
// 4294967305, where 32 bits would give 9 and pass.
HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* sourceSurface, RECT* sourceRect, DWORD flags)
{
    if (HRESULT injected = InjectedFailure("BltFast"))
        return injected;
    Surface* source = From(sourceSurface);
    if (!source)
        return DDERR_INVALIDPARAMS;
    if (flags & DDBLTFAST_DESTCOLORKEY)
        return DDERR_UNSUPPORTED;
    // BltFast never clips, and the window-mode primary needs clipping to its window.
    if (kind_ == SurfaceKind::WindowPrimary || source->kind_ == SurfaceKind::WindowPrimary)
        return DDERR_UNSUPPORTED;
    if (HRESULT usable = EitherUnusable(CheckUsable(), source->CheckUsable()))
        return usable;
    const RECT r = sourceRect ? *sourceRect : RECT{0, 0, source->width_, source->height_};
    if (!FitsInside(r, source->width_, source->height_))
        return DDERR_INVALIDRECT;
    // x and y arrive unsigned: a negative position is a huge one and does not fit.
    if (std::uint64_t(x) + std::uint64_t(r.Width()) > std::uint64_t(width_) ||
        std::uint64_t(y) + std::uint64_t(r.Height()) > std::uint64_t(height_))
        return DDERR_INVALIDRECT;
    // The key is held here because CopyFrom() takes a pointer, which has to stay valid until the
    // copy is done.
    std::optional<SourceKey> key;
    if (flags & DDBLTFAST_SRCCOLORKEY) {
        key = source->Key();
        if (!key)
            return DDERR_NOCOLORKEY;
    }
    // The casts lose nothing: the checks above keep x and y within the surface's int dimensions.
    CopyFrom(*source, int(x), int(y), r, key ? &*key : nullptr);
    ContentsChanged();
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface7* sourceSurface, RECT* sourceRect, DWORD flags,
                     DDBLTFX* effects)
{
    if (HRESULT injected = InjectedFailure("Blt"))
        return injected;
    // A fill needs no source, so it is finished before sourceSurface is looked at.
    if (flags & DDBLT_COLORFILL) {
        if (!effects)
            return DDERR_INVALIDPARAMS;
        if (HRESULT usable = CheckUsable())
            return usable;
        // Comes before Pixels() because it may replace the memory.
        EnsureWindowPicture();
        const PixelView dest = Pixels();
        const RECT r = destRect ? *destRect : WholeOf(dest);
        if (!FitsInside(r, dest.width, dest.height))
            return DDERR_INVALIDRECT;
        // blitters_ is null when there is no fast set for this pixel size.
        if (blitters_)
            blitters_->fill(dest, r, effects->dwFillColor);
        else
            ReferenceFill(dest, r, effects->dwFillColor);
        ContentsChanged();
        ShowIfVisible();
        return DD_OK;
    }
    Surface* source = From(sourceSurface);
    if (!source)
        return DDERR_INVALIDPARAMS;
    if (source->kind_ == SurfaceKind::WindowPrimary)
        return DDERR_UNSUPPORTED;
    if (HRESULT usable = EitherUnusable(CheckUsable(), source->CheckUsable()))
        return usable;
    const RECT from = sourceRect ? *sourceRect : RECT{0, 0, source->width_, source->height_};
    if (!FitsInside(from, source->width_, source->height_))
        return DDERR_INVALIDRECT;
    std::optional<SourceKey> key;
    if (flags & DDBLT_KEYSRC) {
        key = source->Key();
        if (!key)
            return DDERR_NOCOLORKEY;
    }
    // Leaves before the bounds check below, because a window primary takes desktop coordinates and
    // may be clipped.
    if (kind_ == SurfaceKind::WindowPrimary)
        return BltToWindow(destRect, *source, from, key ? &*key : nullptr);
    const RECT to = destRect ? *destRect : RECT{0, 0, width_, height_};
    // Destinations other than the window primary are not clipped: a rectangle that sticks out is
    // an error.
    if (!FitsInside(to, width_, height_))
        return DDERR_INVALIDRECT;
    // Passing the destination as its own clip means no clipping, so equal sizes end up in
    // CopyFrom().
    StretchFrom(*source, to, to, from, key ? &*key : nullptr);
    ContentsChanged();
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::BltToWindow(RECT* screenRect, Surface& source, const RECT& sourceRect, const SourceKey* key)
{
    // The destination is in desktop coordinates; the window shows the part of the
    // desktop under its client area.
    const RECT screen = screenRect ? *screenRect : RECT{0, 0, width_, height_};
    if (IsEmptyOrInverted(screen))
        return DDERR_INVALIDRECT;
    const bool clipped = clipper_ != nullptr;
    // Only a clipper allows a rectangle that reaches beyond the desktop.
    if (!clipped && !FitsInside(screen, width_, height_))
        return DDERR_INVALIDRECT;
    const HWND target = PresentTarget();
    const POINT origin = SdlWindowOf(target) ? ClientOrigin(target) : POINT{};
    EnsureWindowPicture();
    // With the client area at (100, 50), a screen rectangle from (150, 80) to (350, 280) becomes
    // (50, 30) to (250, 230). If the client area is 200 by 150, the clip is then (50, 30) to (200,
    // 150).
    const RECT local{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
    const RECT clip = Intersect(local, WholeOf(Pixels()));
    // Drawing that lies wholly outside the window succeeds and leaves the picture as it is.
    if (IsEmptyOrInverted(clip))
        return DD_OK;
    StretchFrom(source, local, clip, sourceRect, key);
    // ContentsChanged() is not needed here: Blt and BltFast refuse a window primary as source, so
    // its key runs are never used.
    ShowIfVisible();
    return DD_OK;
}

HRESULT Surface::Flip(IDirectDrawSurface7* target, DWORD)
{
    if (HRESULT injected = InjectedFailure("Flip"))
        return injected;
    if (kind_ != SurfaceKind::FrontBuffer || backBuffers_.empty())
        return DDERR_NOTFLIPPABLE;
    if (target) {
        bool member = false;
        // A target has to be one of this surface's own back buffers; null is accepted too.
        for (auto& back : backBuffers_)
            member = member || back.Get() == target;
        if (!member)
            return DDERR_INVALIDPARAMS;
    }
    if (HRESULT usable = CheckUsable())
        return usable;
    // Every member is checked before the first store moves, so a failure leaves the chain as it
    // was. It also means that no lock or DC is open on memory about to change hands.
    for (auto& back : backBuffers_)
        if (HRESULT usable = back->CheckUsable())
            return usable;
    // The memory moves, not the pixels: the front takes the first back buffer's picture
    // and the front's old memory goes to the end of the chain.
    PixelStore shown = std::move(backBuffers_.front()->store_);
    // With front A and back buffers B and C, B is set aside, C moves to the first back buffer, A
    // goes to the last and B becomes the front. With a single back buffer the loop does not run
    // and the two stores simply swap.
    for (std::size_t i = 0; i + 1 < backBuffers_.size(); ++i)
        backBuffers_[i]->store_ = std::move(backBuffers_[i + 1]->store_);
    backBuffers_.back()->store_ = std::move(store_);
    store_ = std::move(shown);
    ContentsChanged();
    // Each surface now holds another one's pixels, so key runs found before the flip fit none of
    // them.
    for (auto& back : backBuffers_)
        back->ContentsChanged();
    ShowIfVisible();
    return DD_OK;
}

} // namespace platform::ddraw
