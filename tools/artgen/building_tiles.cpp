// Wall blocks, towers and other masonry of the building sheets, standing on the whole cell.
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"
#include "wall_features.h"

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using K = TileKind;

// Builds a small solid scene for one tile kind and renders it into the job's area.
// DrawBuildingTile picks the boxes, cylinders and cones by Kind; each carries a shader that
// chooses the colour of a hit from its face number, normal and position. X and Y span the cell
// from 0 to kCell, Z points up, and H turns picture pixels into height. Seeds come from the tile
// index, so they do not depend on the order in which tiles are drawn.
constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}

// WallWindow and WallWindows give the same feature; OnBothFaces is what tells them apart. Block
// kinds not listed, such as WallBattlement and HalfWall, come out Plain.
FaceFeature FeatureOf(TileKind kind)
{
    switch (kind) {
    case K::WallWindow:
    case K::WallWindows:
        return FaceFeature::Window;
    case K::WallShutters:
        return FaceFeature::Shutters;
    case K::WallFlowerbox:
        return FaceFeature::Flowerbox;
    case K::WallRoundWindow:
        return FaceFeature::RoundWindow;
    case K::ShopWindow:
        return FaceFeature::ShopWindow;
    case K::Door:
        return FaceFeature::Door;
    case K::DoorOpen:
        return FaceFeature::DoorOpen;
    case K::WallSlit:
        return FaceFeature::Slit;
    case K::Arcade:
        return FaceFeature::Arcade;
    case K::WallClock:
        return FaceFeature::Clock;
    case K::WallNiche:
        return FaceFeature::Niche;
    case K::Portcullis:
        return FaceFeature::Portcullis;
    case K::WallPilasters:
        return FaceFeature::Pilasters;
    case K::WallQuoins:
        return FaceFeature::Quoins;
    case K::WallBraces:
        return FaceFeature::Braces;
    default:
        return FaceFeature::Plain;
    }
}

// Features that dress both faces alike.
bool OnBothFaces(TileKind kind)
{
    return kind == K::WallWindows || kind == K::WallPilasters || kind == K::WallQuoins || kind == K::WallBraces;
}

struct WallLook {
    FaceContext LeftFace;  // the face towards the lower left (X = 0)
    FaceContext RightFace; // the face towards the lower right (Y = 32)
    // Used for the top; the sides take the style in their own FaceContext.
    TileStyle Style;
};

WallLook LookOf(const TileJob& job)
{
    const TArtTile& art = job.Art;
    const FaceFeature feature = FeatureOf(art.Kind);
    // Drawn once for the tile, so both faces agree on it.
    const bool lit = Random01(job.Index, 0, 4242) < 0.55f;
    // The step of 7 leaves room for the right face's seed, which is one higher: tile 10 uses 3070
    // and 3071, tile 11 starts at 3077.
    const std::uint32_t seed = 3000u + static_cast<std::uint32_t>(job.Index) * 7u;
    FaceContext plain{art.Style, FaceFeature::Plain, lit, seed};
    FaceContext dressed{art.Style, feature, lit, seed};
    WallLook look{plain, plain, art.Style};
    // Kinds dressed on both faces ignore art.Face. For the others, a facing that is neither SW nor
    // SE leaves both sides plain, even for a door.
    if (OnBothFaces(art.Kind)) {
        look.LeftFace = dressed;
        look.RightFace = dressed;
    } else if (art.Face == Facing::SW) {
        look.LeftFace = dressed;
    } else if (art.Face == Facing::SE) {
        look.RightFace = dressed;
    }
    // Dark windows on the shaded face would vanish; keep those lit.
    look.RightFace.Seed += 1;
    return look;
}

Shader BlockPaint(const WallLook& look, float topZ)
{
    // Captures look by value because callers pass a temporary that is gone by the time the scene
    // is rendered.
    return [look, topZ](const Hit& h) {
        switch (h.Face) {
        case kFaceTop:
            return WallTop(look.Style, h.P.X, h.P.Y);
        case kFaceLowX:
            // This face has a constant X, so its horizontal coordinate is Y; on the other side it
            // is the reverse.
            return PaintFace(look.LeftFace, h.P.Y, h.P.Z);
        case kFaceHighY:
            return PaintFace(look.RightFace, h.P.X, h.P.Z);
        default: {
            (void)topZ;
            return PaintFace(look.LeftFace, h.P.Y, h.P.Z);
        }
        }
    };
}

Shader MasonryPaint(TileStyle style, std::uint32_t seed)
{
    return [style, seed](const Hit& h) {
        // Goes by the normal instead of the face number, so it also works on faces made by a cut,
        // which carry numbers of their own.
        if (h.N.Z > 0.9f)
            return WallTop(style, h.P.X, h.P.Y);
        // Takes the axis that runs along the wall. A normal of (-1, 0, 0) gives Y, one of (0, 1,
        // 0) gives X.
        const float a = std::fabs(h.N.X) > std::fabs(h.N.Y) ? h.P.Y : h.P.X;
        return WallFace(style, a, h.P.Z, seed);
    };
}

// Coursed stone on a round surface; a runs around the circumference.
Shader RoundMasonry(TileStyle style, Vec3 centre, float radius, std::uint32_t seed, bool slit)
{
    return [=](const Hit& h) {
        if (h.Face == kFaceCap || h.N.Z > 0.9f)
            return WallTop(style, h.P.X, h.P.Y);
        const float angle = std::atan2(h.P.Y - centre.Y, h.P.X - centre.X);
        // Arc length rather than angle keeps the stones equally wide on thin and thick towers.
        const float a = angle * radius;
        if (slit) {
            // Arrow slit facing the viewer (towards the lower right of the cell).
            const float facing = std::atan2(1.0f, -1.0f);
            // Distance along the wall from the middle of the slit. The jump of atan2 from pi to
            // -pi is a quarter of pi away, about 10.6 units at radius 13.5, so it does not cut
            // through the slit or its frame, which reach 4.
            const float d = (angle - facing) * radius;
            // A cross: an upright bar from 30 to 52, and a crossbar centred on its middle, 41.
            const bool opening =
                (std::fabs(d) < 0.9f && h.P.Z > 30 && h.P.Z < 52) || (std::fabs(h.P.Z - 41) < 0.9f && std::fabs(d) < 3);
            if (opening)
                return Sample::Glow(Material::Stone, 0.05f);
            // These bounds contain the opening as well, so the opening has to be tested first or
            // the frame would paint over it.
            const bool surround =
                (std::fabs(d) < 2.0f && h.P.Z > 29 && h.P.Z < 53) || (std::fabs(h.P.Z - 41) < 2.0f && std::fabs(d) < 4);
            if (surround)
                return Sample::Lit(Material::Stone, 0.74f);
        }
        // The shift keeps the coordinate positive: at radius 31.5 the arc starts near -99, which
        // becomes about 1.
        return WallFace(style, a + 100.0f, h.P.Z, seed);
    };
}

void AddMerlonsAlongEdges(Scene& s, float baseZ, TileStyle style, std::uint32_t seed)
{
    const float height = H(12);
    const Shader paint = MasonryPaint(style, seed);
    // Merlons every 8 units on all four edges, 4 wide and 3.5 deep.
    for (float p = 0.0f; p < kCell; p += 8.0f) {
        // Starting 2 units in leaves half a gap at both ends, so the 4-unit rhythm carries on into
        // a neighbouring tile.
        s.Add(Box({p + 2.0f, 0.0f, baseZ}, {p + 6.0f, 3.5f, baseZ + height}, paint));
        s.Add(Box({p + 2.0f, kCell - 3.5f, baseZ}, {p + 6.0f, kCell, baseZ + height}, paint));
        s.Add(Box({0.0f, p + 2.0f, baseZ}, {3.5f, p + 6.0f, baseZ + height}, paint));
        s.Add(Box({kCell - 3.5f, p + 2.0f, baseZ}, {kCell, p + 6.0f, baseZ + height}, paint));
    }
}

Vec3 QuarterCentre(Facing position)
{
    // The tower's axis stands on the corner the four cells share.
    switch (position) {
    case Facing::W:
        return {kCell, kCell, 0};
    case Facing::N:
        return {0, kCell, 0};
    case Facing::S:
        return {kCell, 0, 0};
    // Positions other than W, N and S end up here, with the axis on the cell's origin corner.
    default:
        return {0, 0, 0};
    }
}

// The four sides of the cell as cutting planes, open above and below. Their face numbers start at
// 20, and the TowerQuarter shader recognises cut faces by that limit, so the two must change
// together.
std::vector<Plane> CellColumn()
{
    return {{{-1, 0, 0}, 0.0f, 20}, {{1, 0, 0}, kCell, 21}, {{0, -1, 0}, 0.0f, 22}, {{0, 1, 0}, kCell, 23}};
}

// Adds to the clips a solid already has. Solids added to the scene after this call stay uncut.
void ClipAll(Scene& s, const std::vector<Plane>& clip)
{
    for (Solid& solid : s.Solids)
        solid.Clip.insert(solid.Clip.end(), clip.begin(), clip.end());
}

void AddRoundMerlons(Scene& s, Vec3 centre, float radius, float baseZ, std::uint32_t seed)
{
    // Rounds down, and the angles below share out the full circle again. Radius 31.5 gives 197.9 /
    // 7, so 28 merlons; radius 15.5 gives 13.
    const int count = static_cast<int>(2.0f * std::numbers::pi_v<float> * radius / 7.0f);
    for (int i = 0; i < count; ++i) {
        // The half step keeps merlons off the axis directions, where a quarter tower is cut: 28
        // merlons make seven whole ones in each quarter.
        const float angle = 2.0f * std::numbers::pi_v<float> * (float(i) + 0.5f) / float(count);
        const Vec3 p{centre.X + std::cos(angle) * (radius - 2.0f), centre.Y + std::sin(angle) * (radius - 2.0f), baseZ};
        s.Add(Cylinder(p, 2.2f, H(12), RoundMasonry(TileStyle::Stone, centre, radius, seed, false)));
    }
}

Shader TowerTop(Vec3 centre, float radius)
{
    return [centre, radius](const Hit& h) {
        if (h.Face == kFaceCap) {
            const float r = std::hypot(h.P.X - centre.X, h.P.Y - centre.Y);
            if (r > radius - 1.2f)
                return Sample::Lit(Material::Stone, 0.82f);
            return WallTop(TileStyle::Stone, h.P.X, h.P.Y);
        }
        // Corbel band: a light upper lip and a shadowed row of corbels.
        const float angle = std::atan2(h.P.Y - centre.Y, h.P.X - centre.X) * radius;
        // fmod keeps the sign of its first argument, so without the shift the negative half of the
        // ring would always be below 2 and turn dark throughout.
        if (h.P.Z < 3.0f && std::fmod(angle + 200.0f, 4.0f) < 2.0f)
            return Sample::Lit(Material::Stone, 0.3f);
        return Sample::Lit(Material::Stone, 0.62f + 0.1f * (Random01(int(angle / 3), int(h.P.Z), 61) - 0.5f));
    };
}

} // namespace

bool DrawBuildingTile(const TileJob& job)
{
    const TArtTile& art = job.Art;
    const float storey = kStoreyHeight;
    Scene s;
    const std::uint32_t seed = 5000u + static_cast<std::uint32_t>(job.Index) * 13u;
    switch (art.Kind) {
    case K::WallBlock:
    case K::WallWindow:
    case K::WallWindows:
    case K::WallShutters:
    case K::WallFlowerbox:
    case K::WallRoundWindow:
    case K::WallBraces:
    case K::WallQuoins:
    case K::ShopWindow:
    case K::WallSlit:
    case K::Arcade:
    case K::WallPilasters:
    case K::WallClock:
    case K::WallNiche:
    case K::Door:
    case K::DoorOpen:
    case K::Portcullis:
        // These kinds share one box; doors, windows and the rest differ just in the paint that
        // LookOf selects.
        s.Add(Box({0, 0, 0}, {kCell, kCell, storey}, BlockPaint(LookOf(job), storey)));
        break;
    case K::WallBattlement:
        s.Add(Box({0, 0, 0}, {kCell, kCell, storey}, BlockPaint(LookOf(job), storey)));
        AddMerlonsAlongEdges(s, storey, art.Style, seed);
        break;
    case K::HalfWall:
        s.Add(Box({0, 0, 0}, {kCell, kCell, storey * 0.5f}, BlockPaint(LookOf(job), storey * 0.5f)));
        break;
    case K::WallRuin: {
        const Shader paint = MasonryPaint(TileStyle::StoneMoss, seed);
        // The ruin ignores art.Style. Its boxes stack without gaps, from 52 to 70 to 84 pixels,
        // and the loose stone is centred on the base's top, so half of it is sunk.
        s.Add(Box({0, 0, 0}, {kCell, kCell, H(52)}, paint));
        s.Add(Box({0, 0, H(52)}, {kCell, 14, H(70)}, paint));
        s.Add(Box({0, 14, H(52)}, {10, 26, H(64)}, paint));
        s.Add(Box({0, 0, H(70)}, {12, 8, H(84)}, paint));
        s.Add(Box({18, 0, H(70)}, {kCell, 6, H(78)}, paint));
        s.Add(Ellipsoid({20, 26, H(52)}, {4, 3, 2.5f}, StoneShader(0.55f, seed + 1)));
        break;
    }
    case K::Buttress: {
        const Shader paint = MasonryPaint(art.Style, seed);
        s.Add(Box({0, 0, 0}, {kCell, 24, storey}, paint));
        // The fall per unit of depth that brings the top from storey height down to H(30) over the
        // 8 units in front of the wall.
        const float slope = (storey - H(30)) / 8.0f;
        // The plane keeps Z + slope * Y <= storey + slope * 24: full height at Y = 24, H(30) at Y
        // = 32.
        s.Add(Cut(Box({11, 24, 0}, {21, kCell, storey}, paint), {{{0, slope, 1}, storey + slope * 24.0f, 10}}));
        break;
    }
    case K::Pillar:
        if (art.Style == TileStyle::Ashlar) {
            s.Add(Box({6, 6, 0}, {26, 26, H(8)}, MasonryPaint(TileStyle::Ashlar, seed)));
            // The shaft is 18 pixels short of a storey: 8 for the foot below it and 10 for the
            // capital above.
            s.Add(Cylinder({16, 16, H(8)}, 7.0f, storey - H(18), [](const Hit& h) {
                // A whole number of waves, 14, lets the pattern close where atan2 jumps from pi to
                // -pi.
                const float flute = std::cos(std::atan2(h.P.Y - 16, h.P.X - 16) * 14.0f);
                return Sample::Lit(Material::Stone, 0.76f + 0.07f * flute);
            }));
            s.Add(Box({5, 5, storey - H(10)}, {27, 27, storey}, MasonryPaint(TileStyle::Ashlar, seed)));
        } else {
            s.Add(Box({7, 7, 0}, {25, 25, storey}, MasonryPaint(art.Style, seed)));
            s.Add(Box({5, 5, storey - H(8)}, {27, 27, storey}, MasonryPaint(art.Style, seed + 1)));
        }
        break;
    case K::WallSteps: {
        const Shader paint = MasonryPaint(TileStyle::Stone, seed);
        constexpr int kSteps = 10;
        for (int i = 0; i < kSteps; ++i) {
            // Steps are nested boxes that all stand on the floor, getting shallower as they rise
            // towards Y = 0. Step 0 covers the whole cell at a tenth of the storey, step 9 a tenth
            // of the depth at full height.
            const float depth = kCell - kCell * float(i) / kSteps;
            s.Add(Box({0, 0, 0}, {kCell, depth, storey * float(i + 1) / kSteps}, [paint](const Hit& h) {
                if (h.Face == kFaceTop)
                    return Sample::Lit(Material::Stone,
                                       0.8f + 0.06f * (Random01(int(h.P.X / 5), int(h.P.Y), 71) - 0.5f));
                return paint(h);
            }));
        }
        break;
    }
    case K::TowerQuarter:
    case K::TowerTopQuarter:
    case K::TowerRoofQuarter: {
        const Vec3 centre = QuarterCentre(art.Face);
        if (art.Kind == K::TowerQuarter) {
            Shader masonry = RoundMasonry(TileStyle::Stone, centre, 30.0f, seed, false);
            // Cut faces lie against the neighbouring quarter and are covered by it.
            s.Add(Cylinder(centre, 30.0f, storey, [masonry](const Hit& h) {
                return h.Face >= 20 ? Sample::Lit(Material::Stone, 0.4f) : masonry(h);
            }));
        } else if (art.Kind == K::TowerTopQuarter) {
            // Starts at Z = 0 because this tile holds just the crown. Its radius exceeds the
            // shaft's 30 by 1.5 and still fits inside the cells around the axis.
            s.Add(Cylinder(centre, 31.5f, H(10), TowerTop(centre, 31.5f)));
            AddRoundMerlons(s, centre, 31.5f, H(10), seed);
        } else {
            s.Add(Cone(centre, 31.8f, H(110), [](const Hit& h) { return RoofSurface(TileStyle::Slate, h, 200.0f); }));
        }
        // The branches above build the full round shape; this cuts it down to the cell, so it has
        // to follow the last Add.
        ClipAll(s, CellColumn());
        break;
    }
    case K::TowerSmall:
    case K::TowerSmallSlit:
    case K::TowerSmallBattlement: {
        const Vec3 centre{16, 16, 0};
        s.Add(Cylinder(centre, 13.5f, storey,
                       RoundMasonry(TileStyle::Stone, centre, 13.5f, seed, art.Kind == K::TowerSmallSlit)));
        if (art.Kind == K::TowerSmallBattlement) {
            // The ring ends exactly at storey height, where the merlons added next have their
            // base.
            s.Add(Cylinder({16, 16, storey - H(8)}, 15.5f, H(8), TowerTop(centre, 15.5f)));
            AddRoundMerlons(s, centre, 15.5f, storey, seed);
        }
        break;
    }
    case K::TowerSmallRoof:
        s.Add(Cone({16, 16, 0}, 15.8f, H(110), [](const Hit& h) { return RoofSurface(TileStyle::Slate, h, 200.0f); }));
        // The rod starts 2 pixels below the tip of the cone, so no gap shows between them.
        s.Add(Cylinder({16, 16, H(108)}, 0.5f, H(10), PlainShader(Material::Iron, 0.5f)));
        s.Add(Sphere({16, 16, H(112)}, 1.2f, PlainShader(Material::Gold, 0.8f)));
        break;
    default:
        // Leaves before Render, so the job's area stays untouched for kinds not drawn here.
        return false;
    }
    RenderOptions options = job.Options;
    // Set on a copy, as the job is const and its other options must carry over.
    options.Creases = true;
    Render(s, job.Area, options);
    return true;
}

} // namespace artgen
