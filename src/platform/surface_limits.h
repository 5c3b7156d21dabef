// The largest pictures the layer makes: every reader and creator checks against these, so a
// hostile header never turns into a huge allocation.
#pragma once

namespace platform {

// Surfaces, and the bitmaps loaded to fill them: far above the 640 x 480 sheets and the
// 800 x 600 screen, small enough that a refused file costs nothing (4096^2 at 4 bytes is
// 64 MB).
constexpr int kLargestSurfaceSide = 4096;

// Textures, as the 3D device reports them.
constexpr int kLargestTextureSide = 2048;

} // namespace platform
