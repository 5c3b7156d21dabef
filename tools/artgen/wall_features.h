// Openings and ornaments painted onto the faces of wall blocks: windows, doors, arches, clocks.
#pragma once

#include "scene.h"
#include "tile_kinds.h"

#include <cstdint>

namespace artgen {

// What one face of a wall block carries.
enum class FaceFeature : std::uint8_t {
    Plain,
    Window,
    Shutters,
    Flowerbox,
    RoundWindow,
    ShopWindow,
    Door,
    DoorOpen,
    Slit,
    Arcade,
    Clock,
    Niche,
    Portcullis,
    Pilasters,
    Quoins,
    Braces,
};

struct FaceContext {
    TileStyle Style;
    FaceFeature Feature;
    bool LitWindows; // warm light behind the glass
    std::uint32_t Seed;
};

// Paints a point of a face: a along the face from its left end on screen (0..32), z up from the foot.
Sample PaintFace(const FaceContext& face, float a, float z);

} // namespace artgen
