// A small sample town composed from the sheets with the engine's isometric placement.
#pragma once

#include "image.h"

namespace artgen {

RgbImage BuildPreview();

} // namespace artgen
