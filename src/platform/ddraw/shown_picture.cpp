// Copies of the primary surface's pixels.
#include "platform/ddraw/shown_picture.h"

#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/surface.h"

#include <algorithm>

namespace platform {

std::vector<std::uint32_t> PictureCopy::Rgb() const
{
    std::vector<std::uint32_t> rgb(std::size_t(width) * std::size_t(height));
    // PixelView wants a mutable pointer, hence the cast; the pixels are only read here.
    const PixelView view{
        const_cast<std::uint8_t*>(bytes.data()),        width,  height,
        std::ptrdiff_t(width) * layout.BytesPerPixel(), layout, palette.empty() ? nullptr : palette.data()};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = ReadRgb(view, x, y);
    return rgb;
}

namespace {

// Drops the source's row padding: 100 pixels of 2 bytes make 200-byte rows, so row 3 starts at
// byte 600 whatever the pitch was.
PictureCopy Copy(const PixelView& view)
{
    PictureCopy picture;
    picture.width = view.width;
    picture.height = view.height;
    picture.layout = view.layout;
    const std::size_t rowBytes = std::size_t(view.width) * std::size_t(view.layout.BytesPerPixel());
    picture.bytes.resize(rowBytes * std::size_t(view.height));
    for (int y = 0; y < view.height; ++y)
        std::copy_n(view.Row(y), rowBytes, picture.bytes.data() + rowBytes * std::size_t(y));
    // A palette in the view must have at least 256 entries, as that many are read.
    if (view.palette)
        picture.palette.assign(view.palette, view.palette + 256);
    return picture;
}

PixelLayout LayoutOf(const DDPIXELFORMAT& pf)
{
    return {int(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, pf.dwRGBAlphaBitMask};
}

} // namespace

// A failed lock returns before Unlock, so the two calls stay paired.
PictureCopy CopyPicture(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 locked{};
    if (!surface || surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK)
        return {};
    // The copy has to be complete before Unlock, because the locked pointer is good only until
    // then.
    PictureCopy picture = Copy({static_cast<std::uint8_t*>(locked.lpSurface), int(locked.dwWidth), int(locked.dwHeight),
                                locked.lPitch, LayoutOf(locked.ddpfPixelFormat), nullptr});
    surface->Unlock(nullptr);
    return picture;
}

// Reads through the primary's own view instead of locking it, so a palette the view carries is
// copied with the pixels.
PictureCopy ShownPicture(IDirectDraw7* directDraw)
{
    auto* dd = ddraw::DirectDraw::From(directDraw);
    if (!dd || !dd->State().primary)
        return {};
    return Copy(dd->State().primary->Pixels());
}

} // namespace platform
