// The map's fixed tile classes: blocking ground, walls, doors, fires and climb steps.
#pragma once

#include "catalogue/TileCatalogue.h"

#include <array>
#include <cstdint>

namespace map_tiles {

// Tile numbers outside the catalogue can come from a damaged file; nothing may index
// TileCatalogue with them.
constexpr bool IsValidTile(int tile)
{
    return tile >= 0 && tile < kTileCount;
}

// Water and some paved pieces.
constexpr bool IsBlockingGround(int tile)
{
    return (tile >= 2 && tile <= 10) || (tile >= 12 && tile <= 20) || tile == 23;
}

constexpr bool IsWallTile(int tile)
{
    return tile >= 307 && tile <= 326 && tile != 316;
}

struct TDoorPair {
    int Closed;
    int Open;
};

inline constexpr std::array<TDoorPair, 7> kDoorTable{{
    {104, 362},
    {116, 363},
    {160, 364},
    {351, 365},
    {357, 366},
    {313, 335},
    {321, 336},
}};

constexpr int OpenDoorTile(int tile)
{
    for (const TDoorPair& pair : kDoorTable) {
        if (pair.Closed == tile)
            return pair.Open;
    }
    return 0;
}

constexpr bool IsDoorTile(int tile)
{
    return OpenDoorTile(tile) != 0;
}

// The flickering fires: 270/271 and 273/274 trade places every second pair of frames.
constexpr int AnimatedGround(int tile, std::int32_t frameCount)
{
    if ((frameCount / 2) % 2 == 0)
        return tile;
    switch (tile) {
    case 270:
        return 271;
    case 271:
        return 270;
    case 273:
        return 274;
    case 274:
        return 273;
    default:
        return tile;
    }
}

// Rise per level for the climb test. Tall pieces (walls, trees, furniture) count as 105 so
// that they can never be climbed from ordinary ground; an unknown tile lifts nothing.
constexpr int ClimbHeightStep(int tile)
{
    if (!IsValidTile(tile))
        return 0;
    if (IsDoorTile(tile))
        return 5;
    if (tile < 100 || (tile >= 197 && tile <= 246))
        return TileCatalogue[tile].HeightStep;
    return 105;
}

// Standing objects (trees, fences, lamps, barrels) sit on sheet 3 and block their cell.
constexpr bool IsObstacleOverlay(int tile)
{
    return IsValidTile(tile) && TileCatalogue[tile].Sheet == 3;
}

// Ground from the wall sheets cannot be entered.
constexpr bool IsWallSheetGround(int tile)
{
    if (!IsValidTile(tile))
        return false;
    const std::int32_t sheet = TileCatalogue[tile].Sheet;
    return sheet == 2 || sheet == 4 || sheet == 6 || sheet == 8;
}

// What the walking rule needs to know of one tile, worked out once for the whole catalogue
// so that a step costs a handful of table reads instead of range tests and a door search.
struct TTileTraits {
    std::uint8_t ClimbStep = 0;
    bool Blocking = false; // blocking ground
    bool Walled = false;   // wall sheet or interior wall, and not a door
    bool Door = false;
    bool Obstacle = false; // as overlay
};

constexpr std::array<TTileTraits, kTileCount> BuildTileTraits()
{
    std::array<TTileTraits, kTileCount> traits{};
    for (int tile = 0; tile < kTileCount; ++tile) {
        const bool door = IsDoorTile(tile);
        traits[tile] = {std::uint8_t(ClimbHeightStep(tile)), IsBlockingGround(tile),
                        (IsWallSheetGround(tile) || IsWallTile(tile)) && !door, door, IsObstacleOverlay(tile)};
    }
    return traits;
}

inline constexpr std::array<TTileTraits, kTileCount> kTileTraits = BuildTileTraits();

static_assert(kTileTraits[104].Door && !kTileTraits[104].Walled && kTileTraits[104].ClimbStep == 5);
static_assert(kTileTraits[307].Walled && !kTileTraits[316].Walled && kTileTraits[101].Walled);
static_assert(kTileTraits[152].Obstacle && kTileTraits[152].ClimbStep == 105 && kTileTraits[80].ClimbStep == 40);

} // namespace map_tiles
