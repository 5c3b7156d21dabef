// Surface textures in world coordinates: ground, masonry, wood, roofing; each returns a shaded sample.
#pragma once

#include "scene.h"
#include "tile_kinds.h"

namespace artgen {

// Flat ground of a style at a point of the cell (X, Y in [0, 32); repeats every cell).
Sample GroundSurface(TileStyle style, float x, float y, std::uint32_t seed = 0);
Sample GrassAt(float x, float y, std::uint32_t seed = 0);
Sample WaterAt(float x, float y, float depth);

// Wall faces: a runs along the face from its left end on screen, z up from the foot of the wall.
Sample WallFace(TileStyle style, float a, float z, std::uint32_t seed);
// Flat tops of walls and blocks.
Sample WallTop(TileStyle style, float x, float y);
// Rock and earth sides of raised ground.
Sample RockFace(float a, float z, std::uint32_t seed);
Sample EarthFace(float a, float z, std::uint32_t seed);

// A roof surface hit: row follows the height, across runs along the slope's contour lines.
Sample RoofSurface(TileStyle style, const Hit& hit, float ridgeHeight);

// Bark, foliage and planks for objects.
Sample WoodGrain(float along, float across, float albedo, std::uint32_t seed);
Sample Foliage(const Hit& hit, std::uint32_t seed, float albedo = 0.8f);

// Brightness scale for a shade variation in [-1, 1].
inline float Vary(float base, float amount, float unit)
{
    return base + amount * (unit - 0.5f) * 2.0f;
}

} // namespace artgen
