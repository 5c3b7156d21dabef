// Plants and fences. Sheet-1 pieces would let the walker through, so they carry the never-enter flag.
#include "greenery.h"

#include "cell_hash.h"
#include "tiles.h"

namespace mapgen {

using namespace tiles;

void StandingObject(TTownGrid& grid, int c, int r, int tile)
{
    grid.SetOverlay(c, r, tile);
}

// Replaces the cell's ground and clears its overlay, so whatever was placed there before is lost;
// flags are added to those already set.
void Prop(TTownGrid& grid, int c, int r, int tile)
{
    grid.SetGround(c, r, tile);
    grid.SetOverlay(c, r, 0);
    grid.AddFlags(c, r, orvo_files::kFlagFenceOff);
}

void FenceLine(TTownGrid& grid, int c0, int r0, int length, bool alongColumns)
{
    for (int i = 0; i < length; ++i) {
        const int c = alongColumns ? c0 + i : c0;
        const int r = alongColumns ? r0 : r0 + i;
        // The first cell gets the corner piece on either axis, so a fence of length 1 is just a
        // corner.
        Prop(grid, c, r, i == 0 ? kFenceCorner : alongColumns ? kFenceAlongX : kFenceAlongY);
    }
}

void HedgeLine(TTownGrid& grid, int c0, int r0, int length, bool alongColumns)
{
    for (int i = 0; i < length; ++i) {
        const int c = alongColumns ? c0 + i : c0;
        const int r = alongColumns ? r0 : r0 + i;
        Prop(grid, c, r, alongColumns ? kHedgeAlongX : kHedgeAlongY);
    }
}

void LongFence(TTownGrid& grid, int c, int r, bool alongColumns)
{
    // The paling is 150 pixels wide from the cell's middle, about two and a half cells.
    StandingObject(grid, c, r, alongColumns ? kLongFenceAlongX : kLongFenceAlongY);
    // Along the rows the fence runs towards smaller r: from (5, 9) it flags rows 9, 8 and 7.
    for (int i = 0; i < 3; ++i)
        grid.AddFlags(alongColumns ? c + i : c, alongColumns ? r : r - i, orvo_files::kFlagFenceOff);
}

// The hash makes the same salt and rectangle pick the same cells on each run. Cells that already
// have an overlay or a flag are left alone, so place buildings and fences first.
void Grove(TTownGrid& grid, int c0, int r0, int c1, int r1, int percent, unsigned salt)
{
    constexpr int kTrees[] = {kOak, kOak, kPine, kBirch, kOak, kPine};
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // The bounds test comes first, so a rectangle may reach past the grid's edge without
            // At being called there.
            if (!grid.Inside(c, r) || !Chance(c, r, salt, percent))
                continue;
            const int ground = grid.At(c, r).Ground;
            const bool grassy = ground == kGrass || ground == kGrassDark || ground == kGrassLeaves ||
                                ground == kGrassFlowers || ground == kGrassStones;
            // A second salt keeps the kind of tree independent of the draw above. With the same
            // hash, 1 percent would admit only multiples of 100, which are even and reach only
            // entries 0, 2 and 4.
            if (grassy && grid.At(c, r).Overlay == 0 && grid.At(c, r).Flags == 0)
                StandingObject(grid, c, r, kTrees[CellHash(c, r, salt + 1) % 6u]);
        }
    }
}

} // namespace mapgen
