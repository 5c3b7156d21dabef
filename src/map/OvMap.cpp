// Cell access, flags and the walking rule of the map.
#include "map/OvMap.h"

#include "map/FrameCount.h"

// Reads and writes single cells by layer number, and decides from two cells whether a walker may
// go from one to the other. Coordinates are checked by CellIndex, directly or through FindCell,
// before a cell is touched, so a place outside the map becomes a default answer instead of a stray
// access. Ground reads depend on the shared FrameCount, so GetCell, CellHeight and CanStep see the
// tile of the current frame while SetCell stores the plain one.
std::int16_t TMap::GetCell(std::uint8_t layer, std::int32_t column, std::int32_t row) const
{
    const std::size_t index = CellIndex(column, row);
    if (index == kNoCell)
        return 0;
    const TMapCell& cell = cells_[index];
    switch (layer) {
    case LayerGround:
        // Only the answer is animated, not the cell: a stored 270 reads as 271 while FrameCount is
        // 2 or 3, and as 270 again at 4.
        return std::int16_t(map_tiles::AnimatedGround(cell.Ground, FrameCount));
    case LayerLevel:
        return cell.Level;
    case LayerDoorState:
        return cell.DoorState;
    case LayerOverlay:
        return cell.Overlay;
    case LayerExtraWord:
        return cell.ExtraWord;
    case LayerExtraByte:
        return cell.ExtraByte;
    case LayerFlags:
        return cell.Flags;
    case LayerMarks:
        return marks_[index];
    default:
        return 0;
    }
}

namespace {

// The level keeps its low byte read as signed, held to 0..10: 256 stores 0, 300 stores 10.
std::uint8_t ClampLevel(std::int16_t value)
{
    // The cast to signed comes before the clamp, so 200 (0xC8) reads as -56 and stores 0, not 10.
    const auto low = std::int8_t(std::uint8_t(value & 0xFF));
    if (low < 0)
        return 0;
    return std::uint8_t(low > kMapMaxLevel ? kMapMaxLevel : low);
}

} // namespace

void TMap::SetCell(std::uint8_t layer, std::int32_t column, std::int32_t row, std::int16_t value)
{
    const std::size_t index = CellIndex(column, row);
    if (index == kNoCell)
        return;
    TMapCell& cell = cells_[index];
    const auto lowByte = std::uint8_t(value & 0xFF);
    switch (layer) {
    case LayerGround:
        cell.Ground = value;
        break;
    case LayerLevel:
        cell.Level = ClampLevel(value);
        break;
    case LayerDoorState:
        cell.DoorState = lowByte;
        break;
    case LayerOverlay:
        cell.Overlay = value;
        break;
    case LayerExtraWord:
        cell.ExtraWord = value;
        break;
    case LayerExtraByte:
        cell.ExtraByte = lowByte;
        break;
    case LayerFlags:
        cell.Flags = lowByte;
        break;
    case LayerMarks:
        // The marks share the cells' index, so the one bounds check above covers both blocks. A
        // value of -1 is kept as 255 and GetCell gives it back as 255.
        marks_[index] = lowByte;
        break;
    default:
        break;
    }
}

bool TMap::HasFlag(std::uint8_t kind, std::int32_t column, std::int32_t row) const
{
    const int flags = GetCell(LayerFlags, column, row);
    switch (kind) {
    case 1:
    case 2:
    case 3:
        // The masked bits are compared as one number, so these kinds exclude each other: a field
        // holding 3 answers to kind 3 but not to 1 or 2. Outside the map the flags are 0, which
        // matches no kind.
        return (flags & kFlagKinds1To3) == kind;
    case 4:
        return (flags & kFlagKind4) != 0;
    case 5:
        return (flags & kFlagCrossing) != 0;
    case 6:
        return (flags & kFlagFenceOff) != 0;
    case 7:
        return (flags & kFlagKind7) != 0;
    default:
        return false;
    }
}

namespace {

// A missing cell (outside the map) counts as tile 0 at level 0.
int HeightOf(const TMapCell* cell)
{
    const int tile = cell ? map_tiles::AnimatedGround(cell->Ground, FrameCount) : 0;
    const int level = cell ? cell->Level : 0;
    const int step = map_tiles::IsValidTile(tile) ? map_tiles::kTileTraits[tile].ClimbStep : 0;
    // The step counts once more than the level, so ground at level 0 already has height: tile 80,
    // with a step of 40, gives 45 at level 0 and 125 at level 2. An invalid tile gives 5 at any
    // level.
    return std::int16_t(step * level + step + 5);
}

} // namespace

std::int16_t TMap::CellHeight(std::int32_t column, std::int32_t row) const
{
    return std::int16_t(HeightOf(FindCell(column, row)));
}

bool TMap::CanStep(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn, std::int32_t toRow) const
{
    const TMapCell* target = FindCell(toColumn, toRow);
    if (!target)
        return false;
    const int tile = map_tiles::AnimatedGround(target->Ground, FrameCount);
    const int overlay = target->Overlay;
    // A damaged cell is a hole in the map, whatever its flags say.
    if (!IsValidTile(tile) || !IsValidTile(overlay))
        return false;
    // The order of tests is the rule: a crossing wins over the fence flag, the ground, the climb
    // and the overlay, but not over a damaged cell.
    if (target->Flags & kFlagCrossing)
        return true;
    if (target->Flags & kFlagFenceOff)
        return false;
    const map_tiles::TTileTraits& ground = map_tiles::kTileTraits[tile];
    if (ground.Blocking || ground.Walled)
        return false;
    // A door lets the walker through whatever its height and overlay.
    if (ground.Door)
        return true;
    // Only the rise is limited, to 30; a drop of any depth passes. On tile 80, going from level 0
    // to level 1 compares 45 + 30 with 85 and is refused. The from-cell is not checked, and
    // outside the map it has the height of tile 0 at level 0.
    const bool climb = HeightOf(FindCell(fromColumn, fromRow)) + 30 >= HeightOf(target);
    return climb && !map_tiles::kTileTraits[overlay].Obstacle;
}
