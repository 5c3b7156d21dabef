// Shaders for objects and the seeded foliage clump scatter used by bushes and trees.
#include "object_parts.h"

#include "noise.h"
#include "surfaces.h"

#include <cmath>

namespace artgen {

// Builds paint callbacks for solids and a few ready-made shapes that carry them. Each shader
// function returns a lambda holding copies of its parameters, and the lambda later turns a surface
// hit into a material and a brightness. Texture comes from hashing the hit point with the seed, so
// equal inputs give equal texture.
Shader StoneShader(float albedo, std::uint32_t seed)
{
    return [albedo, seed](const Hit& h) {
        const float n = Fractal(h.P.X + h.P.Y * 0.7f, h.P.Z + h.P.Y * 0.3f, 3.0f, seed);
        const float fine = Random01(int(std::floor(h.P.X * 1.5f)), int(std::floor(h.P.Z * 1.5f + h.P.Y)), seed + 1);
        return Sample::Lit(Material::Stone, albedo + 0.14f * (n - 0.5f) + 0.06f * (fine - 0.5f));
    };
}

Shader WoodShader(float albedo, std::uint32_t seed)
{
    return [albedo, seed](const Hit& h) {
        if (h.N.Z > 0.7f)
            return WoodGrain(h.P.X, h.P.Y * 3.0f, albedo, seed);
        // A side's horizontal axis is the one its normal does not follow, so a face looking along
        // X is measured along Y.
        const float along = std::fabs(h.N.X) > std::fabs(h.N.Y) ? h.P.Y : h.P.X;
        // Z is scaled by 0.12 against 1.3 along the face, so the noise changes far more slowly
        // vertically and forms upright streaks.
        const float grain = ValueNoise(along * 1.3f, h.P.Z * 0.12f, seed, 0);
        return Sample::Lit(Material::Wood, albedo + 0.16f * (grain - 0.5f));
    };
}

Shader PlainShader(Material m, float albedo, float noise, std::uint32_t seed)
{
    return [m, albedo, noise, seed](const Hit& h) {
        const float r = Random01(int(std::floor(h.P.X * 2.0f + h.P.Y)), int(std::floor(h.P.Z * 2.0f - h.P.Y)), seed);
        return Sample::Lit(m, albedo + noise * (r - 0.5f) * 2.0f);
    };
}

Shader FoliageShader(std::uint32_t seed, float albedo)
{
    return [seed, albedo](const Hit& h) { return Foliage(h, seed, albedo); };
}

Shader GlowShader(Material m, float brightness)
{
    return [m, brightness](const Hit&) { return Sample::Glow(m, brightness); };
}

void AddFoliage(Scene& scene, Vec3 centre, Vec3 radii, int clumps, float clumpRadius, std::uint32_t seed, float albedo)
{
    // Points spread over the volume, the outer ones a little smaller, so the outline reads as leafy.
    for (int i = 0; i < clumps; ++i) {
        Vec3 p;
        do {
            p = {Random01(i, 0, seed) * 2.0f - 1.0f, Random01(i, 1, seed) * 2.0f - 1.0f,
                 Random01(i, 2, seed) * 2.0f - 1.0f};
            // Without a new seed a rejected point would be drawn again for ever, since i and the
            // draw numbers stay fixed.
            seed += 977;
        } while (Dot(p, p) > 1.0f);
        // The random factor spans 0.75 to 1.2, and the second falls from 1.1 at the centre to 0.8
        // at the rim.
        const float r = clumpRadius * (0.75f + 0.45f * Random01(i, 3, seed)) * (1.1f - 0.3f * Length(p));
        scene.Add(Sphere({centre.X + p.X * radii.X, centre.Y + p.Y * radii.Y, centre.Z + p.Z * radii.Z}, r,
                         FoliageShader(seed + i * 13, albedo)));
    }
}

void AddBox(Scene& scene, Vec3 low, Vec3 high, Shader paint)
{
    scene.Add(Box(low, high, std::move(paint)));
}

} // namespace artgen
