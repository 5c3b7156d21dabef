// Ray casting of convex solids, ellipsoids, cylinders and cones; lighting, dithering and edge passes.
#include "scene.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace artgen {
namespace {

// Turns a list of solids into palette pixels by casting parallel view rays, one per pixel. Render
// takes each ray from PixelRay, asks Intersect where it enters each solid, sorts the hits by
// distance and lets the Paint of the nearest choose the colour, moving on to the next when a
// shader discards. The winning solid and face are recorded per pixel; the crease and outline
// passes read that record, so they must follow the drawing loop. The builders fill the fields that
// the matching Hit function reads.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Ambient and diffuse add up to 1.04, so a surface facing the light ends slightly above its albedo
// and one turned away keeps 0.46 of it.
constexpr float kAmbient = 0.46f;
constexpr float kDiffuse = 0.58f;

// X + Y stays constant along this direction, so a ray keeps to one screen column. X grows, Y falls
// and Z falls, so the box faces a ray can enter are low X, high Y and top.
const Vec3 kViewDirection = Normalize({1.0f, -1.0f, -2.0f * kIsoSlope / kVerticalScale});

struct Ray {
    Vec3 Origin;
    Vec3 Dir;
};

// Narrows the ray's span [enter, leave] to the inside of every plane (the slab method); the
// plane it last enters through gives the normal and face. False when the ray runs parallel
// outside a plane and so never gets in.
bool ClipSpan(const std::vector<Plane>& planes, const Ray& ray, float& enter, float& leave, Vec3& normal, int& face)
{
    for (const Plane& plane : planes) {
        const float along = Dot(plane.N, ray.Dir);
        const float gap = plane.D - Dot(plane.N, ray.Origin);
        // A parallel ray has no crossing to divide for: it lies inside or outside this plane over
        // its whole length.
        if (std::fabs(along) < 1e-7f) {
            if (gap < 0.0f)
                return false;
            continue;
        }
        // Example: for a top plane N = (0, 0, 1), D = 10, a ray from Z = 0 with Dir.Z = -0.5 has
        // along = -0.5 and gap = 10, so it enters at t = -20. The bottom plane at Z = 0 gives t =
        // 0 as the exit.
        const float t = gap / along;
        if (along < 0.0f) {
            // Strictly later entries replace the current one, so on a tie the earlier plane, or
            // the hit the caller passed in, keeps its normal and face.
            if (t > enter) {
                enter = t;
                normal = plane.N;
                face = plane.Face;
            }
        } else {
            leave = std::min(leave, t);
        }
    }
    // True does not yet mean a hit: the span may be empty, so callers compare enter with leave
    // themselves.
    return true;
}

std::optional<Hit> HitConvex(const Solid& s, const Ray& ray)
{
    float enter = -kInfinity;
    float leave = kInfinity;
    Vec3 normal{};
    int face = -1;
    if (!ClipSpan(s.Planes, ray, enter, leave, normal, face))
        return std::nullopt;
    // A face still at -1 means the ray entered through no plane, so there is no surface point to
    // report. Face numbers of planes must therefore not be negative.
    if (face < 0 || enter > leave)
        return std::nullopt;
    return Hit{ray.Origin + ray.Dir * enter, normal, face, enter};
}

std::optional<Hit> HitEllipsoid(const Solid& s, const Ray& ray)
{
    // Dividing by the radii turns the ellipsoid into a unit sphere at the origin. Origin and
    // direction are scaled alike, so t keeps its meaning on the original ray. No radius may be
    // zero.
    const Vec3 inv{1.0f / s.Radii.X, 1.0f / s.Radii.Y, 1.0f / s.Radii.Z};
    const Vec3 o{(ray.Origin.X - s.Centre.X) * inv.X, (ray.Origin.Y - s.Centre.Y) * inv.Y,
                 (ray.Origin.Z - s.Centre.Z) * inv.Z};
    const Vec3 d{ray.Dir.X * inv.X, ray.Dir.Y * inv.Y, ray.Dir.Z * inv.Z};
    const float a = Dot(d, d);
    const float b = Dot(o, d);
    const float c = Dot(o, o) - 1.0f;
    // This is the quadratic with the factor 2 taken out of b, hence b * b - a * c rather than 4 *
    // a * c. Zero is a grazing ray and counts as a hit.
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return std::nullopt;
    // The smaller root is the near side. It may be negative and still valid, because rays start on
    // the ground plane and not at the viewer.
    const float t = (-b - std::sqrt(disc)) / a;
    const Vec3 p = ray.Origin + ray.Dir * t;
    const Vec3 local = p - s.Centre;
    // The normal is the gradient of the ellipsoid equation, so the offset is divided by each
    // radius twice; the plain offset would be right only for a sphere.
    const Vec3 n = Normalize({local.X * inv.X * inv.X, local.Y * inv.Y * inv.Y, local.Z * inv.Z * inv.Z});
    return Hit{p, n, 0, t};
}

std::optional<Hit> HitCylinder(const Solid& s, const Ray& ray)
{
    const float r = s.Radii.X;
    const float z0 = s.Centre.Z;
    const float z1 = s.Centre.Z + s.Radii.Z;
    const float ox = ray.Origin.X - s.Centre.X;
    const float oy = ray.Origin.Y - s.Centre.Y;
    // The side is solved in the XY plane alone. Dividing by a needs a ray with some horizontal
    // movement, which the view direction has.
    const float a = ray.Dir.X * ray.Dir.X + ray.Dir.Y * ray.Dir.Y;
    const float b = ox * ray.Dir.X + oy * ray.Dir.Y;
    const float c = ox * ox + oy * oy - r * r;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return std::nullopt;
    const float root = std::sqrt(disc);
    const float sideIn = (-b - root) / a;
    const float sideOut = (-b + root) / a;
    // The view ray always points down, so the top cap is entered before the base.
    const float capIn = (z1 - ray.Origin.Z) / ray.Dir.Z;
    const float baseOut = (z0 - ray.Origin.Z) / ray.Dir.Z;
    // The inside of a cylinder is the overlap of the endless tube and the slab between base and
    // cap, so the later entry and the earlier exit bound it.
    const float enter = std::max(sideIn, capIn);
    const float leave = std::min(sideOut, baseOut);
    if (enter > leave)
        return std::nullopt;
    const Vec3 p = ray.Origin + ray.Dir * enter;
    // Exact comparison works because std::max returned one of the two values unchanged. A tie at
    // the rim counts as the cap.
    if (enter == capIn)
        return Hit{p, {0.0f, 0.0f, 1.0f}, kFaceCap, enter};
    return Hit{p, Normalize({p.X - s.Centre.X, p.Y - s.Centre.Y, 0.0f}), kFaceSide, enter};
}

std::optional<Hit> HitCone(const Solid& s, const Ray& ray)
{
    // Solve |(p - apex)_xy| = k (apexZ - p_z) with k = radius / height, below the apex and above the base.
    const float k = s.Radii.X / s.Radii.Z;
    const Vec3 apex{s.Centre.X, s.Centre.Y, s.Centre.Z + s.Radii.Z};
    const Vec3 o = ray.Origin - apex;
    const Vec3 d = ray.Dir;
    const float k2 = k * k;
    const float a = d.X * d.X + d.Y * d.Y - k2 * d.Z * d.Z;
    const float b = o.X * d.X + o.Y * d.Y - k2 * o.Z * d.Z;
    const float c = o.X * o.X + o.Y * o.Y - k2 * o.Z * o.Z;
    const float disc = b * b - a * c;
    if (disc < 0.0f || std::fabs(a) < 1e-9f)
        return std::nullopt;
    const float root = std::sqrt(disc);
    float best = kInfinity;
    for (float t : {(-b - root) / a, (-b + root) / a}) {
        const float z = o.Z + d.Z * t;
        // The equation also describes a mirrored cone above the apex and continues below the base;
        // this height test drops roots from both.
        if (z <= 0.0f && z >= -s.Radii.Z)
            best = std::min(best, t);
    }
    if (best == kInfinity)
        return std::nullopt;
    const Vec3 p = ray.Origin + ray.Dir * best;
    const Vec3 rel = p - apex;
    const float radial = std::sqrt(rel.X * rel.X + rel.Y * rel.Y);
    // The upward part tilts the normal square to the slope. With radius 3 and height 4, k is 0.75;
    // at the base rim rel = (3, 0, -4) gives (3, 0, 2.25), whose dot product with rel is 9 - 9 =
    // 0.
    Vec3 n{rel.X, rel.Y, radial * k};
    return Hit{p, Normalize(n), kFaceSide, best};
}

std::optional<Hit> IntersectShape(const Solid& s, const Ray& ray)
{
    switch (s.Form) {
    case Solid::Shape::Convex:
        return HitConvex(s, ray);
    case Solid::Shape::Ellipsoid:
        return HitEllipsoid(s, ray);
    case Solid::Shape::Cylinder:
        return HitCylinder(s, ray);
    case Solid::Shape::Cone:
        return HitCone(s, ray);
    }
    return std::nullopt;
}

// Point test used by Intersect after clipping. The small tolerances keep points on the surface
// inside despite rounding.
bool Contains(const Solid& s, Vec3 p)
{
    switch (s.Form) {
    case Solid::Shape::Convex:
        for (const Plane& plane : s.Planes) {
            if (Dot(plane.N, p) > plane.D + 1e-4f)
                return false;
        }
        return true;
    case Solid::Shape::Ellipsoid: {
        const Vec3 d = p - s.Centre;
        const Vec3 q{d.X / s.Radii.X, d.Y / s.Radii.Y, d.Z / s.Radii.Z};
        return Dot(q, q) <= 1.0001f;
    }
    case Solid::Shape::Cylinder: {
        const float dx = p.X - s.Centre.X;
        const float dy = p.Y - s.Centre.Y;
        return dx * dx + dy * dy <= s.Radii.X * s.Radii.X * 1.0001f && p.Z >= s.Centre.Z - 1e-3f &&
               p.Z <= s.Centre.Z + s.Radii.Z + 1e-3f;
    }
    case Solid::Shape::Cone: {
        const float dx = p.X - s.Centre.X;
        const float dy = p.Y - s.Centre.Y;
        const float below = s.Centre.Z + s.Radii.Z - p.Z;
        const float allowed = below * s.Radii.X / s.Radii.Z;
        // The test on below is needed besides the radius test: above the apex allowed turns
        // negative, but its square would accept points of a mirrored cone.
        return p.Z >= s.Centre.Z - 1e-3f && below >= -1e-3f && dx * dx + dy * dy <= allowed * allowed + 1e-3f;
    }
    }
    return false;
}

// Clip planes keep only the part of a solid inside them. The entry point is found by walking forward from the
// solid's own entry across the clip planes; the solid is treated as convex along the ray, which holds for
// every shape here.
std::optional<Hit> Intersect(const Solid& s, const Ray& ray)
{
    std::optional<Hit> hit = IntersectShape(s, ray);
    if (!hit || s.Clip.empty())
        return hit;
    float enter = hit->T;
    // The shape functions report only the entry, so leave starts unbounded and is limited by the
    // clip planes alone.
    float leave = kInfinity;
    Vec3 normal = hit->N;
    int face = hit->Face;
    if (!ClipSpan(s.Clip, ray, enter, leave, normal, face))
        return std::nullopt;
    if (enter > leave)
        return std::nullopt;
    // If a clip plane moved the entry, the ray may already have left the solid by then. Testing a
    // point slightly further along the ray settles this without computing the solid's own exit.
    if (enter != hit->T && !Contains(s, ray.Origin + ray.Dir * (enter + 1e-3f)))
        return std::nullopt;
    return Hit{ray.Origin + ray.Dir * enter, normal, face, enter};
}

// Inverts the projection for the ground plane: p is X + Y and q is X - Y, so half their sum and
// half their difference give the point at Z = 0. For sx = AnchorX and sy = AnchorY - 12, p is
// kCell and q is 0, which is the middle of the cell. Solids above the ground are met at negative
// T.
Ray PixelRay(float sx, float sy, const RenderOptions& options)
{
    const float p = sx - static_cast<float>(options.AnchorX) + kCell;
    const float q = (static_cast<float>(options.AnchorY) - 12.0f - sy) / kIsoSlope;
    return {{(p + q) * 0.5f, (p - q) * 0.5f, 0.0f}, kViewDirection};
}

// What the drawing loop leaves for the edge passes. Solid stays -1 where nothing was drawn, so
// older colours in the sheet are not mistaken for this scene's.
struct PixelInfo {
    int Solid = -1;
    int Face = -1;
    float NormalZ = 0.0f;
};

// Moves a colour along its own material's ramp and stops at the ends. With First = 40 and Count =
// 8, index 42 moved by -6 gives -4, clamped to 0, so 40. An index without a material is returned
// unchanged.
std::uint8_t Step(std::uint8_t index, int delta)
{
    const Material m = MaterialOf(index);
    if (m == Material::Count)
        return index;
    const RampInfo ramp = Ramp(m);
    const int step = std::clamp(int(index) - ramp.First + delta, 0, ramp.Count - 1);
    return static_cast<std::uint8_t>(ramp.First + step);
}

} // namespace

// Inside means Dot(N, p) <= D, so low sides are stored negated: low.X = 4 gives -X <= -4, that is
// X >= 4.
Solid Box(Vec3 low, Vec3 high, Shader paint)
{
    Solid s;
    s.Form = Solid::Shape::Convex;
    s.Planes = {
        {{-1, 0, 0}, -low.X, kFaceLowX}, {{1, 0, 0}, high.X, kFaceHighX},   {{0, -1, 0}, -low.Y, kFaceLowY},
        {{0, 1, 0}, high.Y, kFaceHighY}, {{0, 0, -1}, -low.Z, kFaceBottom}, {{0, 0, 1}, high.Z, kFaceTop},
    };
    s.Paint = std::move(paint);
    return s;
}

// Adds planes to a Convex base; the other shapes do not read Planes.
Solid Cut(Solid base, std::vector<Plane> extra)
{
    for (Plane& p : extra) {
        const float length = Length(p.N);
        // Callers may pass normals of any non-zero length, but lighting and the edge tests need
        // unit ones. D is divided too so the plane stays put: (0, 3, 4) with D = 10 becomes (0,
        // 0.6, 0.8) with D = 2. Clip planes get no such treatment and must come with unit normals.
        p.N = p.N * (1.0f / length);
        p.D /= length;
        base.Planes.push_back(p);
    }
    return base;
}

Solid Ellipsoid(Vec3 centre, Vec3 radii, Shader paint)
{
    Solid s;
    s.Form = Solid::Shape::Ellipsoid;
    s.Centre = centre;
    s.Radii = radii;
    s.Paint = std::move(paint);
    return s;
}

Solid Sphere(Vec3 centre, float radius, Shader paint)
{
    return Ellipsoid(centre, {radius, radius, radius}, std::move(paint));
}

Solid Cylinder(Vec3 baseCentre, float radius, float height, Shader paint)
{
    Solid s;
    s.Form = Solid::Shape::Cylinder;
    s.Centre = baseCentre;
    s.Radii = {radius, radius, height};
    s.Paint = std::move(paint);
    return s;
}

Solid Cone(Vec3 baseCentre, float radius, float height, Shader paint)
{
    Solid s = Cylinder(baseCentre, radius, height, std::move(paint));
    s.Form = Solid::Shape::Cone;
    return s;
}

Vec3 LightDirection()
{
    return Normalize({-0.55f, 0.15f, 0.82f});
}

// Expects a unit normal. A top face gets about 0.94, a low-X face 0.78 and a high-Y face 0.55,
// which gives the three visible box sides distinct tones.
float LightAt(Vec3 normal)
{
    return kAmbient + kDiffuse * std::max(0.0f, Dot(normal, LightDirection()));
}

void Render(const Scene& scene, const TileArea& area, const RenderOptions& options)
{
    std::vector<PixelInfo> info(std::size_t(area.Width) * area.Height);
    struct Candidate {
        Hit H;
        int Index;
    };
    std::vector<Candidate> candidates;
    for (int y = 0; y < area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            const Ray ray = PixelRay(float(x) + 0.5f, float(y) + 0.5f, options);
            candidates.clear();
            for (std::size_t i = 0; i < scene.Solids.size(); ++i) {
                if (auto hit = Intersect(scene.Solids[i], ray))
                    candidates.push_back({*hit, int(i)});
            }
            // Equal distances go to the solid added first, so touching surfaces resolve the same
            // way on every run.
            std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
                return a.H.T < b.H.T || (a.H.T == b.H.T && a.Index < b.Index);
            });
            // The first sample that is not discarded wins. A discard exposes the next solid, not
            // the far wall of the same one, since each solid offers a single hit.
            for (const Candidate& c : candidates) {
                const Sample sample = scene.Solids[c.Index].Paint(c.H);
                if (sample.How == Sample::Kind::Discard)
                    continue;
                std::uint8_t index = 0;
                const float threshold = Bayer4(x, y);
                switch (sample.How) {
                case Sample::Kind::Lit:
                    index = ShadeIndex(sample.Mat, sample.Value * LightAt(c.H.N), threshold);
                    break;
                case Sample::Kind::Emissive:
                    index = ShadeIndex(sample.Mat, sample.Value, threshold);
                    break;
                case Sample::Kind::Fixed:
                    index = sample.Index;
                    break;
                case Sample::Kind::Discard:
                    break;
                }
                area.Put(x, y, index);
                info[std::size_t(y) * area.Width + x] = {c.Index, c.H.Face, c.H.N.Z};
                break;
            }
        }
    }
    if (options.Creases) {
        // A top face meeting a side face below it gets a light rim; a side face meeting another side on its
        // right gets a dark seam. Both read as edges at this size.
        for (int y = 0; y + 1 < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                const PixelInfo& here = info[std::size_t(y) * area.Width + x];
                if (here.Solid < 0)
                    continue;
                const PixelInfo& below = info[std::size_t(y + 1) * area.Width + x];
                if (below.Solid >= 0 && (below.Solid != here.Solid || below.Face != here.Face) && here.NormalZ > 0.9f &&
                    below.NormalZ < 0.5f) {
                    // Runs before the outline because Step clamps: from step 5 of an 8-step ramp,
                    // +2 then -6 ends at 1, while the reverse order ends at 2.
                    area.Put(x, y, Step(area.Get(x, y), 2));
                }
            }
        }
    }
    if (options.Outline) {
        // Outline object pixels that border nothing or the ground they stand on.
        auto outside = [&](int x, int y) {
            // Get does no bounds check, so this must come first. It also leaves the tile's rim
            // without an outline where the object runs off it.
            if (!area.Inside(x, y))
                return false;
            const PixelInfo& p = info[std::size_t(y) * area.Width + x];
            return area.Get(x, y) == kTransparent || (p.Solid >= 0 && p.Solid < options.OutlineFrom);
        };
        std::vector<char> edge(info.size(), 0);
        for (int y = 0; y < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                const PixelInfo& p = info[std::size_t(y) * area.Width + x];
                // Also skips missed pixels, whose Solid is -1, as long as OutlineFrom is not
                // negative.
                if (p.Solid < options.OutlineFrom)
                    continue;
                edge[std::size_t(y) * area.Width + x] =
                    outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1);
            }
        }
        for (int y = 0; y < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                if (edge[std::size_t(y) * area.Width + x])
                    area.Put(x, y, Step(area.Get(x, y), -6));
            }
        }
    }
}

// Works from colours alone, so it suits areas that Render did not draw. Edges are collected before
// any pixel is darkened, so each test sees the picture as it was; diagonal neighbours and the
// area's rim do not count.
void OutlineSilhouette(const TileArea& area)
{
    std::vector<std::uint8_t> edge(std::size_t(area.Width) * area.Height, 0);
    for (int y = 0; y < area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            if (area.Get(x, y) == kTransparent)
                continue;
            const bool border = (x > 0 && area.Get(x - 1, y) == kTransparent) ||
                                (x + 1 < area.Width && area.Get(x + 1, y) == kTransparent) ||
                                (y > 0 && area.Get(x, y - 1) == kTransparent) ||
                                (y + 1 < area.Height && area.Get(x, y + 1) == kTransparent);
            edge[std::size_t(y) * area.Width + x] = border ? 1 : 0;
        }
    }
    for (int y = 0; y < area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            if (edge[std::size_t(y) * area.Width + x])
                area.Put(x, y, Step(area.Get(x, y), -6));
        }
    }
}

} // namespace artgen
