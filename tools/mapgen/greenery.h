// Trees, bushes, fences and garden pieces. Everything that stands in a cell keeps the walker out of it.
#pragma once

#include "town_grid.h"

namespace mapgen {

// A tree or other standing object of the object sheet, as an overlay on the cell's ground.
void StandingObject(TTownGrid& grid, int c, int r, int tile);

// A ground piece that stands up from its diamond (bush, well, statue, fence...), fenced off by flag.
void Prop(TTownGrid& grid, int c, int r, int tile);

// A wooden fence of ground pieces along one axis, turning with a corner piece at its start.
void FenceLine(TTownGrid& grid, int c0, int r0, int length, bool alongColumns);

// A hedge along one axis.
void HedgeLine(TTownGrid& grid, int c0, int r0, int length, bool alongColumns);

// A long paling fence of the object sheet from (c, r) towards the upper right (along the columns) or
// the upper left (along the rows); the cells it crosses are fenced off.
void LongFence(TTownGrid& grid, int c, int r, bool alongColumns);

// Trees scattered over the inclusive rectangle where the ground is plain grass, about `percent` of it.
void Grove(TTownGrid& grid, int c0, int r0, int c1, int r1, int percent, unsigned salt);

} // namespace mapgen
