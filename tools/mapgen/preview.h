// Pictures of a generated map drawn from the art's sheets, placed cell by cell as the game places them.
#pragma once

#include "image.h"
#include "town_grid.h"

namespace mapgen {

// The picture the game shows with the view origin at (viewX, viewY): background, then the cells in
// drawing order, then a ring around the character's start point.
artgen::RgbImage RenderView(const TTownGrid& grid, int viewX, int viewY);

// The whole map at half size, with the start point and the first screen outlined.
artgen::RgbImage RenderOverview(const TTownGrid& grid);

} // namespace mapgen
