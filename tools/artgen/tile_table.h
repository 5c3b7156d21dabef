// What every catalogue tile depicts, so that map building can choose tiles by meaning. The table is
// constexpr: the map builder picks its tiles from it at compile time.
#pragma once

#include "catalogue/TileCatalogue.h"
#include "tile_kinds.h"

#include <array>
#include <cstdint>

namespace artgen {

namespace tile_table_detail {

// Fills a compile-time table that maps each tile index to a kind, style, facing, animation frame
// and description. Build starts from an empty array and lets one function per group write its own
// index range; helpers write the runs that several materials share, and those for roofs return the
// next free index. The finished table becomes kArtTiles, and kDoorPairs then links closed doors to
// their open twins by index. Two static assertions read both tables, so a nameless tile or a
// mismatched door pair stops the build.
constexpr void Put(std::array<TArtTile, kTileCount>& t, int index, TileKind kind, TileStyle style, Facing face,
                   const char* name, std::uint8_t frame = 0)
{
    // The frame comes before the name here but after it in the parameter list, where it must be
    // last to have a default. An index outside the array is no constant expression, so it fails at
    // compile time; an index used twice silently keeps the later tile.
    t[index] = {kind, style, face, frame, name};
}

// A run of roof pieces in the common order: slopes SE, SW, NW, NE, ridges X, Y, pyramid.
constexpr int PutRoofBasics(std::array<TArtTile, kTileCount>& t, int first, TileStyle style)
{
    using K = TileKind;
    using F = Facing;
    // The slopes run SE, SW, NW, NE, which is not the NW, NE, SE, SW order of the ground edges.
    // Code that computes an index from a direction needs a separate mapping for each.
    Put(t, first + 0, K::RoofSlope, style, F::SE, "roof slope facing lower right");
    Put(t, first + 1, K::RoofSlope, style, F::SW, "roof slope facing lower left");
    Put(t, first + 2, K::RoofSlope, style, F::NW, "roof slope facing upper left");
    Put(t, first + 3, K::RoofSlope, style, F::NE, "roof slope facing upper right");
    Put(t, first + 4, K::RoofRidge, style, F::AlongX, "roof ridge along the column axis");
    Put(t, first + 5, K::RoofRidge, style, F::AlongY, "roof ridge along the row axis");
    Put(t, first + 6, K::RoofPyramid, style, F::None, "pyramid roof on one cell");
    // The next free index, so a caller can append its own extra roof pieces: starting at 187, the
    // basics fill 187 to 193 and the caller continues at 194.
    return first + 7;
}

// Writes 15 tiles in a row: the seven basics, four hipped ends and four corners. A call with first
// = 120 fills 120 to 134, so the next full roof can start at 135.
constexpr void PutRoofFull(std::array<TArtTile, kTileCount>& t, int first, TileStyle style)
{
    using K = TileKind;
    using F = Facing;
    int i = PutRoofBasics(t, first, style);
    // The facing names the end where the ridge stops, and so also fixes the ridge's axis: SW and
    // NE belong to a ridge along the column axis, NW and SE to one along the row axis.
    Put(t, i++, K::RoofHipEnd, style, F::SW, "hipped ridge end, ridge along the column axis, end at lower left");
    Put(t, i++, K::RoofHipEnd, style, F::NE, "hipped ridge end, ridge along the column axis, end at upper right");
    Put(t, i++, K::RoofHipEnd, style, F::NW, "hipped ridge end, ridge along the row axis, end at upper left");
    Put(t, i++, K::RoofHipEnd, style, F::SE, "hipped ridge end, ridge along the row axis, end at lower right");
    // The four cells of a 2x2 roof go left, top, bottom, right. The tower quarters use this order
    // too, whereas the water corners go top, right, bottom, left.
    Put(t, i++, K::RoofCorner, style, F::W, "2x2 hipped roof, left cell");
    Put(t, i++, K::RoofCorner, style, F::N, "2x2 hipped roof, top cell");
    Put(t, i++, K::RoofCorner, style, F::S, "2x2 hipped roof, bottom cell");
    Put(t, i++, K::RoofCorner, style, F::E, "2x2 hipped roof, right cell");
}

// Writes exactly four tiles: plain, window left, window right, windows on both faces. With first =
// 100 the last one is 103, and the caller continues by hand from 104. A fifth entry here would run
// into the tiles that follow each family.
constexpr void PutWallFamily(std::array<TArtTile, kTileCount>& t, int first, TileStyle style)
{
    using K = TileKind;
    using F = Facing;
    Put(t, first + 0, K::WallBlock, style, F::None, "wall block");
    Put(t, first + 1, K::WallWindow, style, F::SW, "wall block, window on the lower-left face");
    Put(t, first + 2, K::WallWindow, style, F::SE, "wall block, window on the lower-right face");
    // Both visible faces carry windows, so there is no single direction to record and the facing
    // is None.
    Put(t, first + 3, K::WallWindows, style, F::None, "wall block, windows on both faces");
}

// Sheet 1: outdoor ground.
constexpr void PutOutdoorGround(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    Put(t, 0, K::Empty, S::None, F::None, "nothing");
    // Base grass and the grass variants further down share one style and differ by kind, so a
    // search for plain grass has to compare the kind.
    Put(t, 1, K::Grass, S::Grass, F::None, "grass");
    Put(t, 2, K::DeepWater, S::None, F::None, "deep water");
    Put(t, 3, K::Water, S::None, F::None, "water");
    // For a shore the style names the bank, not the water, and the facing names the edge the bank
    // lies on. Open water has neither, hence None for both.
    Put(t, 4, K::WaterShore, S::Grass, F::NW, "water, shore on the upper-left edge");
    Put(t, 5, K::WaterShore, S::Grass, F::NE, "water, shore on the upper-right edge");
    Put(t, 6, K::WaterShore, S::Grass, F::SE, "water, shore on the lower-right edge");
    Put(t, 7, K::WaterShore, S::Grass, F::SW, "water, shore on the lower-left edge");
    Put(t, 8, K::WaterLilies, S::None, F::None, "water with lily pads");
    Put(t, 9, K::WaterRocks, S::None, F::None, "water with rocks");
    Put(t, 10, K::WaterReeds, S::None, F::None, "water with reeds");
    Put(t, 11, K::GrassFlowers, S::Grass, F::None, "grass with flowers");
    // A corner facing stands for the two edges that meet there: N covers the NW and NE edges, E
    // covers NE and SE. The four corners follow clockwise from the top.
    Put(t, 12, K::WaterCorner, S::Grass, F::N, "water, shores on both upper edges");
    Put(t, 13, K::WaterCorner, S::Grass, F::E, "water, shores on both right edges");
    Put(t, 14, K::WaterCorner, S::Grass, F::S, "water, shores on both lower edges");
    Put(t, 15, K::WaterCorner, S::Grass, F::W, "water, shores on both left edges");
    Put(t, 16, K::FountainBasin, S::Stone, F::None, "water in a stone basin");
    Put(t, 17, K::PavingPit, S::Paving, F::None, "shaft in paving");
    Put(t, 18, K::GratePit, S::Paving, F::None, "iron grate over a pit");
    Put(t, 19, K::Mud, S::Dirt, F::None, "mud pool");
    Put(t, 20, K::GrassPit, S::Grass, F::None, "hole in the grass");
    Put(t, 21, K::GrassDark, S::Grass, F::None, "dark grass");
    Put(t, 22, K::GrassStones, S::Grass, F::None, "grass with stones");
    // The style describes the banks here as well. Only the channel along the column axis exists,
    // so a map cannot ask for the other direction.
    Put(t, 23, K::Canal, S::Paving, F::AlongX, "water channel between paved banks, along the column axis");
    Put(t, 24, K::Dirt, S::Dirt, F::None, "dirt");
    Put(t, 25, K::DirtStones, S::Dirt, F::None, "dirt with stones");
    Put(t, 26, K::Path, S::Sand, F::None, "sandy path");
    Put(t, 27, K::PathPebbles, S::Sand, F::None, "path with pebbles");
    Put(t, 28, K::Paving, S::Paving, F::None, "flagstones");
    Put(t, 29, K::Cobbles, S::Paving, F::None, "cobbles");
    Put(t, 30, K::PavingMossy, S::Paving, F::None, "mossy flagstones");
    Put(t, 31, K::BrickPaving, S::Brick, F::None, "brick paving");
    Put(t, 32, K::Sand, S::Sand, F::None, "sand");
    // Edge tiles keep the order NW, NE, SE, SW of the shores at 4 to 7. The same offset therefore
    // picks the same edge in all three runs: the SE edge is 6 for water, 35 for dirt and 39 for
    // the path.
    Put(t, 33, K::DirtGrassEdge, S::Dirt, F::NW, "dirt, grass along the upper-left edge");
    Put(t, 34, K::DirtGrassEdge, S::Dirt, F::NE, "dirt, grass along the upper-right edge");
    Put(t, 35, K::DirtGrassEdge, S::Dirt, F::SE, "dirt, grass along the lower-right edge");
    Put(t, 36, K::DirtGrassEdge, S::Dirt, F::SW, "dirt, grass along the lower-left edge");
    Put(t, 37, K::PathGrassEdge, S::Sand, F::NW, "path, grass along the upper-left edge");
    Put(t, 38, K::PathGrassEdge, S::Sand, F::NE, "path, grass along the upper-right edge");
    Put(t, 39, K::PathGrassEdge, S::Sand, F::SE, "path, grass along the lower-right edge");
    Put(t, 40, K::PathGrassEdge, S::Sand, F::SW, "path, grass along the lower-left edge");
    Put(t, 41, K::Field, S::Dirt, F::AlongX, "ploughed field");
    Put(t, 42, K::FlowerBed, S::Dirt, F::None, "flower bed");
    // Boards differ only by facing, which gives the axis they run along and not a side of the
    // cell.
    Put(t, 43, K::Planks, S::Planks, F::AlongX, "wooden deck, boards along the column axis");
    Put(t, 44, K::Planks, S::Planks, F::AlongY, "wooden deck, boards along the row axis");
    Put(t, 45, K::PavingDrain, S::Paving, F::None, "flagstones with a drain");
    Put(t, 46, K::Gravel, S::Stone, F::None, "gravel");
    Put(t, 47, K::GrassLeaves, S::Grass, F::None, "grass with fallen leaves");
    Put(t, 48, K::Mosaic, S::Mosaic, F::None, "mosaic paving");
    Put(t, 49, K::PavingGrass, S::Paving, F::None, "flagstones with grass in the joints");
}

// Sheet 1: taller ground pieces.
constexpr void PutGroundPieces(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    Put(t, 50, K::GrassTuft, S::Grass, F::None, "grass tuft");
    Put(t, 51, K::TallGrass, S::Grass, F::None, "tall grass");
    Put(t, 52, K::Bush, S::Grass, F::None, "bush");
    Put(t, 53, K::TallFlowers, S::Grass, F::None, "tall flowers");
    Put(t, 54, K::LowWall, S::Stone, F::AlongX, "low stone wall along the column axis");
    Put(t, 55, K::LowWall, S::Stone, F::AlongY, "low stone wall along the row axis");
    // The facing names the corner of the cell where the two arms meet: W is the left corner, from
    // which they run to the upper right and lower right. The fence corner at 62 follows the same
    // rule, and neither has other orientations.
    Put(t, 56, K::LowWallCorner, S::Stone, F::W, "low stone wall corner, runs to the upper right and lower right");
    Put(t, 57, K::Hedge, S::Grass, F::AlongX, "hedge along the column axis");
    Put(t, 58, K::Hedge, S::Grass, F::AlongY, "hedge along the row axis");
    Put(t, 59, K::Boulder, S::Grass, F::None, "boulder");
    Put(t, 60, K::Fence, S::Wood, F::AlongX, "fence along the column axis");
    Put(t, 61, K::Fence, S::Wood, F::AlongY, "fence along the row axis");
    Put(t, 62, K::FenceCorner, S::Wood, F::W, "fence corner, runs to the upper right and lower right");
    Put(t, 63, K::Stump, S::Grass, F::None, "tree stump");
    Put(t, 64, K::Signpost, S::Grass, F::None, "signpost");
    Put(t, 65, K::Terrace, S::Grass, F::None, "raised grass terrace");
    Put(t, 66, K::Terrace, S::Dirt, F::None, "raised dirt terrace");
    Put(t, 67, K::Terrace, S::Paving, F::None, "raised paved terrace");
    // N is no direction here. On pieces without a front it selects a second look, so that two
    // tiles of one kind and style can be told apart; this one adds flowers to the terrace at 65.
    Put(t, 68, K::Terrace, S::Grass, F::N, "raised grass terrace with flowers");
    Put(t, 69, K::Terrace, S::Sand, F::None, "raised sand terrace");
    Put(t, 70, K::Well, S::Stone, F::None, "well");
    Put(t, 71, K::Statue, S::Stone, F::None, "statue on a plinth");
    Put(t, 72, K::Crates, S::Wood, F::None, "crates");
    Put(t, 73, K::HayBale, S::Straw, F::None, "hay bale");
    Put(t, 74, K::Milestone, S::Stone, F::None, "milestone");
    Put(t, 75, K::Platform, S::Grass, F::None, "stone-walled platform with grass top");
    Put(t, 76, K::Platform, S::Paving, F::None, "stone-walled platform with paved top");
    // Platforms with facing None are the ordinary ones and those with N at 85 to 89 are the high
    // ones. Paving, brick and wood come in both; grass and mossy stone only in the ordinary
    // height, mosaic and sand only in the high one.
    Put(t, 77, K::Platform, S::Brick, F::None, "brick platform");
    Put(t, 78, K::Platform, S::Wood, F::None, "wooden platform");
    Put(t, 79, K::Platform, S::StoneMoss, F::None, "mossy stone platform");
    // The style of a cliff tells what covers its top. Grass has two looks, None and N, which
    // allows variation along a long edge.
    Put(t, 80, K::Cliff, S::Grass, F::None, "rock cliff with grass top");
    Put(t, 81, K::Cliff, S::Grass, F::N, "rock cliff with grass top, second look");
    Put(t, 82, K::Cliff, S::Dirt, F::None, "rock cliff with dirt top");
    Put(t, 83, K::Cliff, S::Rock, F::None, "bare rock");
    Put(t, 84, K::Cliff, S::StoneMoss, F::None, "mossy rock");
    Put(t, 85, K::Platform, S::Paving, F::N, "high paved platform");
    Put(t, 86, K::Platform, S::Brick, F::N, "high brick platform");
    Put(t, 87, K::Platform, S::Mosaic, F::N, "high platform with mosaic top");
    Put(t, 88, K::Platform, S::Sand, F::N, "high platform with sand top");
    Put(t, 89, K::Platform, S::Wood, F::N, "high wooden platform");
    // None means a block with no run direction, unlike the hedges at 57 and 58, which follow an
    // axis.
    Put(t, 90, K::Hedge, S::Grass, F::None, "hedge block");
    Put(t, 91, K::Topiary, S::Grass, F::None, "topiary cone");
    Put(t, 92, K::TopiaryBall, S::Grass, F::None, "topiary ball");
    Put(t, 93, K::Bush, S::Grass, F::N, "large bush");
    Put(t, 94, K::RoseBush, S::Grass, F::None, "rose bush");
    Put(t, 95, K::StatueTall, S::Stone, F::None, "tall statue");
    Put(t, 96, K::Fountain, S::Stone, F::None, "fountain");
    Put(t, 97, K::Obelisk, S::Stone, F::None, "obelisk");
    Put(t, 98, K::MarketStall, S::Wood, F::None, "market stall");
    Put(t, 99, K::Column, S::Stone, F::None, "stone column");
}

// Sheet 2: plaster and brick houses, tiled and slate roofs.
constexpr void PutTownHouses(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    // Fills 100 to 103, so the hand-written tiles must start at 104. The brick family below takes
    // 110 to 113 in the same way.
    PutWallFamily(t, 100, S::Plaster);
    // The facing is the wall face that holds the door. The open version is tile 362 and must keep
    // the same style and facing, or the assertion on door pairs fails.
    Put(t, 104, K::Door, S::Plaster, F::SE, "door on the lower-right face (closed)");
    Put(t, 105, K::WallShutters, S::Plaster, F::SW, "window with shutters on the lower-left face");
    Put(t, 106, K::WallShutters, S::Plaster, F::SE, "window with shutters on the lower-right face");
    Put(t, 107, K::WallQuoins, S::Plaster, F::None, "wall block with corner stones");
    Put(t, 108, K::WallFlowerbox, S::Plaster, F::SW, "window with a flower box on the lower-left face");
    Put(t, 109, K::WallFlowerbox, S::Plaster, F::SE, "window with a flower box on the lower-right face");
    PutWallFamily(t, 110, S::Brick);
    Put(t, 114, K::ShopWindow, S::Brick, F::SW, "shop window on the lower-left face");
    Put(t, 115, K::ShopWindow, S::Brick, F::SE, "shop window on the lower-right face");
    Put(t, 116, K::Door, S::Brick, F::SW, "door on the lower-left face (closed)");
    Put(t, 117, K::WallRoundWindow, S::Brick, F::SE, "round window on the lower-right face");
    Put(t, 118, K::HalfWall, S::Brick, F::None, "half-height brick wall");
    Put(t, 119, K::HalfWall, S::Plaster, F::None, "half-height plastered wall");
    // Two full roofs of 15 tiles use up 120 to 149 without a gap, which is why the next group
    // begins at 150.
    PutRoofFull(t, 120, S::RoofTile);
    PutRoofFull(t, 135, S::Slate);
}

// Sheet 3: trees and standing objects.
constexpr void PutStandingObjects(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    Put(t, 150, K::TreeOak, S::None, F::None, "oak tree");
    Put(t, 151, K::TreePine, S::None, F::None, "pine tree");
    Put(t, 152, K::TreeBirch, S::None, F::None, "birch tree");
    // The facing is the axis along which the fence leaves its own cell: AlongX goes to the upper
    // right, AlongY to the upper left. The tile is placed at the starting cell.
    Put(t, 153, K::FenceLong, S::Wood, F::AlongX, "long fence from this cell towards the upper right");
    Put(t, 154, K::FenceLong, S::Wood, F::AlongY, "long fence from this cell towards the upper left");
    Put(t, 155, K::LampPost, S::None, F::None, "lamp post");
    Put(t, 156, K::Barrels, S::Wood, F::None, "barrels");
}

// Sheet 4: timber-framed houses and thatched roofs.
constexpr void PutTimberHouses(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    // Written out instead of using PutWallFamily because a door sits between the windows and the
    // block with both windows, so the positions differ: both windows is first + 4 here and first +
    // 3 in a family.
    Put(t, 157, K::WallBlock, S::Timber, F::None, "timber-framed wall block");
    Put(t, 158, K::WallWindow, S::Timber, F::SW, "timber-framed wall, window on the lower-left face");
    Put(t, 159, K::WallWindow, S::Timber, F::SE, "timber-framed wall, window on the lower-right face");
    Put(t, 160, K::Door, S::Timber, F::SE, "timber-framed wall, door on the lower-right face (closed)");
    Put(t, 161, K::WallWindows, S::Timber, F::None, "timber-framed wall, windows on both faces");
    Put(t, 162, K::WallBraces, S::Timber, F::None, "timber-framed wall with cross braces");
    PutWallFamily(t, 163, S::TimberOnStone);
    Put(t, 167, K::WallShutters, S::Timber, F::SW, "timber-framed wall, shutters on the lower-left face");
    Put(t, 168, K::WallShutters, S::Timber, F::SE, "timber-framed wall, shutters on the lower-right face");
    Put(t, 169, K::WallFlowerbox, S::Timber, F::SW, "timber-framed wall, flower box on the lower-left face");
    Put(t, 170, K::WallFlowerbox, S::Timber, F::SE, "timber-framed wall, flower box on the lower-right face");
    Put(t, 171, K::HalfWall, S::Timber, F::None, "half-height timber-framed wall");
    PutWallFamily(t, 172, S::TimberSand);
    Put(t, 176, K::WallBraces, S::TimberSand, F::None, "ochre timber-framed wall with cross braces");
    Put(t, 177, K::ShopWindow, S::Timber, F::SW, "timber-framed shop window on the lower-left face");
    Put(t, 178, K::ShopWindow, S::Timber, F::SE, "timber-framed shop window on the lower-right face");
    Put(t, 179, K::WallShutters, S::TimberSand, F::SW, "ochre timber-framed wall, shutters on the lower-left face");
    Put(t, 180, K::WallShutters, S::TimberSand, F::SE, "ochre timber-framed wall, shutters on the lower-right face");
    Put(t, 181, K::WallFlowerbox, S::TimberOnStone, F::SW, "stone and timber wall, flower box lower left");
    Put(t, 182, K::WallFlowerbox, S::TimberOnStone, F::SE, "stone and timber wall, flower box lower right");
    // The name mentions stone only, although the style is stone with timber above. WallFace paints
    // this style as stone up to z = 36.
    Put(t, 183, K::HalfWall, S::TimberOnStone, F::None, "half-height stone wall");
    Put(t, 184, K::WallRoundWindow, S::Timber, F::SW, "timber-framed wall, round window lower left");
    Put(t, 185, K::WallRoundWindow, S::Timber, F::SE, "timber-framed wall, round window lower right");
    Put(t, 186, K::WallBraces, S::TimberOnStone, F::None, "stone and timber wall with cross braces");
    {
        // Thatch has its own short list after the basics: 187 to 193 are basic pieces, 194 and 195
        // the hipped ends and 196 the dormer. Only SW and NE ends exist, so a thatched ridge along
        // the row axis has no hipped end.
        int i = PutRoofBasics(t, 187, S::Thatch);
        Put(t, i++, K::RoofHipEnd, S::Thatch, F::SW,
            "hipped ridge end, ridge along the column axis, end at lower left");
        Put(t, i++, K::RoofHipEnd, S::Thatch, F::NE,
            "hipped ridge end, ridge along the column axis, end at upper right");
        Put(t, i++, K::RoofDormer, S::Thatch, F::SE, "roof slope facing lower right with a dormer window");
    }
}

// Sheet 5: indoor floors, carpets and rugs.
constexpr void PutFloors(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    // Plank floors store the axis of their boards in the facing. Their worn versions at 234 and
    // 235 use N in that place and so no longer record an axis.
    Put(t, 197, K::Floor, S::Planks, F::AlongX, "floorboards along the column axis");
    Put(t, 198, K::Floor, S::Planks, F::AlongY, "floorboards along the row axis");
    Put(t, 199, K::Floor, S::PlanksDark, F::AlongX, "dark floorboards along the column axis");
    Put(t, 200, K::Floor, S::PlanksDark, F::AlongY, "dark floorboards along the row axis");
    Put(t, 201, K::Floor, S::Stone, F::None, "stone floor");
    Put(t, 202, K::Floor, S::Checker, F::None, "chequered marble floor");
    Put(t, 203, K::Floor, S::Terracotta, F::None, "terracotta tiles");
    Put(t, 204, K::Floor, S::Straw, F::None, "straw-covered floor");
    Put(t, 205, K::Floor, S::Parquet, F::None, "parquet");
    Put(t, 206, K::Floor, S::Mosaic, F::None, "mosaic floor");
    {
        // These orders must match the name arrays below entry by entry, since one index k picks
        // both the facing and the name.
        constexpr F kEdges[4] = {F::NW, F::NE, F::SE, F::SW};
        constexpr F kCorners[4] = {F::N, F::E, F::S, F::W};
        constexpr const char* kEdgeNames[2][4] = {
            {"red carpet, border on the upper-left edge", "red carpet, border on the upper-right edge",
             "red carpet, border on the lower-right edge", "red carpet, border on the lower-left edge"},
            {"blue carpet, border on the upper-left edge", "blue carpet, border on the upper-right edge",
             "blue carpet, border on the lower-right edge", "blue carpet, border on the lower-left edge"}};
        constexpr const char* kCornerNames[2][4] = {{"red carpet, top corner", "red carpet, right corner",
                                                     "red carpet, bottom corner", "red carpet, left corner"},
                                                    {"blue carpet, top corner", "blue carpet, right corner",
                                                     "blue carpet, bottom corner", "blue carpet, left corner"}};
        for (int colour = 0; colour < 2; ++colour) {
            // Each colour takes ten tiles: the middle, four edges, four corners and a rug. Red
            // fills 207 to 216 and blue 217 to 226.
            const int first = 207 + colour * 10;
            const S style = colour == 0 ? S::Red : S::Blue;
            Put(t, first, K::Carpet, style, F::None, colour == 0 ? "red carpet, middle" : "blue carpet, middle");
            for (int k = 0; k < 4; ++k) {
                // For blue and k = 2 the edge goes to 217 + 1 + 2 = 220 with facing SE, and the
                // corner below goes to 217 + 5 + 2 = 224 with facing S.
                Put(t, first + 1 + k, K::Carpet, style, kEdges[k], kEdgeNames[colour][k]);
                Put(t, first + 5 + k, K::Carpet, style, kCorners[k], kCornerNames[colour][k]);
            }
            // The style gives the rug's colour; the floor under it is mentioned only in the name.
            // The round rugs at 232 and 233 have the two floors swapped.
            Put(t, first + 9, K::Rug, style, F::None, colour == 0 ? "red rug on floorboards" : "blue rug on stone");
        }
    }
    Put(t, 227, K::Trapdoor, S::Planks, F::None, "floorboards with a trapdoor");
    Put(t, 228, K::FloorDrain, S::Stone, F::None, "stone floor with a drain");
    Put(t, 229, K::Floor, S::Earth, F::None, "beaten earth floor");
    Put(t, 230, K::Floor, S::Cellar, F::None, "damp cellar floor");
    Put(t, 231, K::Floor, S::BrickFloor, F::None, "brick floor");
    Put(t, 232, K::Rug, S::Red, F::N, "round red rug on stone");
    // From here to 244 the earlier floors come again with facing N for a second look, in the order
    // of their first appearance. Planks and dark planks each appear once, not once per axis.
    Put(t, 233, K::Rug, S::Blue, F::N, "round blue rug on floorboards");
    Put(t, 234, K::Floor, S::Planks, F::N, "floorboards, worn");
    Put(t, 235, K::Floor, S::PlanksDark, F::N, "dark floorboards, worn");
    Put(t, 236, K::Floor, S::Stone, F::N, "stone floor, cracked");
    Put(t, 237, K::Floor, S::Checker, F::N, "chequered floor, worn");
    Put(t, 238, K::Floor, S::Terracotta, F::N, "terracotta tiles, worn");
    Put(t, 239, K::Floor, S::Straw, F::N, "straw floor, thin");
    Put(t, 240, K::Floor, S::Parquet, F::N, "parquet, dark");
    Put(t, 241, K::Floor, S::Mosaic, F::N, "mosaic floor, star");
    Put(t, 242, K::Floor, S::Earth, F::N, "earth floor with stones");
    Put(t, 243, K::Floor, S::Cellar, F::N, "cellar floor, puddles");
    Put(t, 244, K::Floor, S::BrickFloor, F::N, "brick floor, worn");
    Put(t, 245, K::Trapdoor, S::PlanksDark, F::None, "dark floorboards with a trapdoor");
    Put(t, 246, K::FloorDrain, S::Checker, F::None, "chequered floor with a drain");
}

// Sheet 5: furniture and fittings.
constexpr void PutFurniture(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    Put(t, 247, K::Crate, S::Wood, F::None, "crate");
    Put(t, 248, K::Barrel, S::Wood, F::None, "barrel");
    Put(t, 249, K::Sack, S::None, F::None, "sack");
    Put(t, 250, K::Jar, S::None, F::None, "clay jar");
    Put(t, 251, K::Chest, S::Wood, F::None, "chest");
    Put(t, 252, K::Stool, S::Wood, F::None, "stool");
    Put(t, 253, K::Bucket, S::Wood, F::None, "bucket");
    Put(t, 254, K::Basket, S::None, F::None, "basket of apples");
    Put(t, 255, K::Candlestand, S::None, F::None, "candle stand");
    Put(t, 256, K::Anvil, S::None, F::None, "anvil");
    Put(t, 257, K::TableRound, S::Wood, F::None, "round table");
    Put(t, 258, K::TableLong, S::Wood, F::AlongX, "long table with food");
    Put(t, 259, K::Cask, S::Wood, F::None, "cask on a trestle");
    Put(t, 260, K::CrateStack, S::Wood, F::None, "stacked crates");
    Put(t, 261, K::Cauldron, S::None, F::None, "cauldron");
    Put(t, 262, K::PlantPot, S::None, F::None, "potted plant");
    Put(t, 263, K::Armchair, S::Red, F::SE, "armchair facing lower right");
    // The seat's facing is the direction its front looks. For tall pieces such as the bookshelf
    // the same value implies the wall behind: front SE, back to the upper-left edge.
    Put(t, 264, K::Washtub, S::Wood, F::None, "washtub");
    Put(t, 265, K::SackPile, S::None, F::None, "pile of sacks");
    Put(t, 266, K::TreasureChest, S::Wood, F::None, "open chest of gold");
    Put(t, 267, K::Bookshelf, S::Wood, F::SE, "bookshelf");
    Put(t, 268, K::Dresser, S::Wood, F::SE, "dresser with plates");
    Put(t, 269, K::Wardrobe, S::Wood, F::SE, "wardrobe");
    Put(t, 270, K::Fireplace, S::Stone, F::SE, "fireplace, fire image 1", 0);
    // The two fire images agree in kind, style and facing and differ only in the frame number. A
    // search by meaning has to compare the frame too, or it stops at the first image.
    Put(t, 271, K::Fireplace, S::Stone, F::SE, "fireplace, fire image 2", 1);
    Put(t, 272, K::FireplaceCold, S::Stone, F::SE, "fireplace, cold");
    // A kind of its own, not a third frame, so code that steps through the fire images does not
    // land on the cold hearth.
    Put(t, 273, K::Brazier, S::None, F::None, "brazier, fire image 1", 0);
    Put(t, 274, K::Brazier, S::None, F::None, "brazier, fire image 2", 1);
    Put(t, 275, K::Clock, S::Wood, F::SE, "long-case clock");
    Put(t, 276, K::ArmourStand, S::None, F::None, "suit of armour");
}

// Sheet 6: stone walls and towers.
constexpr void PutStoneWalls(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    Put(t, 277, K::WallBlock, S::Stone, F::None, "stone wall block");
    Put(t, 278, K::WallBattlement, S::Stone, F::None, "stone wall with battlements");
    Put(t, 279, K::WallSlit, S::Stone, F::SW, "stone wall, arrow slit on the lower-left face");
    // For slits, windows and gates the facing is the wall face that carries the opening.
    // Battlements, ruins and half walls look alike from both visible sides and use None.
    Put(t, 280, K::WallSlit, S::Stone, F::SE, "stone wall, arrow slit on the lower-right face");
    Put(t, 281, K::WallBlock, S::StoneMoss, F::None, "mossy stone wall block");
    Put(t, 282, K::HalfWall, S::Stone, F::None, "half-height stone wall");
    Put(t, 283, K::WallWindow, S::Stone, F::SW, "stone wall, window on the lower-left face");
    Put(t, 284, K::WallWindow, S::Stone, F::SE, "stone wall, window on the lower-right face");
    Put(t, 285, K::Buttress, S::Stone, F::SE, "stone wall with a buttress on the lower-right face");
    Put(t, 286, K::WallRuin, S::Stone, F::None, "ruined stone wall");
    // A round tower takes three sets of four tiles with the same cell order: walls at 287,
    // battlements at 297 and cone roof at 301. The same offset in each set belongs to the same
    // cell, for example 289, 299 and 303 for the bottom one.
    Put(t, 287, K::TowerQuarter, S::Stone, F::W, "2x2 round tower, left cell");
    Put(t, 288, K::TowerQuarter, S::Stone, F::N, "2x2 round tower, top cell");
    Put(t, 289, K::TowerQuarter, S::Stone, F::S, "2x2 round tower, bottom cell");
    Put(t, 290, K::TowerQuarter, S::Stone, F::E, "2x2 round tower, right cell");
    Put(t, 291, K::TowerSmall, S::Stone, F::None, "small round tower");
    Put(t, 292, K::TowerSmallSlit, S::Stone, F::None, "small round tower with arrow slit");
    Put(t, 293, K::TowerSmallBattlement, S::Stone, F::None, "small round tower with battlements");
    Put(t, 294, K::WallBattlement, S::StoneMoss, F::None, "mossy stone wall with battlements");
    Put(t, 295, K::Portcullis, S::Stone, F::SE, "gateway closed by a portcullis, lower-right face");
    Put(t, 296, K::Pillar, S::Stone, F::None, "stone pillar");
    Put(t, 297, K::TowerTopQuarter, S::Stone, F::W, "2x2 tower battlements, left cell");
    Put(t, 298, K::TowerTopQuarter, S::Stone, F::N, "2x2 tower battlements, top cell");
    Put(t, 299, K::TowerTopQuarter, S::Stone, F::S, "2x2 tower battlements, bottom cell");
    Put(t, 300, K::TowerTopQuarter, S::Stone, F::E, "2x2 tower battlements, right cell");
    Put(t, 301, K::TowerRoofQuarter, S::Slate, F::W, "2x2 tower cone roof, left cell");
    Put(t, 302, K::TowerRoofQuarter, S::Slate, F::N, "2x2 tower cone roof, top cell");
    Put(t, 303, K::TowerRoofQuarter, S::Slate, F::S, "2x2 tower cone roof, bottom cell");
    Put(t, 304, K::TowerRoofQuarter, S::Slate, F::E, "2x2 tower cone roof, right cell");
    Put(t, 305, K::TowerSmallRoof, S::Slate, F::None, "small tower cone roof");
    // The facing is the side on which the steps begin; they climb away from it, towards the upper
    // left.
    Put(t, 306, K::WallSteps, S::Stone, F::SE, "stone steps rising towards the upper left");
}

// Sheet 7: interior walls and large furniture.
constexpr void PutInteriorWalls(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    // For interior walls the facing is the edge of the cell on which the wall stands. Corner N
    // joins the NW and NE walls, matching the meaning of corners in the ground tiles.
    Put(t, 307, K::InteriorWall, S::Plaster, F::NW, "interior wall on the upper-left edge");
    Put(t, 308, K::InteriorWall, S::Plaster, F::NE, "interior wall on the upper-right edge");
    Put(t, 309, K::InteriorCorner, S::Plaster, F::N, "interior walls on both upper edges");
    Put(t, 310, K::InteriorWallWindow, S::Plaster, F::NW, "interior wall with window, upper-left edge");
    Put(t, 311, K::InteriorWallWindow, S::Plaster, F::NE, "interior wall with window, upper-right edge");
    Put(t, 312, K::InteriorWallPainting, S::Plaster, F::NW, "interior wall with painting, upper-left edge");
    Put(t, 313, K::InteriorDoor, S::Plaster, F::NW, "interior door on the upper-left edge (closed)");
    Put(t, 314, K::InteriorWallShelf, S::Plaster, F::NW, "interior wall with shelf, upper-left edge");
    Put(t, 315, K::InteriorWallPainting, S::Plaster, F::NE, "interior wall with painting, upper-right edge");
    Put(t, 316, K::InteriorArch, S::Plaster, F::NW, "open archway on the upper-left edge");
    Put(t, 317, K::InteriorWallShelf, S::Plaster, F::NE, "interior wall with shelf, upper-right edge");
    // Kind, style, facing and frame equal those of tile 269; only index and name differ. A search
    // by meaning that takes the first match therefore returns 269.
    Put(t, 318, K::Wardrobe, S::Wood, F::SE, "tall wardrobe");
    // SW is where the front looks, so the back stands against the upper-right wall. The pieces
    // facing SE from the previous group stand against the upper-left wall instead.
    Put(t, 319, K::Bookshelf, S::Wood, F::SW, "bookcase against the upper-right wall");
    Put(t, 320, K::Clock, S::Wood, F::SW, "long-case clock against the upper-right wall");
    Put(t, 321, K::InteriorDoor, S::Plaster, F::NE, "interior door on the upper-right edge (closed)");
    // Low walls take the two lower edges, nearest the viewer, while the full walls above use the
    // two upper ones.
    Put(t, 322, K::InteriorWallLow, S::Plaster, F::SW, "low interior wall on the lower-left edge");
    Put(t, 323, K::InteriorWallLow, S::Plaster, F::SE, "low interior wall on the lower-right edge");
    Put(t, 324, K::InteriorPillar, S::Plaster, F::None, "interior pillar");
    Put(t, 325, K::Dresser, S::Wood, F::SW, "cupboard against the upper-right wall");
    Put(t, 326, K::InteriorWallTapestry, S::Plaster, F::NE, "interior wall with tapestry, upper-right edge");
    Put(t, 327, K::Bed, S::Red, F::None, "bed");
    Put(t, 328, K::TableLong, S::Wood, F::AlongY, "banquet table along the row axis");
    Put(t, 329, K::Sideboard, S::Wood, F::SE, "sideboard");
    Put(t, 330, K::BarrelRack, S::Wood, F::None, "barrel rack");
    Put(t, 331, K::Stove, S::None, F::None, "iron stove");
    Put(t, 332, K::WeaponRack, S::Wood, F::SE, "weapon rack");
    Put(t, 333, K::PlantPot, S::None, F::N, "large potted plant");
    Put(t, 334, K::Throne, S::Red, F::SE, "throne");
    // Opened versions of 313 and 321. They are linked through kDoorPairs, so moving either tile
    // means changing the pair as well.
    Put(t, 335, K::InteriorDoorOpen, S::Plaster, F::NW, "interior door on the upper-left edge (open)");
    Put(t, 336, K::InteriorDoorOpen, S::Plaster, F::NE, "interior door on the upper-right edge (open)");
    Put(t, 337, K::Chair, S::Wood, F::SW, "chair facing lower left");
    Put(t, 338, K::Chair, S::Wood, F::SE, "chair facing lower right");
    Put(t, 339, K::Chair, S::Wood, F::NE, "chair facing upper right");
    Put(t, 340, K::Chair, S::Wood, F::NW, "chair facing upper left");
    // N marks the second size here, as it does for the stool and the plant pot, and says nothing
    // about direction.
    Put(t, 341, K::TableRound, S::Wood, F::N, "small round table");
    Put(t, 342, K::TableSquare, S::Wood, F::None, "square table");
    Put(t, 343, K::Stool, S::Wood, F::N, "tall stool");
    Put(t, 344, K::Bench, S::Wood, F::AlongX, "bench along the column axis");
    Put(t, 345, K::Bench, S::Wood, F::AlongY, "bench along the row axis");
    Put(t, 346, K::TableCandle, S::Wood, F::None, "table with a candle");
}

// Sheet 8: stone facades, arcades, lead roofs and the open doors.
constexpr void PutFacades(std::array<TArtTile, kTileCount>& t)
{
    using K = TileKind;
    using S = TileStyle;
    using F = Facing;
    // Must run before the three assignments below. It writes 347 to 350, and 348 to 350 are then
    // replaced by arcades and pilasters, so only the plain block at 347 remains. Called later, it
    // would overwrite them with windows.
    PutWallFamily(t, 347, S::Ashlar);
    // Assigned directly, so the fields follow the struct's order and the frame number 0 has to be
    // written out before the name.
    t[348] = {K::Arcade, S::Ashlar, F::SW, 0, "arcade arch on the lower-left face"};
    t[349] = {K::Arcade, S::Ashlar, F::SE, 0, "arcade arch on the lower-right face"};
    t[350] = {K::WallPilasters, S::Ashlar, F::None, 0, "facade block with pilasters"};
    Put(t, 351, K::Door, S::Ashlar, F::SE, "arched door on the lower-right face (closed)");
    Put(t, 352, K::WallWindow, S::Ashlar, F::SW, "facade, tall window on the lower-left face");
    Put(t, 353, K::WallWindow, S::Ashlar, F::SE, "facade, tall window on the lower-right face");
    Put(t, 354, K::WallRoundWindow, S::Ashlar, F::SE, "facade, rose window on the lower-right face");
    Put(t, 355, K::WallQuoins, S::Ashlar, F::None, "facade block with cornice");
    Put(t, 356, K::WallNiche, S::Ashlar, F::SE, "facade, statue niche on the lower-right face");
    Put(t, 357, K::Door, S::Ashlar, F::SW, "arched door on the lower-left face (closed)");
    Put(t, 358, K::WallWindows, S::Ashlar, F::None, "facade, tall windows on both faces");
    Put(t, 359, K::WallClock, S::Ashlar, F::SE, "facade with a clock on the lower-right face");
    Put(t, 360, K::WallBlock, S::Sandstone, F::None, "sandstone facade block");
    Put(t, 361, K::WallWindows, S::Sandstone, F::None, "sandstone facade, windows on both faces");
    // The open doors at 362 to 366 follow the order of the closed ones at 104, 116, 160, 351 and
    // 357. Each copies the style and facing of its twin and changes only the kind.
    Put(t, 362, K::DoorOpen, S::Plaster, F::SE, "door on the lower-right face (open)");
    Put(t, 363, K::DoorOpen, S::Brick, F::SW, "door on the lower-left face (open)");
    Put(t, 364, K::DoorOpen, S::Timber, F::SE, "timber-framed wall, door on the lower-right face (open)");
    Put(t, 365, K::DoorOpen, S::Ashlar, F::SE, "arched door on the lower-right face (open)");
    Put(t, 366, K::DoorOpen, S::Ashlar, F::SW, "arched door on the lower-left face (open)");
    Put(t, 367, K::WallWindow, S::Sandstone, F::SW, "sandstone facade, window on the lower-left face");
    Put(t, 368, K::WallWindow, S::Sandstone, F::SE, "sandstone facade, window on the lower-right face");
    Put(t, 369, K::Arcade, S::Sandstone, F::SW, "sandstone arcade arch on the lower-left face");
    Put(t, 370, K::Arcade, S::Sandstone, F::SE, "sandstone arcade arch on the lower-right face");
    Put(t, 371, K::WallPilasters, S::Sandstone, F::None, "sandstone block with pilasters");
    Put(t, 372, K::ShopWindow, S::Ashlar, F::SW, "facade, shop window on the lower-left face");
    Put(t, 373, K::ShopWindow, S::Ashlar, F::SE, "facade, shop window on the lower-right face");
    Put(t, 374, K::HalfWall, S::Ashlar, F::None, "half-height ashlar wall");
    Put(t, 375, K::Pillar, S::Ashlar, F::None, "round ashlar column");
    Put(t, 376, K::WallNiche, S::Sandstone, F::SW, "sandstone facade, statue niche on the lower-left face");
    {
        // Lead fills 377 to 383 with the basics, then 384 to 386 with the three extras. It has a
        // single hipped end, SW.
        int i = PutRoofBasics(t, 377, S::Lead);
        Put(t, i++, K::RoofDome, S::Lead, F::None, "dome on one cell");
        Put(t, i++, K::RoofHipEnd, S::Lead, F::SW, "hipped ridge end, ridge along the column axis, end at lower left");
        // The only piece in this run with the ashlar style: a search for lead roofs by style does
        // not find it.
        Put(t, i++, K::RoofBalustrade, S::Ashlar, F::None, "flat roof, balustrade along the two lower edges");
    }
}

// Sheet by sheet; every family fills its own range of indices.
constexpr std::array<TArtTile, kTileCount> Build()
{
    // Value-initialised, which lets the table be built in a constant expression and leaves an
    // unfilled slot recognisable. The calls below write ranges that do not overlap, so their order
    // does not affect the result; order matters only inside a group that replaces its own tiles.
    std::array<TArtTile, kTileCount> t{};
    PutOutdoorGround(t);
    PutGroundPieces(t);
    PutTownHouses(t);
    PutStandingObjects(t);
    PutTimberHouses(t);
    PutFloors(t);
    PutFurniture(t);
    PutStoneWalls(t);
    PutInteriorWalls(t);
    PutFacades(t);
    // The highest index in the table. Together with the name check this fixes kTileCount at 388: a
    // smaller value makes this index invalid, and a larger one leaves a tile without a name. A new
    // tile needs both a higher count and an entry.
    Put(t, 387, TileKind::Marker, TileStyle::None, Facing::None, "red marker diamond");
    return t;
}

} // namespace tile_table_detail

// Inline makes all source files that include the header share one table, and constexpr lets them
// read tile properties in their own static assertions.
inline constexpr std::array<TArtTile, kTileCount> kArtTiles = tile_table_detail::Build();

// The seven doors and the tiles that show them open.
struct TDoorPair {
    // Both members are indices into kArtTiles, not kinds. They have to be updated by hand when a
    // door moves in the table.
    int Closed;
    int Open;
};
// The first five pairs are house doors and the last two interior doors. The outer braces belong to
// the array object and the inner ones to its list of elements.
inline constexpr std::array<TDoorPair, 7> kDoorPairs{
    {{104, 362}, {116, 363}, {160, 364}, {351, 365}, {357, 366}, {313, 335}, {321, 336}}};

// Walks the whole table, including slots no function wrote. The null test comes first because
// reading the first character through a null pointer would not be a constant expression.
constexpr bool EveryTileNamed()
{
    for (const TArtTile& tile : kArtTiles) {
        if (tile.Name == nullptr || tile.Name[0] == '\0')
            return false;
    }
    return true;
}
static_assert(EveryTileNamed(), "every catalogue tile says what it depicts");

// A pair passes when both tiles are house doors or both are interior doors, closed first, and when
// style and facing agree. Swapping the two numbers of a pair therefore fails. Only listed pairs
// are examined, so a new door has to be added to kDoorPairs to be covered.
constexpr bool DoorsMatch()
{
    for (const TDoorPair& pair : kDoorPairs) {
        const TArtTile& closed = kArtTiles[pair.Closed];
        const TArtTile& open = kArtTiles[pair.Open];
        // House and interior doors are tested as separate combinations so that a closed house door
        // cannot be paired with an open interior one.
        const bool interior = closed.Kind == TileKind::InteriorDoor && open.Kind == TileKind::InteriorDoorOpen;
        const bool exterior = closed.Kind == TileKind::Door && open.Kind == TileKind::DoorOpen;
        if (!(interior || exterior) || closed.Style != open.Style || closed.Face != open.Face)
            return false;
    }
    return true;
}
static_assert(DoorsMatch(), "each open door shows its closed twin's wall, opened");

} // namespace artgen
