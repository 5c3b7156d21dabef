// A canvas whose device context comes from a DirectDraw surface.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/canvas.h"

class TDDCanvas : public TCanvas {
  public:
    // Raises Exception "Cannot create canvas for NIL surface" for a missing surface.
    explicit TDDCanvas(IDirectDrawSurface7* surface);
    ~TDDCanvas() override;

    // Gives the device context back to the surface; call before the surface is blitted,
    // flipped or locked.
    void ReleaseHandle();

    IDirectDrawSurface7* Surface() const { return surface_.Get(); }

  protected:
    void CreateHandle() override;

  private:
    ComPtr<IDirectDrawSurface7> surface_;
    HDC dc_ = nullptr;
};
