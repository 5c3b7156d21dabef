// Platform-private reach into our surfaces' pixels and loss state.
#include "platform/ddraw/ddraw_internal.h"

#include "platform/ddraw/surface.h"

namespace platform {

PixelView SurfacePixels(IDirectDrawSurface7* surface)
{
    const ddraw::Surface* s = ddraw::Surface::From(surface);
    // A null result from From becomes an empty view, so callers should check for one before
    // touching pixels.
    return s ? s->Pixels() : PixelView{};
}

void SurfaceContentsChanged(IDirectDrawSurface7* surface)
{
    if (ddraw::Surface* s = ddraw::Surface::From(surface))
        s->ContentsChanged();
}

bool SurfaceIsLost(IDirectDrawSurface7* surface)
{
    const ddraw::Surface* s = ddraw::Surface::From(surface);
    // False also covers a surface that From does not recognise, so it does not prove that the
    // surface is usable.
    return s && s->Lost();
}

bool SurfaceSurvivesLoss(IDirectDrawSurface7* surface)
{
    const ddraw::Surface* s = ddraw::Surface::From(surface);
    // Here too an unrecognised surface gives false.
    return s && !s->CanBeLost();
}

} // namespace platform
