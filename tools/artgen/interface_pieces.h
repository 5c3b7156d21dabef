// The cursor arrow and the red marker diamond of the interface sheet.
#pragma once

#include "scene.h"

namespace artgen {

void DrawCursor(const TileArea& area);
void DrawMarker(const TileArea& area);

} // namespace artgen
