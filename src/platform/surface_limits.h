// The largest pictures the layer makes: every reader and creator checks against these, so a
// hostile header never turns into a huge allocation.
#pragma once

#include "files/bmp_reader.h"

namespace platform {

// Surfaces, and the bitmaps loaded to fill them: the bitmap reader's own limit, so that every
// picture it takes fits a surface.
constexpr int kLargestSurfaceSide = orvo_image::kLargestBmpSide;

// Textures, as the 3D device reports them.
constexpr int kLargestTextureSide = 2048;

} // namespace platform
