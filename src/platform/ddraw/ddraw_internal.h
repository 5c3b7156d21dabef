// Platform-private reach into our DirectDraw objects, for other platform parts (the 3D
// layer renders into surfaces and answers further interfaces of the DirectDraw object).
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/pixel_layout.h"

#include <functional>

namespace platform {

// The pixels of one of our surfaces (empty view for anything else). Valid until the
// surface is flipped, restored or released; a caller that writes them must call
// SurfaceContentsChanged afterwards.
PixelView SurfacePixels(IDirectDrawSurface7* surface);
void SurfaceContentsChanged(IDirectDrawSurface7* surface);
bool SurfaceIsLost(IDirectDrawSurface7* surface);
// True for surfaces made with DDSCAPS_SYSTEMMEMORY or DDSCAPS2_TEXTUREMANAGE.
bool SurfaceSurvivesLoss(IDirectDrawSurface7* surface);

// Makes QueryInterface on DirectDraw objects answer `iid`: the factory gets the object
// and returns a new counted interface in `object` (or fails). Registering again replaces.
using DirectDrawInterfaceFactory = std::function<HRESULT(IDirectDraw7* directDraw, void** object)>;
void RegisterDirectDrawInterface(const IID& iid, DirectDrawInterfaceFactory factory);

} // namespace platform
