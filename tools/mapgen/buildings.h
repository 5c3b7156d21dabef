// Houses, towers and town walls: wall blocks on the ground layer, roofs a storey up on the overlay layer.
#pragma once

#include "tiles.h"
#include "town_grid.h"

namespace mapgen {

// The seven roof pieces every roof material has.
struct TRoofTiles {
    int SlopeSE, SlopeSW, SlopeNW, SlopeNE, RidgeAlongX, RidgeAlongY, Pyramid;
};

consteval TRoofTiles RoofOf(TileStyle style)
{
    using K = TileKind;
    using F = Facing;
    return {Tile(K::RoofSlope, style, F::SE),     Tile(K::RoofSlope, style, F::SW),
            Tile(K::RoofSlope, style, F::NW),     Tile(K::RoofSlope, style, F::NE),
            Tile(K::RoofRidge, style, F::AlongX), Tile(K::RoofRidge, style, F::AlongY),
            Tile(K::RoofPyramid, style, F::None)};
}

// One kind of house: its wall pieces and its roof. The viewer sees the lower-left (SW) and lower-right
// (SE) faces, so windows go there; the second window pieces give the front some variety.
struct THouseStyle {
    int Plain;
    int WindowSW;
    int WindowSE;
    int WindowsBoth;
    int FancySW;
    int FancySE;
    int Door;
    Facing DoorFace; // SE: the door is in the front row; SW: in the left column
    TRoofTiles Roof;
};

// Where the door of a house goes: a column of the front row (SE door) or a row of the left column
// (SW door).
struct THouse {
    int C0, R0, Columns, Rows;
    int DoorAt;
};

// Wall blocks over the footprint, windows on the visible faces, the door, and a gable roof whose ridge
// runs along the longer side (houses are one or two cells deep the other way).
void House(TTownGrid& grid, const THouse& house, const THouseStyle& style);

// A 2 x 2 round tower with a cone roof, or with battlements when `battlements` is set.
void RoundTower(TTownGrid& grid, int c0, int r0, bool battlements);

// A one-cell round tower with a cone roof.
void SmallTower(TTownGrid& grid, int c, int r);

// A battlemented stone wall along one axis, arrow slits now and then on the face the viewer sees.
void TownWall(TTownGrid& grid, int c0, int r0, int length, bool alongColumns);

namespace styles {
using K = TileKind;
using S = TileStyle;
using F = Facing;

inline constexpr THouseStyle kPlaster{Tile(K::WallBlock, S::Plaster),
                                      Tile(K::WallWindow, S::Plaster, F::SW),
                                      Tile(K::WallWindow, S::Plaster, F::SE),
                                      Tile(K::WallWindows, S::Plaster),
                                      Tile(K::WallShutters, S::Plaster, F::SW),
                                      Tile(K::WallFlowerbox, S::Plaster, F::SE),
                                      Tile(K::Door, S::Plaster, F::SE),
                                      F::SE,
                                      RoofOf(S::RoofTile)};
inline constexpr THouseStyle kBrick{Tile(K::WallBlock, S::Brick),
                                    Tile(K::WallWindow, S::Brick, F::SW),
                                    Tile(K::WallWindow, S::Brick, F::SE),
                                    Tile(K::WallWindows, S::Brick),
                                    Tile(K::ShopWindow, S::Brick, F::SW),
                                    Tile(K::ShopWindow, S::Brick, F::SE),
                                    Tile(K::Door, S::Brick, F::SW),
                                    F::SW,
                                    RoofOf(S::Slate)};
inline constexpr THouseStyle kTimber{Tile(K::WallBlock, S::Timber),
                                     Tile(K::WallWindow, S::Timber, F::SW),
                                     Tile(K::WallWindow, S::Timber, F::SE),
                                     Tile(K::WallWindows, S::Timber),
                                     Tile(K::WallFlowerbox, S::Timber, F::SW),
                                     Tile(K::WallShutters, S::Timber, F::SE),
                                     Tile(K::Door, S::Timber, F::SE),
                                     F::SE,
                                     RoofOf(S::Thatch)};
inline constexpr THouseStyle kOchreTimber{Tile(K::WallBlock, S::TimberSand),
                                          Tile(K::WallWindow, S::TimberSand, F::SW),
                                          Tile(K::WallWindow, S::TimberSand, F::SE),
                                          Tile(K::WallWindows, S::TimberSand),
                                          Tile(K::WallShutters, S::TimberSand, F::SW),
                                          Tile(K::WallShutters, S::TimberSand, F::SE),
                                          Tile(K::Door, S::Timber, F::SE),
                                          F::SE,
                                          RoofOf(S::RoofTile)};
inline constexpr THouseStyle kAshlar{Tile(K::WallBlock, S::Ashlar),
                                     Tile(K::WallWindow, S::Ashlar, F::SW),
                                     Tile(K::WallWindow, S::Ashlar, F::SE),
                                     Tile(K::WallWindows, S::Ashlar),
                                     Tile(K::ShopWindow, S::Ashlar, F::SW),
                                     Tile(K::WallNiche, S::Ashlar, F::SE),
                                     Tile(K::Door, S::Ashlar, F::SE),
                                     F::SE,
                                     RoofOf(S::Lead)};
inline constexpr THouseStyle kAshlarSideDoor{kAshlar.Plain,
                                             kAshlar.WindowSW,
                                             kAshlar.WindowSE,
                                             kAshlar.WindowsBoth,
                                             kAshlar.FancySW,
                                             kAshlar.FancySE,
                                             Tile(K::Door, S::Ashlar, F::SW),
                                             F::SW,
                                             RoofOf(S::Lead)};
} // namespace styles

} // namespace mapgen
