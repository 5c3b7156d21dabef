// Where the character may stand on a map, and where it starts: the one rule the game, its
// tools and its tests share.
#pragma once

#include "map/OvMap.h"
#include "platform/types.h"
#include "world/Projection.h"
#include "world/ScreenLayout.h"

#include <cstdint>
#include <optional>

class TTileData;

namespace start_point {

// The character's footprint: its shadow image's MaxX and MaxY (0 by 0 when the archive has
// no shadow, which leaves a single point to test).
struct TFootprint {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The footprint of the shadow image `shadow`, which may be missing.
TFootprint FootprintOf(const TTileData* shadow);

// Whether `map` lets a character stand with its exact position (its X and foot line) at
// (x, y): each corner of the footprint must be enterable from the footprint's middle, half a
// footprint below the foot line, as for every step the character takes.
bool CanStandAt(const TMap& map, float x, float y, TFootprint footprint);

// The cell under a world point, by the map's own projection.
projection::TCellPos CellUnder(const TMap& map, POINT point);
// Whether the point lies on one of the map's cells.
bool IsOnMap(const TMap& map, POINT point);
// The middle of cell (column, row)'s level-0 ground diamond: where a character is put on it.
POINT CellMiddle(const TMap& map, std::int32_t column, std::int32_t row);

// The middle of the cell nearest `point` (in world pixels) on which the character can stand;
// nothing when the map has no such cell.
std::optional<POINT> NearestStandable(const TMap& map, TFootprint footprint, POINT point);

// Where the start came from, in the order it is looked for.
enum class TStartFrom {
    MapStart,      // the map's own start
    NearMapStart,  // the map's start cannot be stood on: the nearest cell that can
    TownPoint,     // no start on the map (or one off it): the town's start point
    NearCentre,    // ... which cannot be stood on: the cell nearest the map's centre
    NoStandingRoom // no cell to stand on: the start asked for (or the town's start point), where
                   // the character cannot move
};

struct TStart {
    POINT Character;
    TStartFrom From;
};

// The character's start on `map`: the map's start when it gives one on the map, else the
// town's start point kCharacterStart; either moved to the nearest standable cell when the
// character cannot stand there (from the start, or from the map's centre for the town's
// start point).
TStart ChooseStart(const TMap& map, TFootprint footprint);

// The view origin that shows a character at `character` where the town shows its own at the
// start: ViewX/ViewY (1600, 1400) for the character at (1500, 1400).
constexpr POINT StartView(POINT character)
{
    return {character.x + (kViewStartX - kCharacterStart.x), character.y + (kViewStartY - kCharacterStart.y)};
}

} // namespace start_point
