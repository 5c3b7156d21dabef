// Streets, lanes and squares laid over the ground.
#pragma once

#include "town_grid.h"

namespace mapgen {

enum class TAxis { AlongColumns, AlongRows };

// A paved street of flagstones with worn and mossy stones, the inclusive rectangle.
void PavedStreet(TTownGrid& grid, int c0, int r0, int c1, int r1);

// A sandy lane two or more cells wide; its outer cells carry a grass verge along the outer edge.
void Lane(TTownGrid& grid, TAxis axis, int from, int to, int first, int last);

// A cobbled square over the inclusive rectangle.
void Square(TTownGrid& grid, int c0, int r0, int c1, int r1);

} // namespace mapgen
