// Trees and the larger standing objects of the object sheet: fences, lamp post and barrels.
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using K = TileKind;

// Heights of trunks, crowns and posts are written in screen pixels and converted here, while X, Y
// and the radii across the ground are given directly in world units.
constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}

Shader Bark(Material m, float albedo, std::uint32_t seed, bool birch)
{
    // Captures by value because the shader is stored in a Solid and runs after this call has
    // returned. The angle is taken around the axis through (16, 16), so the pattern fits trunks
    // standing at that point; branches reuse it with the same axis.
    return [=](const Hit& h) {
        const float angle = std::atan2(h.P.Y - 16.0f, h.P.X - 16.0f);
        const float furrow = ValueNoise(angle * 3.0f, h.P.Z * 0.35f, seed, 0);
        // With birch set, the m and albedo arguments have no effect: the bark is pale Plaster with
        // dark Stone marks in bands 2.5 units high. The marks use seed + 1 so that they do not
        // follow the furrow noise.
        if (birch) {
            const float mark = Random01(int(angle * 2.0f), int(h.P.Z / 2.5f), seed + 1);
            if (mark > 0.8f)
                return Sample::Lit(Material::Stone, 0.25f);
            return Sample::Lit(Material::Plaster, 0.78f + 0.1f * (furrow - 0.5f));
        }
        return Sample::Lit(m, albedo + 0.25f * (furrow - 0.5f));
    };
}

// Clumps of leaves over an ellipsoid crown: inner and lower clumps darker, as if shaded by the rest.
void AddCrown(Scene& s, Vec3 centre, Vec3 radii, int clumps, float clumpRadius, std::uint32_t seed, float albedo,
              Material leaves)
{
    // Places the clump centres inside an ellipsoid of the given radii. The clumps have a size of
    // their own, so the finished crown reaches beyond those radii by up to about one clump radius.
    for (int i = 0; i < clumps; ++i) {
        Vec3 p;
        std::uint32_t trial = seed;
        // Picks a point in the cube from -1 to 1 and retries with another seed until it falls
        // inside the unit sphere, which avoids clumps in the cube's corners. The sequence depends
        // on i and seed alone, so a tree comes out the same on each run.
        do {
            p = {Random01(i, 0, trial) * 2 - 1, Random01(i, 1, trial) * 2 - 1, Random01(i, 2, trial) * 2 - 1};
            trial += 977;
        } while (Dot(p, p) > 1.0f);
        const float outer = Length(p);
        // With albedo 0.74, a clump at the centre gets 0.74 * 0.72 = 0.53, one at the very top
        // 0.74 + 0.12 = 0.86 and one at the very bottom 0.62.
        const float shade = albedo * (0.72f + 0.28f * outer) + 0.12f * p.Z;
        const float r = clumpRadius * (0.7f + 0.5f * Random01(i, 3, seed));
        // Gives each clump its own leaf pattern; with a shared seed the clumps would be textured
        // alike.
        const std::uint32_t leafSeed = seed + static_cast<std::uint32_t>(i) * 31u;
        s.Add(Sphere({centre.X + p.X * radii.X, centre.Y + p.Y * radii.Y, centre.Z + p.Z * radii.Z}, r,
                     [shade, leafSeed, leaves](const Hit& h) {
                         Sample sample = Foliage(h, leafSeed, shade);
                         // Foliage chooses the shade, then the material is replaced, which lets
                         // the birch use Grass where the oak uses Foliage.
                         sample.Mat = leaves;
                         return sample;
                     }));
    }
}

void AddBranch(Scene& s, Vec3 from, Vec3 to, float radius, const Shader& bark)
{
    // A short chain of small spheres reads as a branch at this size.
    const int steps = 10;
    // Includes both ends, so 11 spheres are added. The radius shrinks evenly to 60% at the far
    // end, which makes the order of from and to matter.
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        s.Add(Sphere(from + (to - from) * t, radius * (1.0f - 0.4f * t), bark));
    }
}

void Oak(Scene& s)
{
    const Shader bark = Bark(Material::Wood, 0.42f, 101, false);
    s.Add(Cylinder({16, 16, 0}, 4.2f, H(105), bark));
    s.Add(Cone({16, 16, 0}, 7.0f, H(16), bark)); // root flare
    // Both branches end close to the centres of the two side crowns added below, (-14, 28) and
    // (44, 2). Move a branch and its crown together, or the crown will float.
    AddBranch(s, {16, 16, H(70)}, {-12, 26, H(110)}, 2.4f, bark);
    AddBranch(s, {16, 16, H(78)}, {42, 4, H(116)}, 2.2f, bark);
    AddCrown(s, {16, 16, H(142)}, {46, 46, H(52)}, 160, 11.0f, 111, 0.74f, Material::Foliage);
    AddCrown(s, {-14, 28, H(112)}, {20, 20, H(26)}, 40, 9.0f, 113, 0.7f, Material::Foliage);
    AddCrown(s, {44, 2, H(118)}, {20, 20, H(26)}, 40, 9.0f, 115, 0.72f, Material::Foliage);
}

void Pine(Scene& s)
{
    const Shader bark = Bark(Material::Wood, 0.36f, 121, false);
    s.Add(Cylinder({16, 16, 0}, 3.0f, H(60), bark));
    constexpr int kLayers = 6;
    // Stacks cones from the bottom up, each narrower and shorter than the last: the base rises
    // from 40 to 175 pixels, the radius falls from 34 to 12 and the height from 60 to 40. The
    // first cone spans 40 to 100 and the second starts at 67, so the layers overlap and hide the
    // trunk's end at 60.
    for (int i = 0; i < kLayers; ++i) {
        const float t = float(i) / (kLayers - 1);
        const float base = H(40 + 27 * i);
        const float radius = 34.0f - 22.0f * t;
        const float height = H(60 - 4 * i);
        const std::uint32_t seed = 131u + static_cast<std::uint32_t>(i);
        s.Add(Cone({16, 16, base}, radius, height, [seed, radius](const Hit& h) {
            const float angle = std::atan2(h.P.Y - 16.0f, h.P.X - 16.0f);
            const float r = std::hypot(h.P.X - 16.0f, h.P.Y - 16.0f);
            // Needle tufts: a jagged lower rim and streaks down the slope.
            const float tuft = Random01(int(angle * 9.0f), int(r / 2.0f), seed);
            // Runs from 0 at the cone's axis to 1 at its lower edge. It is relative to the layer's
            // own radius, so small upper layers get the same dark rim as large lower ones.
            const float rim = r / radius;
            if (rim > 0.9f && tuft > 0.8f)
                return Sample::Lit(Material::Foliage, 0.3f); // shadowed tuft tips
            const float streak = ValueNoise(angle * 12.0f, r * 0.5f, seed + 5, 0);
            return Sample::Lit(Material::Foliage, 0.5f + 0.25f * (streak - 0.5f) + 0.16f * (tuft - 0.5f) - 0.12f * rim);
        }));
    }
}

void Birch(Scene& s)
{
    const Shader bark = Bark(Material::Plaster, 0.8f, 141, true);
    s.Add(Cylinder({16, 16, 0}, 2.6f, H(120), bark));
    AddBranch(s, {16, 16, H(80)}, {2, 24, H(130)}, 1.5f, bark);
    // This branch ends inside the main crown, while the one before it carries the small side crown
    // at (2, 24).
    AddBranch(s, {16, 16, H(95)}, {30, 8, H(140)}, 1.4f, bark);
    AddCrown(s, {16, 16, H(156)}, {30, 30, H(50)}, 120, 8.0f, 151, 0.74f, Material::Grass);
    AddCrown(s, {2, 24, H(132)}, {14, 14, H(22)}, 30, 7.0f, 153, 0.7f, Material::Grass);
}

void LongFence(Scene& s, bool alongX)
{
    const Shader paint = [](const Hit& h) {
        return Sample::Lit(Material::Plaster, 0.8f + 0.06f * (Random01(int(h.P.X + h.P.Y), int(h.P.Z), 161) - 0.5f));
    };
    // The tile's bottom edge lies 7 pixels above the cell's anchor, so the run starts at this cell and goes
    // away from the viewer: towards the upper right along X, towards the upper left along Y.
    const float from = alongX ? 4.0f : -62.0f;
    const float to = alongX ? 84.0f : 28.0f;
    // p is the middle of a picket. Pickets are 2.4 wide and 4 apart, leaving gaps of 1.6; along X
    // they stand at 5.5, 9.5 and so on up to 81.5.
    for (float p = from + 1.5f; p < to; p += 4.0f) {
        const float top = H(38);
        Vec3 low = alongX ? Vec3{p - 1.2f, 15.4f, 0} : Vec3{15.4f, p - 1.2f, 0};
        Vec3 high = alongX ? Vec3{p + 1.2f, 16.6f, top} : Vec3{16.6f, p + 1.2f, top};
        // Pointed picket.
        const float k = 1.6f;
        // The two planes keep z <= top - 1.6 * |distance from p|. The tip is therefore at top over
        // the picket's middle, and the shoulders, 1.2 to either side, lie 1.92 lower.
        std::vector<Plane> point =
            alongX ? std::vector<Plane>{{{-k, 0, 1}, -k * p + top + 0.0f, 10}, {{k, 0, 1}, k * p + top, 11}}
                   : std::vector<Plane>{{{0, -k, 1}, -k * p + top, 10}, {{0, k, 1}, k * p + top, 11}};
        // The box is made 2 units taller than the tip so that the slanted planes alone shape the
        // point.
        s.Add(Cut(Box(low, high + Vec3{0, 0, 2.0f}, paint), point));
    }
    // The rails start at 16.6, exactly where the pickets end, so they touch the pickets without
    // cutting into them.
    for (float z : {H(10), H(28)}) {
        if (alongX)
            s.Add(Box({from, 16.6f, z}, {to, 17.6f, z + 1.8f}, PlainShader(Material::Plaster, 0.7f, 0.03f)));
        else
            s.Add(Box({16.6f, from, z}, {17.6f, to, z + 1.8f}, PlainShader(Material::Plaster, 0.7f, 0.03f)));
    }
}

void Lamp(Scene& s)
{
    const Shader iron = PlainShader(Material::Iron, 0.45f, 0.04f, 171);
    s.Add(Cylinder({16, 16, 0}, 3.4f, H(6), iron));
    s.Add(Cylinder({16, 16, 0}, 1.3f, H(96), iron));
    s.Add(Cylinder({16, 16, H(92)}, 3.0f, H(3), iron));
    // Lantern: glowing glass between four corner bars, a pyramid cap.
    s.Add(Box({12.5f, 12.5f, H(95)}, {19.5f, 19.5f, H(113)}, [](const Hit& h) {
        // Position across the face: Y on the faces that look along X, otherwise X. The outer 0.8
        // on either side, 12.5 to 13.3 and 18.7 to 19.5, becomes the iron corner bars.
        const float a = std::fabs(h.N.X) > 0.5f ? h.P.Y : h.P.X;
        if (a < 13.3f || a > 18.7f)
            return Sample::Lit(Material::Iron, 0.35f);
        return Sample::Glow(Material::Gold, 0.82f + 0.15f * (h.P.Z - H(95)) / H(18));
    }));
    // Each plane lowers the roof by 1 / 0.9 per unit away from the middle, so the four meet in a
    // tip at (16, 16, H(123)). At the box's edge, 4.5 units out, the limit is 5 units below the
    // tip.
    s.Add(Cut(Box({11.5f, 11.5f, H(113)}, {20.5f, 20.5f, H(123)}, iron), {{{-1, 0, 0.9f}, -16 + 0.9f * H(123), 10},
                                                                          {{1, 0, 0.9f}, 16 + 0.9f * H(123), 11},
                                                                          {{0, -1, 0.9f}, -16 + 0.9f * H(123), 12},
                                                                          {{0, 1, 0.9f}, 16 + 0.9f * H(123), 13}}));
    s.Add(Sphere({16, 16, H(124)}, 1.0f, iron));
}

Shader Staves(Vec3 centre, float height, std::uint32_t seed)
{
    return [=](const Hit& h) {
        // The nearly level top gets dark rings 2 units apart around the barrel's own centre; the
        // rest of the shader deals with the curved side.
        if (h.N.Z > 0.95f) {
            const float r = std::hypot(h.P.X - centre.X, h.P.Y - centre.Y);
            if (std::fmod(r, 2.0f) < 0.3f)
                return Sample::Lit(Material::Wood, 0.4f);
            return WoodGrain(h.P.X, h.P.Y, 0.6f, seed);
        }
        const float z = h.P.Z - centre.Z;
        // Distance to the nearer of two iron hoops, set at 18% and 82% of the height and so
        // equally far from the two ends.
        const float band = std::min(std::fabs(z - height * 0.18f), std::fabs(z - height * 0.82f));
        if (band < 0.9f)
            return Sample::Lit(Material::Iron, 0.5f);
        const float angle = std::atan2(h.P.Y - centre.Y, h.P.X - centre.X);
        // Divides the full turn into 20 staves. Adding 20 keeps the fmod argument positive for
        // negative angles, since the angle term goes no lower than about -10; the first tenth of
        // each stave is the dark joint.
        const float stave = std::fmod(angle * 10.0f / 3.14159f + 20.0f, 1.0f);
        if (stave < 0.1f)
            return Sample::Lit(Material::Wood, 0.32f);
        return Sample::Lit(Material::Wood, 0.6f + 0.08f * (Random01(int(angle * 10.0f), 0, seed) - 0.5f));
    };
}

} // namespace

void AddBarrel(Scene& s, Vec3 base, float radius, float height, std::uint32_t seed)
{
    // The ellipsoid is taller than the barrel and its ends are cut off flat below. For radius 6
    // the belly is 6.72 wide from the axis, and the cut ends, at half the height from the middle,
    // come to about 4.84.
    Solid barrel = Ellipsoid({base.X, base.Y, base.Z + height * 0.5f}, {radius * 1.12f, radius * 1.12f, height * 0.72f},
                             Staves(base, height, seed));
    barrel.Clip = {{{0, 0, 1}, base.Z + height, kFaceTop}, {{0, 0, -1}, -base.Z, kFaceBottom}};
    s.Add(barrel);
}

bool DrawStandingObject(const TileJob& job)
{
    Scene s;
    // Kinds outside this family return false before anything is drawn, so the caller can go on to
    // the next family.
    switch (job.Art.Kind) {
    case K::TreeOak:
        Oak(s);
        break;
    case K::TreePine:
        Pine(s);
        break;
    case K::TreeBirch:
        Birch(s);
        break;
    case K::FenceLong:
        LongFence(s, job.Art.Face == Facing::AlongX);
        break;
    case K::LampPost:
        Lamp(s);
        break;
    case K::Barrels:
        AddBarrel(s, {6, 8, 0}, 6.0f, H(22), 181);
        AddBarrel(s, {20, 6, 0}, 6.0f, H(22), 183);
        AddBarrel(s, {10, 22, 0}, 6.0f, H(22), 185);
        // Stands on the three lower barrels: its base is at H(22), which is their height.
        AddBarrel(s, {11, 11, H(22)}, 5.6f, H(20), 187);
        break;
    default:
        return false;
    }
    // The scene holds no ground slab in front of the objects, so the first object is solid 0.
    RenderObjects(job, s, 0);
    return true;
}

} // namespace artgen
