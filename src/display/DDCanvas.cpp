// The surface canvas: takes a device context from its surface on first drawing call.
#include "display/DDCanvas.h"

#include "platform/win/sysutils.h"

TDDCanvas::TDDCanvas(IDirectDrawSurface7* surface)
{
    if (!surface)
        throw Exception("Cannot create canvas for NIL surface");
    surface_ = surface;
}

TDDCanvas::~TDDCanvas()
{
    ReleaseHandle();
}

void TDDCanvas::CreateHandle()
{
    if (dc_)
        return;
    HDC dc = nullptr;
    // A lost surface gives none; the canvas then refuses to draw.
    if (surface_->GetDC(&dc) == DD_OK && dc) {
        dc_ = dc;
        SetHandle(dc_);
    }
}

void TDDCanvas::ReleaseHandle()
{
    if (!dc_)
        return;
    SetHandle(nullptr);
    surface_->ReleaseDC(dc_);
    dc_ = nullptr;
}
