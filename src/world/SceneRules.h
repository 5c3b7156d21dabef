// What the scene draws for one map cell, and how high: the rule the game and the map tools
// share, so that a picture of the map cannot drift from the screen.
#pragma once

#include "catalogue/TileCatalogue.h"
#include "map/TileClasses.h"
#include "world/Projection.h"

#include <cstdint>

namespace scene_rules {

// A cell's tiles stand with the middle of their bottom edge this far left of and above the
// cell's reference point.
inline constexpr std::int32_t kAnchorLeft = 32;
inline constexpr std::int32_t kAnchorUp = 24;

struct TCellDrawing {
    bool DrawGround = false;
    std::int32_t Ground = 0;
    std::int32_t GroundRise = 0; // above the anchor
    bool DrawOverlay = false;
    std::int32_t Overlay = 0;
    std::int32_t OverlayRise = 0;
};

// The ground shows its animation frame, and the open door while the door state says so.
// Ground lifts by its height step per level; the wall sheets (2, 4, 6, 8) stand on the
// unlifted anchor, and sheets 5 and 7 hold overlay pieces that draw nothing as ground. A
// ground value outside the catalogue draws and lifts nothing, and its overlay stands on the
// unlifted anchor. `Cell` is the map's cell record or one laid out like it.
template <typename Cell> constexpr TCellDrawing CellDrawing(const Cell& cell, std::int32_t frameCount)
{
    TCellDrawing drawing;
    std::int32_t ground = map_tiles::AnimatedGround(cell.Ground, frameCount);
    if (cell.DoorState > 0 && map_tiles::IsDoorTile(ground))
        ground = map_tiles::OpenDoorTile(ground);
    std::int32_t lift = 0;
    if (map_tiles::IsValidTile(ground)) {
        const TTileEntry& tile = TileCatalogue[std::size_t(ground)];
        lift = tile.HeightStep * cell.Level;
        switch (tile.Sheet) {
        case 5:
        case 7:
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            drawing = {true, ground, 0};
            break;
        default:
            drawing = {true, ground, lift};
            break;
        }
    }
    const std::int32_t overlay = cell.Overlay;
    if (overlay > 0 && map_tiles::IsValidTile(overlay)) {
        const bool tree = TileCatalogue[std::size_t(overlay)].Sheet == 3;
        drawing.DrawOverlay = true;
        drawing.Overlay = overlay;
        drawing.OverlayRise = lift + (tree ? projection::kTreeOverlayRise : projection::kOverlayRise);
    }
    return drawing;
}

} // namespace scene_rules
