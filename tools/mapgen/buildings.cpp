// House, tower and wall placement. Wall pieces are drawn unlifted, so buildings stand on level 0.
#include "buildings.h"

#include "cell_hash.h"

namespace mapgen {

namespace {

using K = TileKind;
using S = TileStyle;
using F = Facing;

// Resets all three layers of the cell, including the overlay, so a roof or tower top has to be set
// after this call; set before it, it would be wiped to 0.
void PlaceWall(TTownGrid& grid, int c, int r, int tile)
{
    grid.SetGround(c, r, tile);
    grid.SetLevel(c, r, 0);
    grid.SetOverlay(c, r, 0);
}

// Chooses roof pieces from the footprint's shape alone, and the order of the tests matters: a 2 x
// 2 house meets the first one and gets its ridge along the columns. A 1 x 1 footprint, or one at
// least 3 cells each way, keeps Pyramid in each cell; OpenHouse's 6 x 4 house is such a case, and
// it then lays its room over all of them.
void GableRoof(TTownGrid& grid, const THouse& h, const TRoofTiles& roof)
{
    const int c1 = h.C0 + h.Columns - 1;
    const int r1 = h.R0 + h.Rows - 1;
    for (int r = h.R0; r <= r1; ++r) {
        for (int c = h.C0; c <= c1; ++c) {
            int tile = roof.Pyramid;
            if (h.Rows == 2 && h.Columns >= 2)
                tile = r == h.R0 ? roof.SlopeNW : roof.SlopeSE; // ridge along the columns
            else if (h.Columns == 2)
                tile = c == h.C0 ? roof.SlopeSW : roof.SlopeNE; // ridge along the rows
            else if (h.Rows == 1 && h.Columns > 1)
                tile = roof.RidgeAlongX;
            else if (h.Columns == 1 && h.Rows > 1)
                tile = roof.RidgeAlongY;
            grid.SetOverlay(c, r, tile);
        }
    }
}

} // namespace

void House(TTownGrid& grid, const THouse& h, const THouseStyle& style)
{
    const int c1 = h.C0 + h.Columns - 1;
    const int r1 = h.R0 + h.Rows - 1;
    for (int r = h.R0; r <= r1; ++r) {
        for (int c = h.C0; c <= c1; ++c) {
            const bool front = r == r1;  // SE face visible
            const bool left = c == h.C0; // SW face visible
            // Hashed from the cell's position, so a house looks the same on every run but may
            // change windows when moved. About 40 of 100 cells get the fancy piece.
            const bool fancy = Chance(c, r, 21, 40);
            int tile = style.Plain;
            if (front && left)
                tile = style.WindowsBoth;
            else if (front)
                tile = fancy ? style.FancySE : style.WindowSE;
            else if (left)
                tile = fancy ? style.FancySW : style.WindowSW;
            // Tested after the windows so that the door replaces whatever was picked, corner piece
            // included. DoorAt is a map coordinate, not an offset: {4, 14, 3, 2, 5} covers columns
            // 4 to 6 and puts the door in the middle one. A value outside the footprint gives no
            // door.
            if (style.DoorFace == F::SE && front && c == h.DoorAt)
                tile = style.Door;
            if (style.DoorFace == F::SW && left && r == h.DoorAt)
                tile = style.Door;
            PlaceWall(grid, c, r, tile);
        }
    }
    // Needs all walls in place first, as PlaceWall clears the overlay that holds the roof.
    GableRoof(grid, h, style.Roof);
}

void RoundTower(TTownGrid& grid, int c0, int r0, bool battlements)
{
    // Quarters: left (c0, r0), top (c0 + 1, r0), bottom (c0, r0 + 1), right (c0 + 1, r0 + 1).
    for (int k = 0; k < 4; ++k) {
        // Odd k is the right-hand column and k of 2 or more the second row, so k = 2 gives (c0, r0
        // + 1), the bottom quarter.
        const int c = c0 + (k == 1 || k == 3 ? 1 : 0);
        const int r = r0 + (k >= 2 ? 1 : 0);
        PlaceWall(grid, c, r,
                  k == 0   ? Tile(K::TowerQuarter, S::Stone, F::W)
                  : k == 1 ? Tile(K::TowerQuarter, S::Stone, F::N)
                  : k == 2 ? Tile(K::TowerQuarter, S::Stone, F::S)
                           : Tile(K::TowerQuarter, S::Stone, F::E));
        if (battlements)
            grid.SetOverlay(c, r,
                            k == 0   ? Tile(K::TowerTopQuarter, S::Stone, F::W)
                            : k == 1 ? Tile(K::TowerTopQuarter, S::Stone, F::N)
                            : k == 2 ? Tile(K::TowerTopQuarter, S::Stone, F::S)
                                     : Tile(K::TowerTopQuarter, S::Stone, F::E));
        else
            grid.SetOverlay(c, r,
                            k == 0   ? Tile(K::TowerRoofQuarter, S::Slate, F::W)
                            : k == 1 ? Tile(K::TowerRoofQuarter, S::Slate, F::N)
                            : k == 2 ? Tile(K::TowerRoofQuarter, S::Slate, F::S)
                                     : Tile(K::TowerRoofQuarter, S::Slate, F::E));
    }
}

void SmallTower(TTownGrid& grid, int c, int r)
{
    PlaceWall(grid, c, r, Tile(K::TowerSmallSlit, S::Stone));
    grid.SetOverlay(c, r, Tile(K::TowerSmallRoof, S::Slate));
}

void TownWall(TTownGrid& grid, int c0, int r0, int length, bool alongColumns)
{
    for (int i = 0; i < length; ++i) {
        const int c = alongColumns ? c0 + i : c0;
        const int r = alongColumns ? r0 : r0 + i;
        int tile = Chance(c, r, 22, 20) ? Tile(K::WallBattlement, S::StoneMoss) : Tile(K::WallBattlement, S::Stone);
        // Replaces the plain or mossy piece at i = 2, 6, 10 and so on; the castle's 11-cell front
        // wall gets three slits, its 7-cell side walls two.
        if (i % 4 == 2)
            tile = alongColumns ? Tile(K::WallSlit, S::Stone, F::SE) : Tile(K::WallSlit, S::Stone, F::SW);
        PlaceWall(grid, c, r, tile);
    }
}

} // namespace mapgen
