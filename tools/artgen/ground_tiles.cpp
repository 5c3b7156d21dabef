// Flat ground diamonds of the outdoor sheet: grass, earth, paving, water and pits.
#include "noise.h"
#include "surfaces.h"
#include "tile_art.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Paints ground tiles by colouring the top of a thin slab, with a shader that turns a position in
// the cell into a material and brightness. DrawGroundTile picks the shader from the tile kind,
// builds a Scene and renders it; fountain basins are built from boxes, and rocks and reeds stand
// on a water slab. Pits and canals have no carved geometry: ShaftView and CanalAt follow the view
// ray below the opening by arithmetic, using the drop rate defined here. Noise seeds are
// constants, so a tile's look does not depend on its index.
constexpr float kViewDrop = 2.0f * kIsoSlope / kVerticalScale; // height lost per unit of depth along a view ray

// Shift that roughens a straight edge. The second coordinate is pinned at 0.5, so the shift
// depends on the position along the edge alone, and it can go either way: noise of 0.9 gives +1.0,
// noise of 0.1 gives -1.0.
float Wobble(float along, std::uint32_t seed)
{
    return 2.5f * (Fractal(along, 0.5f, 8.0f, seed, 4) - 0.5f);
}

// Sample of a square shaft [lo, hi]^2 sunk into the ground, seen through its opening at (x, y).
Sample ShaftView(float x, float y, float lo, float hi, float depth, Material wall, float floorValue, bool earth)
{
    const float toFarX = hi - x; // the wall at x = hi faces the viewer's left
    const float toFarY = y - lo; // the wall at y = lo faces the viewer's right
    // The view ray moves equally far towards both walls, so the smaller distance tells which it
    // meets first. With lo = 7 and hi = 25, a ray entering at (20, 10) is 5 from the x wall and 3
    // from the y wall, so it lands on the y wall at z = -3 * kViewDrop.
    const float t = std::min(toFarX, toFarY);
    const float z = -kViewDrop * t;
    // A ray that would drop past the shaft's depth before reaching a wall ends on the floor.
    // Returning here also keeps z / depth between -1 and 0 below, provided (x, y) lies inside the
    // opening.
    if (z < -depth)
        return Sample::Glow(wall, floorValue);
    const float along = toFarX < toFarY ? y : x;
    const float lightFace = toFarX < toFarY ? 0.55f : 0.78f;
    // The surface really hit is the flat slab, so the wall's light is worked out by hand. With the
    // darkening before the return, the brighter face goes from 0.585 at the rim to about 0.18 at
    // full depth.
    float v = lightFace * (0.75f + 0.25f * (1.0f + z / depth)) * 0.75f;
    if (!earth) {
        const int course = int(std::floor(-z / 3.0f));
        // Blocks are 6 units long, and each 3-unit course shifts by half a block so that upright
        // joints alternate: along = 10 lies 2 units into a block in course 0 and 5 units in course
        // 1.
        const float inA = std::fmod(along + course * 3.0f + 64.0f, 6.0f);
        if (inA < 0.7f || std::fmod(-z, 3.0f) < 0.5f)
            v *= 0.6f;
    } else {
        v += 0.1f * (Random01(int(along), int(-z * 2.0f), 77) - 0.5f);
    }
    v *= 0.4f + 0.6f * std::clamp(1.0f + z / depth, 0.0f, 1.0f); // darker further down
    return Sample::Glow(wall, v);
}

Sample Decorated(const TArtTile& art, float x, float y)
{
    using K = TileKind;
    switch (art.Kind) {
    case K::Grass:
        return GrassAt(x, y);
    case K::GrassDark: {
        Sample s = GrassAt(x, y, 5);
        s.Value *= 0.78f;
        return s;
    }
    case K::GrassFlowers: {
        // Eight wrapped cells of 4 units close after 32 units, so the scatter repeats over that
        // distance. The other scattered kinds choose their cell counts the same way.
        const int cx = WrapIndex(int(std::floor(x / 4.0f)), 8);
        const int cy = WrapIndex(int(std::floor(y / 4.0f)), 8);
        const float r = Random01(cx, cy, 41);
        const float fx = std::fmod(x, 4.0f) - 2.0f;
        const float fy = std::fmod(y, 4.0f) - 2.0f;
        if (r > 0.7f && fx * fx + fy * fy < 0.7f) {
            const Material m = r > 0.85f ? Material::ClothRed : (r > 0.7f ? Material::Gold : Material::Plaster);
            return Sample::Lit(m, 0.85f);
        }
        return GrassAt(x, y, 1);
    }
    case K::GrassStones: {
        const float stone = Fractal(x, y, 4.0f, 61, 8);
        if (stone > 0.7f)
            return Sample::Lit(Material::Stone, 0.45f + (stone - 0.7f) * 1.6f);
        return GrassAt(x, y, 2);
    }
    case K::GrassLeaves: {
        const float r =
            Random01(WrapIndex(int(std::floor(x / 2.0f)), 16), WrapIndex(int(std::floor(y / 2.0f)), 16), 71);
        if (r > 0.8f)
            return Sample::Lit(r > 0.9f ? Material::RoofTile : Material::Gold, 0.6f + 0.2f * (r - 0.8f));
        return GrassAt(x, y, 3);
    }
    case K::Dirt:
        return GroundSurface(TileStyle::Dirt, x, y);
    case K::DirtStones: {
        const float stone = Fractal(x, y, 3.0f, 81, 32 / 3);
        if (stone > 0.66f)
            return Sample::Lit(Material::Stone, 0.4f + (stone - 0.66f) * 1.8f);
        return GroundSurface(TileStyle::Dirt, x, y, 4);
    }
    case K::Field: {
        // A furrow spans 8 units of y, so whole furrows fit 32 units: brightness changes by +0.14
        // at y = 0 and by -0.14 at y = 4.
        const float furrow = std::cos(y * 3.14159265f / 4.0f);
        Sample s = GroundSurface(TileStyle::Dirt, x, y, 6);
        s.Value += 0.14f * furrow;
        return s;
    }
    case K::Path:
        return GroundSurface(TileStyle::Sand, x, y);
    case K::PathPebbles: {
        const float r =
            Random01(WrapIndex(int(std::floor(x / 2.0f)), 16), WrapIndex(int(std::floor(y / 2.0f)), 16), 91);
        if (r > 0.86f)
            return Sample::Lit(Material::Stone, 0.5f + (r - 0.86f) * 2.5f);
        return GroundSurface(TileStyle::Sand, x, y, 7);
    }
    case K::Sand: {
        Sample s = GroundSurface(TileStyle::Sand, x, y, 9);
        s.Value += 0.06f * std::sin((x + y) * 0.7853981f + 2.0f * Fractal(x, y, 8.0f, 93, 4));
        s.Value += 0.08f;
        return s;
    }
    case K::Gravel:
        return GroundSurface(TileStyle::Stone, x, y);
    case K::Paving:
        return GroundSurface(TileStyle::Paving, x, y);
    case K::PavingMossy:
    case K::PavingGrass: {
        Sample s = GroundSurface(TileStyle::Paving, x, y, art.Kind == K::PavingMossy ? 11 : 13);
        // Joints are found by their low brightness, so a change to the paving's values in
        // GroundSurface also moves the growth. Grass fills the joints, while moss needs noise
        // above 0.6 there and above 0.7 to spread over the slabs.
        const bool joint = s.Value < 0.35f;
        const float moss = Fractal(x, y, 6.0f, 101, 32 / 6);
        if ((art.Kind == K::PavingGrass && joint) ||
            (art.Kind == K::PavingMossy && moss > 0.6f && (joint || moss > 0.7f)))
            return Sample::Lit(Material::Grass, 0.45f + 0.2f * moss);
        return s;
    }
    case K::PavingDrain: {
        const float dx = std::fabs(x - 16.0f);
        const float dy = std::fabs(y - 16.0f);
        if (dx < 5.0f && dy < 5.0f) {
            if (dx > 4.0f || dy > 4.0f)
                return Sample::Lit(Material::Iron, 0.55f);
            if (std::fmod(x + 32.0f, 2.0f) < 0.9f)
                return Sample::Glow(Material::Iron, 0.08f);
            return Sample::Lit(Material::Iron, 0.45f);
        }
        return GroundSurface(TileStyle::Paving, x, y, 15);
    }
    case K::Cobbles: {
        Sample s = GroundSurface(TileStyle::Stone, x * 0.5f, y * 0.5f, 17);
        s.Value = 0.25f + s.Value * 0.75f;
        return s;
    }
    case K::BrickPaving:
        return GroundSurface(TileStyle::Brick, x, y);
    case K::Mosaic:
        return GroundSurface(TileStyle::Mosaic, x, y);
    case K::Planks:
        return art.Face == Facing::AlongX ? WoodGrain(x, y, 0.66f, 111) : WoodGrain(y, x, 0.66f, 111);
    case K::FlowerBed: {
        const float row = std::fmod(y, 8.0f);
        if (row > 2.0f && row < 6.0f) {
            const float plant = Random01(WrapIndex(int(std::floor(x / 2.0f)), 16), int(y / 8.0f), 121);
            const Material m = plant > 0.66f   ? Material::ClothRed
                               : plant > 0.33f ? Material::Gold
                                               : Material::ClothBlue;
            if (std::fmod(x, 2.0f) < 1.3f && row > 2.6f && row < 5.4f)
                return Sample::Lit(m, 0.7f + 0.2f * plant);
            return Sample::Lit(Material::Foliage, 0.55f);
        }
        return GroundSurface(TileStyle::Dirt, x, y, 19);
    }
    case K::DirtGrassEdge:
    case K::PathGrassEdge: {
        // NW and SE edges follow x and the other two straight edges follow y. With the wrong axis
        // the shift would vary across the border instead of along it.
        const float along = (art.Face == Facing::NW || art.Face == Facing::SE) ? x : y;
        const float d = EdgeDistance(art.Face, x, y) + Wobble(along, 131);
        if (d < 5.0f)
            return GrassAt(x, y);
        if (d < 6.0f)
            return Sample::Lit(Material::Grass, 0.32f);
        return GroundSurface(art.Kind == K::DirtGrassEdge ? TileStyle::Dirt : TileStyle::Sand, x, y);
    }
    case K::DeepWater:
        return WaterAt(x, y, 1.0f);
    case K::Water:
        return WaterAt(x, y, 0.35f);
    case K::WaterLilies: {
        const int cx = WrapIndex(int(std::floor(x / 8.0f)), 4);
        const int cy = WrapIndex(int(std::floor(y / 8.0f)), 4);
        const float r = Random01(cx, cy, 141);
        const float fx = std::fmod(x, 8.0f) - 4.0f;
        const float fy = std::fmod(y, 8.0f) - 4.0f;
        const float radius = 2.0f + 1.3f * r;
        // The radius grows with r and, for r up to 1, is at most 3.3, which stays inside the
        // cell's half-width of 4. The last test cuts the notch of the leaf.
        if (r > 0.35f && fx * fx + fy * fy < radius * radius && !(fx > 0.0f && std::fabs(fy) < 0.6f)) {
            if (r > 0.8f && fx * fx + fy * fy < 0.8f)
                return Sample::Lit(Material::ClothRed, 0.9f);
            return Sample::Lit(Material::Foliage, 0.62f + 0.1f * fx / radius);
        }
        return WaterAt(x, y, 0.35f);
    }
    case K::Mud: {
        const float n = Fractal(x, y, 6.0f, 151, 32 / 6);
        if (n > 0.6f)
            return Sample::Glow(Material::Dirt, 0.5f + (n - 0.6f) * 1.2f);
        return Sample::Lit(Material::Dirt, 0.28f + 0.2f * n);
    }
    default:
        return GrassAt(x, y);
    }
}

// Maps distance from the bank to water depth: 0 up to d = 8, 0.175 at d = 15 and 0.35 from d = 22
// on. The ceiling equals the depth used for the plain Water kind, so the two meet at the same
// value.
float WaterDepthFromShore(float d)
{
    return std::clamp((d - 8.0f) / 14.0f, 0.0f, 1.0f) * 0.35f;
}

// Both shore kinds reduce the position to one distance d from the land, and the bands are cut from
// d: grass, a dark lip, sand, a bright waterline, then water. The tests rise with d, so their
// order matters.
Sample Shore(const TArtTile& art, float x, float y)
{
    float d;
    if (art.Kind == TileKind::WaterShore) {
        const float along = (art.Face == Facing::NW || art.Face == Facing::SE) ? x : y;
        d = EdgeDistance(art.Face, x, y) + Wobble(along, 161);
    } else {
        // Corner: the two edges meeting at the named corner; each wobbles along its own edge.
        Facing first = Facing::NW;
        Facing second = Facing::NE;
        switch (art.Face) {
        case Facing::N:
            first = Facing::NW;
            second = Facing::NE;
            break;
        case Facing::E:
            first = Facing::NE;
            second = Facing::SE;
            break;
        case Facing::S:
            first = Facing::SE;
            second = Facing::SW;
            break;
        default:
            first = Facing::SW;
            second = Facing::NW;
            break;
        }
        auto edge = [&](Facing f) {
            const float along = (f == Facing::NW || f == Facing::SE) ? x : y;
            return EdgeDistance(f, x, y) + Wobble(along, 161);
        };
        // The nearer edge wins, so land follows both edges and the bands turn round the corner.
        // Seed 161 is shared with the straight shore, giving an edge the same outline in both
        // kinds.
        d = std::min(edge(first), edge(second));
    }
    if (d < 2.5f)
        return GrassAt(x, y);
    if (d < 3.3f)
        return Sample::Lit(Material::Grass, 0.3f);
    if (d < 6.5f)
        return Sample::Lit(Material::Sand,
                           0.62f - 0.1f * (d - 3.3f) / 3.2f + 0.08f * (Random01(int(x), int(y), 163) - 0.5f));
    if (d < 7.6f)
        return Sample::Glow(Material::Water, 0.86f);
    return WaterAt(x, y, WaterDepthFromShore(d));
}

Sample Pit(const TArtTile& art, float x, float y)
{
    const bool inside = x > 7.0f && x < 25.0f && y > 7.0f && y < 25.0f;
    switch (art.Kind) {
    case TileKind::PavingPit:
        if (inside)
            return ShaftView(x, y, 7.0f, 25.0f, 28.0f, Material::Stone, 0.04f, false);
        if (x > 5.5f && x < 26.5f && y > 5.5f && y < 26.5f)
            return Sample::Lit(Material::Stone, 0.78f);
        return GroundSurface(TileStyle::Paving, x, y, 23);
    case TileKind::GratePit:
        if (inside) {
            // Bars are tested before the shaft so that they cover it. They are 1 unit wide, spaced
            // 3 units along x and 6 along y from the opening's edge.
            const bool bar = std::fmod(x - 7.0f, 3.0f) < 1.0f || std::fmod(y - 7.0f, 6.0f) < 1.0f;
            if (bar)
                return Sample::Lit(Material::Iron, 0.6f);
            return ShaftView(x, y, 7.0f, 25.0f, 28.0f, Material::Stone, 0.04f, false);
        }
        if (x > 5.5f && x < 26.5f && y > 5.5f && y < 26.5f)
            return Sample::Lit(Material::Iron, 0.42f);
        return GroundSurface(TileStyle::Paving, x, y, 25);
    default: { // GrassPit: a ragged earthen hole
        // Recomputed from noise for each point, which makes the outline ragged. The same value
        // sets the shaft's walls, so a point that passes the test below lies inside the square
        // ShaftView is given.
        const float rim = 9.0f + 1.5f * (Fractal(x, y, 4.0f, 171, 8) - 0.5f);
        const float dx = std::fabs(x - 16.0f);
        const float dy = std::fabs(y - 16.0f);
        if (std::max(dx, dy) < rim)
            return ShaftView(x, y, 16.0f - rim, 16.0f + rim, 24.0f, Material::Dirt, 0.05f, true);
        if (std::max(dx, dy) < rim + 1.5f)
            return Sample::Lit(Material::Dirt, 0.4f);
        return GrassAt(x, y, 27);
    }
    }
}

Sample CanalAt(float x, float y)
{
    (void)x;
    const float lo = 9.0f;
    const float hi = 23.0f;
    if (y > lo && y < hi) {
        // Far bank wall faces the viewer's right; water lies 5 units down.
        const float t = y - lo;
        // The channel runs along x, so the wall at y = lo is the one the ray can meet. Once the
        // ray has dropped 5 units it reaches the water instead.
        const float z = -kViewDrop * t;
        if (z > -5.0f) {
            const float v = 0.5f + 0.08f * (Random01(int(x / 4.0f), int(-z), 181) - 0.5f);
            return Sample::Lit(Material::Stone, (std::fmod(x + 64.0f, 8.0f) < 0.8f ? 0.5f : 1.0f) * v * 0.85f);
        }
        return WaterAt(x, y, 0.5f);
    }
    // Points between the banks have already returned, so just the outer part of each kerb is
    // drawn: y from 7.2 to 9 and from 23 to 24.8.
    if (std::fabs(y - lo) < 1.8f || std::fabs(y - hi) < 1.8f)
        return Sample::Lit(Material::Stone, 0.8f);
    return GroundSurface(TileStyle::Paving, x, y, 29);
}

} // namespace

// Defines where the edges lie as well as measuring to them: NW at y = 0, NE at x = kCell, SE at y
// = kCell, SW at x = 0. Corners take the nearer of their two edges, so W at (3, 10) gives 3. Other
// facings return kCell, which keeps points out of narrow border bands.
float EdgeDistance(Facing facing, float x, float y)
{
    switch (facing) {
    case Facing::NW:
        return y;
    case Facing::NE:
        return kCell - x;
    case Facing::SE:
        return kCell - y;
    case Facing::SW:
        return x;
    case Facing::N:
        return std::min(y, kCell - x);
    case Facing::E:
        return std::min(kCell - x, kCell - y);
    case Facing::S:
        return std::min(kCell - y, x);
    case Facing::W:
        return std::min(x, y);
    default:
        return kCell;
    }
}

// Thin enough that its sides never catch a pixel centre next to the diamond's edge.
Solid GroundSlab(Shader paint)
{
    return Box({0.0f, 0.0f, -0.002f}, {kCell, kCell, 0.0f}, std::move(paint));
}

// Outlines objects from firstObject on, counted in the order they were added. The options are
// copied, so the job's own stay unchanged.
void RenderObjects(const TileJob& job, const Scene& scene, int firstObject)
{
    RenderOptions options = job.Options;
    options.Outline = true;
    options.OutlineFrom = firstObject;
    Render(scene, job.Area, options);
}

// Returns true for kinds of the ground set, including Empty, which draws nothing, and false for
// kinds it refuses.
bool DrawGroundTile(const TileJob& job)
{
    using K = TileKind;
    const TArtTile& art = job.Art;
    Scene scene;
    switch (art.Kind) {
    case K::Empty:
        return true;
    case K::WaterShore:
    case K::WaterCorner:
        scene.Add(GroundSlab([art](const Hit& h) { return Shore(art, h.P.X, h.P.Y); }));
        break;
    case K::PavingPit:
    case K::GratePit:
    case K::GrassPit:
        scene.Add(GroundSlab([art](const Hit& h) { return Pit(art, h.P.X, h.P.Y); }));
        break;
    case K::Canal:
        scene.Add(GroundSlab([](const Hit& h) { return CanalAt(h.P.X, h.P.Y); }));
        break;
    case K::FountainBasin: {
        const float rimHeight = PixelsToHeight(3.5f);
        // One of X and Y is constant on an upright face, so their sum varies along the face
        // whichever way it runs.
        auto stone = [](const Hit& h) {
            if (h.Face == kFaceTop)
                return Sample::Lit(Material::Stone, 0.8f + 0.06f * (Random01(int(h.P.X), int(h.P.Y), 191) - 0.5f));
            return Sample::Lit(Material::Stone,
                               0.62f + 0.08f * (Random01(int(h.P.X + h.P.Y), int(h.P.Z * 2), 193) - 0.5f));
        };
        scene.Add(Box({0, 0, 0}, {kCell, 4, rimHeight}, stone));
        scene.Add(Box({0, 28, 0}, {kCell, kCell, rimHeight}, stone));
        scene.Add(Box({0, 4, 0}, {4, 28, rimHeight}, stone));
        scene.Add(Box({28, 4, 0}, {kCell, 28, rimHeight}, stone));
        // Water stands at 55% of the rim's height, so the inner sides of the rim remain visible
        // above it.
        scene.Add(
            Box({4, 4, -1}, {28, 28, rimHeight * 0.55f}, [](const Hit& h) { return WaterAt(h.P.X, h.P.Y, 0.25f); }));
        break;
    }
    case K::WaterRocks:
    case K::WaterReeds: {
        scene.Add(GroundSlab([](const Hit& h) { return WaterAt(h.P.X, h.P.Y, 0.35f); }));
        if (art.Kind == K::WaterRocks) {
            scene.Add(Ellipsoid({12, 11, -0.5f}, {5.0f, 4.0f, 2.4f}, [](const Hit& h) {
                return Sample::Lit(Material::Stone,
                                   0.62f + 0.1f * (Random01(int(h.P.X * 2), int(h.P.Z * 3), 195) - 0.5f));
            }));
            scene.Add(Ellipsoid({22, 20, -0.5f}, {3.5f, 3.0f, 1.8f}, [](const Hit& h) {
                return Sample::Lit(Material::Stone,
                                   0.55f + 0.1f * (Random01(int(h.P.X * 2), int(h.P.Z * 3), 197) - 0.5f));
            }));
        } else {
            for (int i = 0; i < 18; ++i) {
                // Position and height use three separate random slots per reed, so changing the
                // number of reeds leaves the earlier ones where they were.
                const float rx = 5.0f + 22.0f * Random01(i, 0, 199);
                const float ry = 5.0f + 22.0f * Random01(i, 1, 199);
                const float height = PixelsToHeight(3.0f + 5.0f * Random01(i, 2, 199));
                scene.Add(Cylinder({rx, ry, 0}, 0.45f, height, [i](const Hit& h) {
                    return Sample::Lit(i % 3 ? Material::Grass : Material::Gold, 0.5f + 0.06f * h.P.Z);
                }));
            }
        }
        // The water slab is object 0, so outlining starts at 1 with the rocks or reeds.
        RenderObjects(job, scene, 1);
        return true;
    }
    default:
        // Depends on the order of TileKind: kinds past GrassPit without a case above are refused,
        // while the rest go to Decorated, where an unlisted one becomes plain grass.
        if (art.Kind > K::GrassPit)
            return false;
        scene.Add(GroundSlab([art](const Hit& h) { return Decorated(art, h.P.X, h.P.Y); }));
        break;
    }
    RenderOptions options = job.Options;
    options.Creases = false;
    Render(scene, job.Area, options);
    return true;
}

} // namespace artgen
