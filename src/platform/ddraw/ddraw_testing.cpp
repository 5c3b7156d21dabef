// Test hooks that act on one DirectDraw object: loss, restore blocking, presented pictures.
#include "platform/ddraw/ddraw_testing.h"

#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/surface.h"

namespace platform::ddraw_testing {

void LoseSurfaces(IDirectDraw7* directDraw)
{
    if (auto* dd = ddraw::DirectDraw::From(directDraw))
        dd->State().LoseVideoSurfaces();
}

void SetRestoreBlocked(IDirectDraw7* directDraw, bool blocked)
{
    if (auto* dd = ddraw::DirectDraw::From(directDraw))
        dd->State().restoreBlocked = blocked;
}

int LiveSurfaceCount(IDirectDraw7* directDraw)
{
    auto* dd = ddraw::DirectDraw::From(directDraw);
    return dd ? int(dd->State().surfaces.size()) : 0;
}

int PresentCount(IDirectDraw7* directDraw)
{
    auto* dd = ddraw::DirectDraw::From(directDraw);
    return dd ? dd->State().presents : 0;
}

Picture ShownPicture(IDirectDraw7* directDraw)
{
    Picture picture;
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

} // namespace platform::ddraw_testing
