// Platform-private access to device contexts: contexts over raw pixels, for surfaces.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/pixel_layout.h"

namespace platform {

// A device context that draws straight into `pixels` (a locked surface). The caller keeps
// the memory alive until DeleteDC.
HDC CreatePixelDC(const PixelView& pixels);

// The pixels a context draws into, or null when it has none (a memory context with no
// bitmap selected).
const PixelView* PixelsOfDC(HDC dc);

// The pixels of a bitmap handle, or null.
const PixelView* PixelsOfBitmap(HGDIOBJ bitmap);

} // namespace platform
