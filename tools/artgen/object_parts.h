// Reusable shaders and small assemblies for objects: stone, wood, metal, cloth, foliage clumps.
#pragma once

#include "scene.h"

#include <cstdint>

namespace artgen {

Shader StoneShader(float albedo, std::uint32_t seed);
Shader WoodShader(float albedo, std::uint32_t seed); // grain runs vertically on sides, along X on tops
Shader PlainShader(Material m, float albedo, float noise = 0.06f, std::uint32_t seed = 0);
Shader FoliageShader(std::uint32_t seed, float albedo = 0.8f);
Shader GlowShader(Material m, float brightness);

// Foliage clumps filling an ellipsoid volume, seeded for a fixed look.
void AddFoliage(Scene& scene, Vec3 centre, Vec3 radii, int clumps, float clumpRadius, std::uint32_t seed,
                float albedo = 0.78f);
// Axis-aligned box helpers.
void AddBox(Scene& scene, Vec3 low, Vec3 high, Shader paint);

} // namespace artgen

namespace artgen {

// An upright barrel with bulging staves and iron hoops, standing on base.
void AddBarrel(Scene& scene, Vec3 base, float radius, float height, std::uint32_t seed);

} // namespace artgen
