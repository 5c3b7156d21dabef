// Turns a posed figure into a frame: orthographic view from above, banded light, outlines.
#pragma once

#include "body_model.h"
#include "frame.h"

namespace chargen {

// The camera looks down on the town at this angle; the map's 64 × 24 cells imply about 22°.
inline constexpr double kViewElevation = 24.0;

Frame RenderFigure(const Figure& figure, const Outfit& outfit);

} // namespace chargen
