// Roof pieces: solids under sloping planes, so neighbouring pieces meet in ridges, hips and gables.
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"
#include "wall_features.h"

#include <cmath>

namespace artgen {
namespace {

using K = TileKind;
using F = Facing;

// Draws roof pieces as solids on one map cell. For slopes, ridges, hips and corners, DrawRoofTile
// cuts a cell-sized box with the planes from RoofPlanes, and RoofPaint tells covering from gable
// wall by the face that was hit. Domes and balustrades are assembled from simple solids instead.
// Whatever the kind, the finished scene goes through one Render call.
constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}
// Marks surfaces made by a cutting plane, so that shaders can tell them from the box's own faces.
constexpr int kRoofFace = 10;

// Z <= a X + b Y + c as a cutting plane.
Plane Under(float a, float b, float c)
{
    // The inequality rearranged to -a X - b Y + Z <= c, which gives the normal and the offset; the
    // normal is not of unit length.
    return {{-a, -b, 1.0f}, c, kRoofFace};
}

// A point must lie under all the planes, so the roof height is the lowest of them at each spot.
// Heights run from 0 at the eaves to ridge.
std::vector<Plane> RoofPlanes(const TArtTile& art, float ridge)
{
    const float k = ridge / kCell;         // slope of a roof rising over a whole cell
    const float k2 = 2.0f * ridge / kCell; // rising over half a cell
    switch (art.Kind) {
    case K::RoofSlope:
    case K::RoofDormer:
        switch (art.Face) {
        case F::SE:
            // Full height at Y = 0, falling to 0 at Y = kCell; the other facings are the same
            // slope turned.
            return {Under(0, -k, ridge)};
        case F::SW:
            return {Under(k, 0, 0)};
        case F::NW:
            return {Under(0, k, 0)};
        default:
            return {Under(-k, 0, ridge)};
        }
    case K::RoofRidge:
        // The two planes cross at half a cell, where k2 * kCell / 2 equals ridge, and each reaches
        // 0 at its own edge.
        if (art.Face == F::AlongX)
            return {Under(0, k2, 0), Under(0, -k2, 2.0f * ridge)};
        return {Under(k2, 0, 0), Under(-k2, 0, 2.0f * ridge)};
    case K::RoofPyramid:
        return {Under(0, k2, 0), Under(0, -k2, 2.0f * ridge), Under(k2, 0, 0), Under(-k2, 0, 2.0f * ridge)};
    case K::RoofHipEnd:
        // A ridge with one more plane closing an end. For SW the extra plane climbs from X = 0 to
        // the middle, and the ridge runs on to the opposite edge, ready to meet a ridge piece.
        switch (art.Face) {
        case F::SW:
            return {Under(0, k2, 0), Under(0, -k2, 2.0f * ridge), Under(k2, 0, 0)};
        case F::NE:
            return {Under(0, k2, 0), Under(0, -k2, 2.0f * ridge), Under(-k2, 0, 2.0f * ridge)};
        case F::NW:
            return {Under(k2, 0, 0), Under(-k2, 0, 2.0f * ridge), Under(0, k2, 0)};
        default:
            return {Under(k2, 0, 0), Under(-k2, 0, 2.0f * ridge), Under(0, -k2, 2.0f * ridge)};
        }
    case K::RoofCorner:
        switch (art.Face) {
        // At X = kCell the height is k Y, the profile of a NW slope, and at Y = kCell it is k X,
        // that of a SW slope, so both neighbours join without a step.
        case F::W:
            return {Under(k, 0, 0), Under(0, k, 0)};
        case F::N:
            return {Under(-k, 0, ridge), Under(0, k, 0)};
        case F::S:
            return {Under(k, 0, 0), Under(0, -k, ridge)};
        default:
            return {Under(-k, 0, ridge), Under(0, -k, ridge)};
        }
    default:
        return {};
    }
}

// Picks the wall material shown in the triangle under a roof; styles without a case of their own
// get plaster.
TileStyle GableStyle(TileStyle roof)
{
    switch (roof) {
    case TileStyle::Thatch:
        return TileStyle::Timber;
    case TileStyle::Lead:
        return TileStyle::Ashlar;
    default:
        return TileStyle::Plaster;
    }
}

Shader RoofPaint(TileStyle style, float ridge, std::uint32_t seed)
{
    const TileStyle gable = GableStyle(style);
    return [style, gable, ridge, seed](const Hit& h) {
        if (h.Face == kRoofFace || h.Face == kFaceTop)
            return RoofSurface(style, h, ridge);
        // Faces looking along X are measured along Y and the others along X, so the wall texture
        // runs horizontally.
        const float a = h.Face == kFaceLowX || h.Face == kFaceHighX ? h.P.Y : h.P.X;
        // Gable wall: continue the wall texture of an upper storey; a dark line under the roof edge.
        FaceContext face{gable, FaceFeature::Plain, false, seed};
        return PaintFace(face, a, h.P.Z + kStoreyHeight * (gable == TileStyle::Timber ? 0.55f : 0.3f));
    };
}

void AddChimney(Scene& s, Vec3 at, float topZ, std::uint32_t seed)
{
    // The shaft starts at height 0 inside the roof, so no gap can show where it leaves the slope.
    // topZ is an absolute height, and at.Z is not used.
    s.Add(Box({at.X - 2.5f, at.Y - 2.5f, 0}, {at.X + 2.5f, at.Y + 2.5f, topZ}, [seed](const Hit& h) {
        if (h.Face == kFaceTop)
            return Sample::Glow(Material::Stone, 0.12f); // sooty flue
        const float a = h.Face == kFaceLowX ? h.P.Y : h.P.X;
        return WallFace(TileStyle::Brick, a * 1.5f, h.P.Z * 1.2f, seed);
    }));
    s.Add(Box({at.X - 3.2f, at.Y - 3.2f, topZ - 1.5f}, {at.X + 3.2f, at.Y + 3.2f, topZ},
              PlainShader(Material::Stone, 0.7f, 0.04f)));
}

} // namespace

bool DrawRoofTile(const TileJob& job)
{
    const TArtTile& art = job.Art;
    // Relies on the roof kinds being consecutive in TileKind, from RoofSlope to RoofBalustrade.
    // False means that nothing was drawn.
    if (art.Kind < K::RoofSlope || art.Kind > K::RoofBalustrade)
        return false;
    // The ridge takes the area's height less 25 pixels: an area 73 high leaves 48.
    const float ridge = H(static_cast<float>(job.Area.Height - 24 - 1));
    // Derived from the tile index, so tiles differ in texture but each comes out the same on every
    // run.
    const std::uint32_t seed = 7000u + static_cast<std::uint32_t>(job.Index) * 17u;
    Scene s;
    switch (art.Kind) {
    case K::RoofDome: {
        s.Add(Box({1, 1, 0}, {31, 31, H(5)}, [](const Hit& h) {
            if (h.Face == kFaceTop)
                return Sample::Lit(Material::Stone, 0.75f);
            return Sample::Lit(Material::Stone, h.P.Z > H(3.5f) ? 0.85f : 0.6f);
        }));
        s.Add(Ellipsoid({16, 16, H(5)}, {14.5f, 14.5f, ridge * 0.75f}, [](const Hit& h) {
            const float angle = std::atan2(h.P.Y - 16, h.P.X - 16);
            // The sine of six times the angle is zero twelve times round the circle, which gives
            // twelve raised ribs.
            const float rib = std::fabs(std::sin(angle * 6.0f));
            float v = 0.58f + 0.05f * (Random01(int(angle * 20), int(h.P.Z), 81) - 0.5f);
            if (rib < 0.12f)
                v += 0.2f;
            return Sample::Lit(Material::Slate, v);
        }));
        // Starts at 0.72 of the ridge height, a little below the dome's crown at 0.75, so it sinks
        // into the dome and leaves no gap.
        s.Add(Cylinder({16, 16, H(5) + ridge * 0.72f}, 2.2f, H(8), PlainShader(Material::Stone, 0.78f)));
        s.Add(Sphere({16, 16, H(5) + ridge * 0.72f + H(9)}, 1.6f, PlainShader(Material::Gold, 0.85f)));
        break;
    }
    case K::RoofBalustrade: {
        s.Add(Box({0, 0, 0}, {kCell, kCell, H(3)}, [](const Hit& h) {
            if (h.Face == kFaceTop)
                return GroundSurface(TileStyle::Paving, h.P.X, h.P.Y, 5);
            return Sample::Lit(Material::Stone, 0.7f);
        }));
        const Shader stone = StoneShader(0.8f, seed);
        // Posts line the high Y and low X edges. They stand on the slab at 3 pixels and are 12
        // tall, ending at 15 where the rails begin.
        for (float p = 2.0f; p < kCell; p += 4.0f) {
            s.Add(Cylinder({p, kCell - 2.0f, H(3)}, 1.0f, H(12), stone));
            s.Add(Cylinder({2.0f, p, H(3)}, 1.0f, H(12), stone));
        }
        s.Add(Box({0, kCell - 3.5f, H(15)}, {kCell, kCell - 0.5f, H(18)}, stone));
        s.Add(Box({0.5f, 0, H(15)}, {3.5f, kCell - 0.5f, H(18)}, stone));
        break;
    }
    default: {
        Solid roof =
            Cut(Box({0, 0, 0}, {kCell, kCell, ridge}, RoofPaint(art.Style, ridge, seed)), RoofPlanes(art, ridge));
        s.Add(roof);
        if (art.Kind == K::RoofDormer) {
            // A small gabled dormer sitting on the slope, its lit window towards the lower right.
            const float top = ridge * 0.66f;
            const float eaves = ridge * 0.46f;
            // The dormer roof drops from top at X = 16 to eaves over the 6 units to either side
            // wall, at X = 10 and X = 22.
            const float k2 = (top - eaves) / 6.0f;
            // Height of a SE slope at Y = 24, where the dormer's front stands; below it the front
            // is buried in the roof.
            const float sill = ridge * (1.0f - 24.0f / kCell);
            Solid dormer =
                Cut(Box({10, 6, 0}, {22, 24, top},
                        [top, sill, eaves](const Hit& h) {
                            if (h.Face == kRoofFace)
                                return RoofSurface(TileStyle::Thatch, h, top);
                            if (h.Face == kFaceHighY) {
                                const float a = h.P.X;
                                const float z = h.P.Z;
                                if (a > 12.5f && a < 19.5f && z > sill + 1.5f && z < eaves) {
                                    // Leaves a frame 0.8 wide around the sides and foot and a
                                    // centre bar 1 wide; the rest of the opening glows, brighter
                                    // towards the eaves.
                                    if (a < 13.3f || a > 18.7f || z < sill + 2.3f || std::fabs(a - 16.0f) < 0.5f)
                                        return Sample::Lit(Material::Wood, 0.45f);
                                    return Sample::Glow(Material::Gold, 0.6f + 0.3f * (z - sill) / (eaves - sill));
                                }
                            }
                            const float a = h.Face == kFaceHighY ? h.P.X : h.P.Y;
                            // Corner posts 1.2 wide on the front, which spans X 10 to 22.
                            if (h.Face == kFaceHighY && (a < 11.2f || a > 20.8f))
                                return Sample::Lit(Material::Wood, 0.4f);
                            return Sample::Lit(Material::Plaster, 0.8f);
                        }),
                    {Under(k2, 0, top - 16.0f * k2), Under(-k2, 0, top + 16.0f * k2)});
            s.Add(dormer);
        }
        // Ridge pieces are the only ones with a chimney, and lead roofs go without. It stands on
        // the ridge line, off the middle of the cell, and rises 10 pixels above it.
        const bool chimney = art.Kind == K::RoofRidge && art.Style != TileStyle::Lead;
        if (chimney)
            AddChimney(s, {art.Face == F::AlongX ? 22.0f : 16.0f, art.Face == F::AlongX ? 16.0f : 10.0f, 0},
                       ridge + H(10), seed);
        break;
    }
    }
    // Works on a copy, so the caller's options keep their own crease setting.
    RenderOptions options = job.Options;
    options.Creases = true;
    Render(s, job.Area, options);
    return true;
}

} // namespace artgen
