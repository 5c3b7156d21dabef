// Street surfaces: variety from the cell hash, verges facing the grass they meet.
#include "streets.h"

#include "cell_hash.h"
#include "tiles.h"

namespace mapgen {

using namespace tiles;

// Lays paved streets, sandy lanes and cobbled squares by overwriting the ground of inclusive cell
// ranges. Levels, overlays and flags stay as they were, and where two pieces cross the later call
// wins. The grid clips cells outside the map, and a reversed range draws nothing.
void PavedStreet(TTownGrid& grid, int c0, int r0, int c1, int r1)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            // Of the 100 remainders, 0-9 give moss, 10-15 grass, 16-18 a drain and the other 81
            // plain paving.
            const std::uint32_t v = CellHash(c, r, 11) % 100u;
            grid.SetGround(c, r, v < 10 ? kPavingMossy : v < 16 ? kPavingGrass : v < 19 ? kPavingDrain : kPaving);
        }
}

void Lane(TTownGrid& grid, TAxis axis, int from, int to, int first, int last)
{
    // `from`..`to` run along the lane; `first`..`last` across it.
    for (int along = from; along <= to; ++along) {
        for (int across = first; across <= last; ++across) {
            const int c = axis == TAxis::AlongRows ? across : along;
            const int r = axis == TAxis::AlongRows ? along : across;
            int tile = Chance(c, r, 12, 15) ? kPathPebbles : kPath;
            // The lower column faces SW and the lower row NW, matching the edge directions in
            // WaterBody. A lane along rows over columns 10 to 12 gets SW, plain path, NE.
            if (across == first)
                tile = axis == TAxis::AlongRows ? Tile(TileKind::PathGrassEdge, TileStyle::Sand, Facing::SW)
                                                : Tile(TileKind::PathGrassEdge, TileStyle::Sand, Facing::NW);
            else if (across == last)
                tile = axis == TAxis::AlongRows ? Tile(TileKind::PathGrassEdge, TileStyle::Sand, Facing::NE)
                                                : Tile(TileKind::PathGrassEdge, TileStyle::Sand, Facing::SE);
            grid.SetGround(c, r, tile);
        }
    }
}

void Square(TTownGrid& grid, int c0, int r0, int c1, int r1)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            grid.SetGround(c, r, Chance(c, r, 13, 12) ? kPavingMossy : kCobbles);
}

} // namespace mapgen
