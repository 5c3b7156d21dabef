// Pieces of landscape: meadow, water with shores, the river and its crossings, hills and a crag.
#pragma once

#include "town_grid.h"

#include <functional>

namespace mapgen {

// Grass everywhere, with flowers, stones and leaves scattered.
void Meadow(TTownGrid& grid);

// Water over every cell the predicate picks: shore pieces where land lies along an edge, deep water
// two cells from any bank, reeds, lilies and rocks scattered.
void WaterBody(TTownGrid& grid, const std::function<bool(int c, int r)>& isWater);

// A river running along the column axis from column c0 to c1, `width` rows wide, its upper bank at
// row `bankRow` swinging gently from column to column.
void River(TTownGrid& grid, int c0, int c1, int bankRow, int width);
// The first water row of the river in column c.
int RiverTop(int c, int bankRow);

// A wooden bridge along the row axis, columns c0..c1, over rows r0..r1.
void Bridge(TTownGrid& grid, int c0, int c1, int r0, int r1);

// Stepping stones across water along the row axis in column c: rocky water that may be walked on.
void Ford(TTownGrid& grid, int c, int r0, int r1);

// A round hill of three grassy terraces centred on (c, r), climbable ring by ring except on its
// lower-right side, which falls away as a rock cliff.
void Hill(TTownGrid& grid, int c, int r);

// A rocky outcrop of cliff blocks too tall to climb, cells within the inclusive rectangle.
void Crag(TTownGrid& grid, int c0, int r0, int c1, int r1);

} // namespace mapgen
