// Tiles chosen by what the art shows, looked up in the art tool's table at compile time.
#pragma once

#include "catalogue/TileCatalogue.h"
#include "map/TileClasses.h"
#include "tile_table.h"

#include <stdexcept>

namespace mapgen {

using artgen::Facing;
using artgen::TileKind;
using artgen::TileStyle;

// First tile of that kind, style and facing. Evaluated at compile time, so a tile the art no longer
// draws fails the build instead of putting a wrong picture into the map.
consteval int Tile(TileKind kind, TileStyle style = TileStyle::None, Facing face = Facing::None)
{
    // The result is the position in the art table, and the preview uses the same number to index
    // TileCatalogue, so both tables must keep the same order.
    for (int i = 0; i < kTileCount; ++i) {
        const artgen::TArtTile& art = artgen::kArtTiles[i];
        // All three fields must match exactly. None is a value to be matched, not a wildcard:
        // leaving out the facing finds only entries that have no facing. If several entries match,
        // the lowest index wins.
        if (art.Kind == kind && art.Style == style && art.Face == face)
            return i;
    }
    // A throw cannot be part of a constant expression, so reaching it stops the compiler; nothing
    // is thrown at run time.
    throw std::logic_error("the art has no such tile");
}

// The game's fixed classes of ground, as it tests them when the walker steps.
using map_tiles::IsBlockingGround;

namespace tiles {
using K = TileKind;
using S = TileStyle;
using F = Facing;

// Meadow uses this tile for 77 of its 100 hash values and spreads the four variants below over the
// remaining 23.
inline constexpr int kGrass = Tile(K::Grass, S::Grass);
inline constexpr int kGrassFlowers = Tile(K::GrassFlowers, S::Grass);
inline constexpr int kGrassDark = Tile(K::GrassDark, S::Grass);
inline constexpr int kGrassStones = Tile(K::GrassStones, S::Grass);
inline constexpr int kGrassLeaves = Tile(K::GrassLeaves, S::Grass);
inline constexpr int kDirt = Tile(K::Dirt, S::Dirt);
inline constexpr int kDirtStones = Tile(K::DirtStones, S::Dirt);
inline constexpr int kField = Tile(K::Field, S::Dirt, F::AlongX);
inline constexpr int kPath = Tile(K::Path, S::Sand);
inline constexpr int kPathPebbles = Tile(K::PathPebbles, S::Sand);
inline constexpr int kSand = Tile(K::Sand, S::Sand);
inline constexpr int kGravel = Tile(K::Gravel, S::Stone);
inline constexpr int kPaving = Tile(K::Paving, S::Paving);
inline constexpr int kPavingMossy = Tile(K::PavingMossy, S::Paving);
inline constexpr int kPavingGrass = Tile(K::PavingGrass, S::Paving);
inline constexpr int kPavingDrain = Tile(K::PavingDrain, S::Paving);
inline constexpr int kCobbles = Tile(K::Cobbles, S::Paving);
inline constexpr int kBrickPaving = Tile(K::BrickPaving, S::Brick);
inline constexpr int kMosaic = Tile(K::Mosaic, S::Mosaic);
inline constexpr int kFlowerBed = Tile(K::FlowerBed, S::Dirt);
// Bridge lays this deck although its planks run along X, while the bridge itself follows the row
// axis.
inline constexpr int kDeckAlongX = Tile(K::Planks, S::Planks, F::AlongX);
inline constexpr int kDeckAlongY = Tile(K::Planks, S::Planks, F::AlongY);

// The open-water tiles carry no style, so the default None is what matches. WaterBody uses this
// one only where the whole 5 by 5 block around a cell is water or lies off the map.
inline constexpr int kDeepWater = Tile(K::DeepWater);
inline constexpr int kWater = Tile(K::Water);
inline constexpr int kWaterLilies = Tile(K::WaterLilies);
// Serves twice: WaterBody scatters it over deep water, and Ford lays it as stepping stones. Ford
// also adds kFlagAlwaysEnter, so the tile number alone does not mark a crossing.
inline constexpr int kWaterRocks = Tile(K::WaterRocks);
inline constexpr int kWaterReeds = Tile(K::WaterReeds);

// Shore pieces by the edge (or corner between two edges) where the land lies.
constexpr int Shore(Facing edge)
{
    // Tile needs constant arguments and `edge` is known only at run time, so each facing has its
    // own call with literal values.
    switch (edge) {
    case F::NW:
    case F::NE:
    case F::SE:
    case F::SW:
        return edge == F::NW   ? Tile(K::WaterShore, S::Grass, F::NW)
               : edge == F::NE ? Tile(K::WaterShore, S::Grass, F::NE)
               : edge == F::SE ? Tile(K::WaterShore, S::Grass, F::SE)
                               : Tile(K::WaterShore, S::Grass, F::SW);
    // A corner facing names the point between two land edges: N for NW with NE, E for NE with SE,
    // S for SE with SW, W for SW with NW. WaterBody tests these pairs before single edges;
    // otherwise a corner cell would get a straight shore.
    case F::N:
        return Tile(K::WaterCorner, S::Grass, F::N);
    case F::E:
        return Tile(K::WaterCorner, S::Grass, F::E);
    case F::S:
        return Tile(K::WaterCorner, S::Grass, F::S);
    case F::W:
        return Tile(K::WaterCorner, S::Grass, F::W);
    // A facing that names no edge or corner falls back to plain water.
    default:
        return kWater;
    }
}

inline constexpr int kGrassTuft = Tile(K::GrassTuft, S::Grass);
inline constexpr int kTallGrass = Tile(K::TallGrass, S::Grass);
inline constexpr int kBush = Tile(K::Bush, S::Grass);
inline constexpr int kTallFlowers = Tile(K::TallFlowers, S::Grass);
inline constexpr int kLowWallAlongX = Tile(K::LowWall, S::Stone, F::AlongX);
inline constexpr int kLowWallAlongY = Tile(K::LowWall, S::Stone, F::AlongY);
inline constexpr int kHedgeAlongX = Tile(K::Hedge, S::Grass, F::AlongX);
inline constexpr int kHedgeAlongY = Tile(K::Hedge, S::Grass, F::AlongY);
inline constexpr int kBoulder = Tile(K::Boulder, S::Grass);
inline constexpr int kFenceAlongX = Tile(K::Fence, S::Wood, F::AlongX);
inline constexpr int kFenceAlongY = Tile(K::Fence, S::Wood, F::AlongY);
inline constexpr int kFenceCorner = Tile(K::FenceCorner, S::Wood, F::W);
inline constexpr int kStump = Tile(K::Stump, S::Grass);
inline constexpr int kSignpost = Tile(K::Signpost, S::Grass);
// The terrace without a facing. Hill mixes it with the variant facing N, which it looks up itself.
inline constexpr int kGrassTerrace = Tile(K::Terrace, S::Grass);
inline constexpr int kWell = Tile(K::Well, S::Stone);
inline constexpr int kStatue = Tile(K::Statue, S::Stone);
inline constexpr int kCrates = Tile(K::Crates, S::Wood);
inline constexpr int kHayBale = Tile(K::HayBale, S::Straw);
inline constexpr int kMilestone = Tile(K::Milestone, S::Stone);
// The facing N in the next constant selects a second drawing of the same grassy cliff. Crag lists
// this first one twice among its five choices, so it takes two of the five hash remainders.
inline constexpr int kCliffGrass = Tile(K::Cliff, S::Grass);
inline constexpr int kCliffGrass2 = Tile(K::Cliff, S::Grass, F::N);
inline constexpr int kCliffRock = Tile(K::Cliff, S::Rock);
inline constexpr int kCliffMoss = Tile(K::Cliff, S::StoneMoss);
// The hedge entry without a direction, distinct from the two directed hedges above; dropping their
// facing argument would silently select this block.
inline constexpr int kHedgeBlock = Tile(K::Hedge, S::Grass);
inline constexpr int kTopiary = Tile(K::Topiary, S::Grass);
inline constexpr int kTopiaryBall = Tile(K::TopiaryBall, S::Grass);
// Shares kind and style with kBush, so the facing N is all that keeps the two apart.
inline constexpr int kLargeBush = Tile(K::Bush, S::Grass, F::N);
inline constexpr int kRoseBush = Tile(K::RoseBush, S::Grass);
inline constexpr int kTallStatue = Tile(K::StatueTall, S::Stone);
inline constexpr int kFountain = Tile(K::Fountain, S::Stone);
inline constexpr int kMarketStall = Tile(K::MarketStall, S::Wood);

// Trees, like the lamp post below, are listed without style or facing; adding a style here would
// break the build unless the art table changes too.
inline constexpr int kOak = Tile(K::TreeOak);
inline constexpr int kPine = Tile(K::TreePine);
inline constexpr int kBirch = Tile(K::TreeBirch);
inline constexpr int kLongFenceAlongX = Tile(K::FenceLong, S::Wood, F::AlongX);
inline constexpr int kLongFenceAlongY = Tile(K::FenceLong, S::Wood, F::AlongY);
inline constexpr int kLampPost = Tile(K::LampPost);
inline constexpr int kBarrels = Tile(K::Barrels, S::Wood);
} // namespace tiles

} // namespace mapgen
