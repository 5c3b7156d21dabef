// Copies of the primary surface's pixels.
#include "platform/ddraw/shown_picture.h"

#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/surface.h"

#include <algorithm>

namespace platform {

std::vector<std::uint32_t> ShownPictureCopy::Rgb() const
{
    std::vector<std::uint32_t> rgb(std::size_t(width) * std::size_t(height));
    const PixelView view{
        const_cast<std::uint8_t*>(bytes.data()),        width,  height,
        std::ptrdiff_t(width) * layout.BytesPerPixel(), layout, palette.empty() ? nullptr : palette.data()};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = ReadRgb(view, x, y);
    return rgb;
}

ShownPictureCopy ShownPicture(IDirectDraw7* directDraw)
{
    ShownPictureCopy picture;
    auto* dd = ddraw::DirectDraw::From(directDraw);
    if (!dd || !dd->State().primary)
        return picture;
    const PixelView view = dd->State().primary->Pixels();
    picture.width = view.width;
    picture.height = view.height;
    picture.layout = view.layout;
    const std::size_t rowBytes = std::size_t(view.width) * std::size_t(view.layout.BytesPerPixel());
    picture.bytes.resize(rowBytes * std::size_t(view.height));
    for (int y = 0; y < view.height; ++y)
        std::copy_n(view.Row(y), rowBytes, picture.bytes.data() + rowBytes * std::size_t(y));
    if (view.palette)
        picture.palette.assign(view.palette, view.palette + 256);
    return picture;
}

} // namespace platform
