// The opened house. Furniture art carries no floor of its own, so the timber walls' wooden tops show
// under it; every other room cell gets floorboards or carpet.
#include "interior.h"

#include "buildings.h"
#include "tiles.h"

namespace mapgen {

namespace {

using K = TileKind;
using S = TileStyle;
using F = Facing;

// Carpet pieces by position in the carpet's rectangle.
int CarpetAt(int c, int r, int c0, int r0, int c1, int r1)
{
    const bool nw = r == r0, ne = c == c1, se = r == r1, sw = c == c0;
    if (nw && ne)
        return Tile(K::Carpet, S::Red, F::N);
    if (ne && se)
        return Tile(K::Carpet, S::Red, F::E);
    if (se && sw)
        return Tile(K::Carpet, S::Red, F::S);
    if (sw && nw)
        return Tile(K::Carpet, S::Red, F::W);
    if (nw)
        return Tile(K::Carpet, S::Red, F::NW);
    if (ne)
        return Tile(K::Carpet, S::Red, F::NE);
    if (se)
        return Tile(K::Carpet, S::Red, F::SE);
    if (sw)
        return Tile(K::Carpet, S::Red, F::SW);
    return Tile(K::Carpet, S::Red, F::None);
}

} // namespace

void OpenHouse(TTownGrid& grid, int c0, int r0, int columns, int rows, int doorColumn)
{
    House(grid, {c0, r0, columns, rows, doorColumn}, styles::kTimber);
    const int c1 = c0 + columns - 1;
    const int r1 = r0 + rows - 1;

    // Floor first, then walls and furniture over it.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            grid.SetOverlay(c, r,
                            (c + r) % 7 == 0 ? Tile(K::Floor, S::Planks, F::N) : Tile(K::Floor, S::Planks, F::AlongX));
    if (columns >= 5 && rows >= 4)
        for (int r = r0 + 1; r <= r1 - 1; ++r)
            for (int c = c0 + 1; c <= c1 - 2; ++c)
                grid.SetOverlay(c, r, CarpetAt(c, r, c0 + 1, r0 + 1, c1 - 2, r1 - 1));

    // The back row stands against the upper-left wall, the back column against the upper-right one.
    for (int c = c0; c < c1; ++c) {
        const int k = c - c0;
        int tile = Tile(K::InteriorWall, S::Plaster, F::NW);
        if (k == 1)
            tile = Tile(K::Fireplace, S::Stone, F::SE); // burning
        else if (k == 2)
            tile = Tile(K::InteriorWallWindow, S::Plaster, F::NW);
        else if (k == 3)
            tile = Tile(K::Bookshelf, S::Wood, F::SE);
        else if (k == 4)
            tile = Tile(K::InteriorWallPainting, S::Plaster, F::NW);
        grid.SetOverlay(c, r0, tile);
    }
    grid.SetOverlay(c1, r0, Tile(K::InteriorCorner, S::Plaster, F::N));
    for (int r = r0 + 1; r <= r1; ++r) {
        const int k = r - r0;
        int tile = Tile(K::InteriorWall, S::Plaster, F::NE);
        if (k == 1)
            tile = Tile(K::InteriorWallWindow, S::Plaster, F::NE);
        else if (k == 2)
            tile = Tile(K::Dresser, S::Wood, F::SW);
        else if (k == 3)
            tile = Tile(K::InteriorDoor, S::Plaster, F::NE);
        grid.SetOverlay(c1, r, tile);
    }

    // A table with chairs on the carpet, a bed and a chest near the front.
    const int tc = c0 + 2;
    const int tr = r0 + 2;
    grid.SetOverlay(tc, tr, Tile(K::TableSquare, S::Wood));
    grid.SetOverlay(tc - 1, tr, Tile(K::Chair, S::Wood, F::NE));
    grid.SetOverlay(tc + 1, tr, Tile(K::Chair, S::Wood, F::SW));
    grid.SetOverlay(tc, tr + 1, Tile(K::Chair, S::Wood, F::NW));
    grid.SetOverlay(c0, r1, Tile(K::Bed, S::Red));
    grid.SetOverlay(c1 - 1, r1, Tile(K::Chest, S::Wood));
    grid.SetOverlay(c0, r0 + 1, Tile(K::Barrel, S::Wood));
}

} // namespace mapgen
