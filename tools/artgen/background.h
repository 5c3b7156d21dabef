// The calm picture drawn behind the map.
#pragma once

#include "image.h"

namespace artgen {

inline constexpr int kBackgroundWidth = 640;
inline constexpr int kBackgroundHeight = 480;

RgbImage BuildBackground();

} // namespace artgen
