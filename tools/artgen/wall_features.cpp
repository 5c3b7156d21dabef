// Face painting: the wall's own texture with openings cut into it and lit from the upper left.
#include "wall_features.h"

#include "geometry.h"
#include "noise.h"
#include "surfaces.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// A rectangle on a wall face, with A along the face and Z up from its foot. Initialisers list
// left, bottom, right, top. The low edges belong to it and the high edges do not, so neighbouring
// rectangles never both claim a shared edge.
struct Rect {
    float A0, Z0, A1, Z1;
    bool Contains(float a, float z) const { return a >= A0 && a < A1 && z >= Z0 && z < Z1; }
};

bool IsMasonry(TileStyle s)
{
    // Besides arched window tops, this selects the larger, higher round window with tracery. Brick
    // and plaster are not included and get flat tops.
    return s == TileStyle::Stone || s == TileStyle::StoneMoss || s == TileStyle::Ashlar || s == TileStyle::Sandstone;
}

bool IsTimber(TileStyle s)
{
    // TimberOnStone counts as timber for the whole face, so code that treats its lower part
    // differently has to test for that style itself.
    return s == TileStyle::Timber || s == TileStyle::TimberSand || s == TileStyle::TimberOnStone;
}

Material TrimMaterial(TileStyle s)
{
    return s == TileStyle::Sandstone ? Material::Sand : Material::Stone;
}

// Window opening sizes per wall family.
Rect WindowRect(TileStyle s)
{
    // The openings are all centred on a = 16, where the round window, clock and slit are centred
    // too and where PaintFace looks for the middle post. Keep that centre when changing a size.
    // The timber opening starts at 42, inside the upper panel that PaintBraces begins at 37.5.
    if (s == TileStyle::Ashlar || s == TileStyle::Sandstone)
        return {11.0f, 22.0f, 21.0f, 56.0f};
    if (IsTimber(s))
        return {9.0f, 42.0f, 23.0f, 62.0f};
    if (s == TileStyle::Stone || s == TileStyle::StoneMoss)
        return {12.0f, 36.0f, 20.0f, 54.0f};
    return {10.5f, 32.0f, 21.5f, 54.0f};
}

bool ArchedTop(TileStyle s)
{
    return IsMasonry(s);
}

// Inside of an opening with an arched top: true when (a, z) lies inside.
bool InsideOpening(const Rect& r, bool arched, float a, float z)
{
    if (a < r.A0 || a >= r.A1 || z < r.Z0)
        return false;
    if (!arched)
        return z < r.Z1;
    // The arch is a half circle as wide as the opening. For the 12 to 20 stone window with its top
    // at 54, the radius is 4 and the curve starts at z = 50. The opening must be at least as tall
    // as that radius for the shape to hold.
    const float half = (r.A1 - r.A0) * 0.5f;
    const float springLine = r.Z1 - half;
    if (z < springLine)
        return true;
    const float dx = a - (r.A0 + half);
    const float dz = (z - springLine) * 1.0f;
    return dx * dx + dz * dz < half * half;
}

Sample Glass(const FaceContext& f, const Rect& r, float a, float z)
{
    // u and v run from 0 to 1 across and up the given rectangle, so the shading scales with the
    // size of the opening.
    const float u = (a - r.A0) / (r.A1 - r.A0);
    const float v = (z - r.Z0) / (r.Z1 - r.Z0);
    if (f.LitWindows) {
        const float flicker = 0.05f * (Random01(int(a), int(z / 3.0f), f.Seed) - 0.5f);
        // Lit glass grows brighter towards the top and slightly darker towards the sides. At the
        // middle of the pane, before flicker, the value is 0.62 + 0.15 = 0.77.
        return Sample::Glow(Material::Gold, 0.62f + 0.3f * v + flicker - 0.08f * std::fabs(u - 0.5f));
    }
    // Dark glass with a pale diagonal reflection.
    const float streak = u + (1.0f - v) * 0.6f;
    const bool reflect = std::fabs(streak - 0.55f) < 0.08f || std::fabs(streak - 0.75f) < 0.04f;
    return Sample::Glow(Material::Slate, reflect ? 0.62f : 0.2f + 0.18f * v);
}

// A framed window with muntins, recess shadow and sill.
bool PaintWindow(const FaceContext& f, const Rect& r, bool arched, float a, float z, Sample& out)
{
    const Material trim = IsTimber(f.Style) || f.Style == TileStyle::Plaster || f.Style == TileStyle::Brick
                              ? Material::Wood
                              : TrimMaterial(f.Style);
    // Sill below and lintel above for masonry, brick and plaster.
    if (a >= r.A0 - 1.2f && a < r.A1 + 1.2f && z >= r.Z0 - 1.6f && z < r.Z0) {
        out = Sample::Lit(TrimMaterial(f.Style), z > r.Z0 - 0.6f ? 0.92f : 0.6f);
        return true;
    }
    // The lintel is tested before the frame, so on flat non-timber windows it covers nearly all of
    // the frame's top strip.
    if (!arched && !IsTimber(f.Style) && a >= r.A0 - 0.8f && a < r.A1 + 0.8f && z >= r.Z1 && z < r.Z1 + 2.0f) {
        out = Sample::Lit(f.Style == TileStyle::Brick ? Material::Brick : TrimMaterial(f.Style),
                          f.Style == TileStyle::Brick ? 0.45f : 0.8f);
        return true;
    }
    // Growing both sides and the top by the same 0.9 keeps the arch centre in place. For the stone
    // window the outer radius is 4.9 and the curve still starts at 54.9 - 4.9 = 50, so the frame
    // is an even ring. The bottom stays put because the sill is there.
    const Rect outer{r.A0 - 0.9f, r.Z0, r.A1 + 0.9f, r.Z1 + 0.9f};
    if (!InsideOpening(outer, arched, a, z))
        return false;
    // Inside the outer shape but outside the opening is the frame itself.
    if (!InsideOpening(r, arched, a, z)) {
        out = Sample::Lit(trim, trim == Material::Wood ? 0.5f : 0.78f);
        return true;
    }
    const float mid = (r.A0 + r.A1) * 0.5f;
    // The crossbar sits a little above the middle: for a timber window from 42 to 62 it is at z =
    // 53.
    const float crossZ = r.Z0 + (r.Z1 - r.Z0) * 0.55f;
    if (std::fabs(a - mid) < 0.55f || std::fabs(z - crossZ) < 0.6f) {
        out = Sample::Lit(Material::Wood, 0.42f);
        return true;
    }
    // Recess: the frame's shadow falls on the glass along the top and left.
    if (a < r.A0 + 1.2f || (!arched && z > r.Z1 - 1.5f)) {
        out = f.LitWindows ? Sample::Glow(Material::Gold, 0.42f) : Sample::Glow(Material::Slate, 0.1f);
        return true;
    }
    out = Glass(f, r, a, z);
    return true;
}

Sample DoorLeaf(float a, float z, const Rect& r, std::uint32_t seed)
{
    // Planks are 3 wide with a 0.45 seam at their left edge. The caller has already checked that a
    // is at least r.A0, so the remainder is not negative.
    const float plank = std::fmod(a - r.A0, 3.0f);
    if (plank < 0.45f)
        return Sample::Lit(Material::Wood, 0.28f);
    // The straps stop 3 units short of the right edge, which makes the left side the hinge side;
    // the gold handle below sits near the right edge to match.
    if ((std::fabs(z - (r.Z0 + 7.0f)) < 0.9f || std::fabs(z - (r.Z1 - 9.0f)) < 0.9f) && a < r.A1 - 3.0f)
        return Sample::Lit(Material::Iron, 0.42f); // hinge straps
    if (std::fabs(a - (r.A1 - 2.4f)) < 0.7f && std::fabs(z - (r.Z0 + 15.0f)) < 0.9f)
        return Sample::Lit(Material::Gold, 0.8f);
    const float grain = ValueNoise(a * 2.0f, z * 0.15f, seed, 0);
    // The comparison yields 1 or 0, so the second plank from the left is 0.08 lighter than the
    // others.
    return Sample::Lit(Material::Wood, 0.5f + 0.12f * (grain - 0.5f) + 0.08f * (std::floor((a - r.A0) / 3.0f) == 1.0f));
}

Rect DoorRect(TileStyle s)
{
    if (s == TileStyle::Ashlar || s == TileStyle::Sandstone)
        return {9.0f, 0.0f, 23.0f, 40.0f};
    return {10.0f, 0.0f, 22.0f, 34.0f};
}

bool PaintDoor(const FaceContext& f, bool open, float a, float z, Sample& out)
{
    // The frame adds 1.6 to both sides and the top, so its arch shares the centre of the opening's
    // arch: for the 9 to 23 door, both curves start at z = 33.
    const Rect r = DoorRect(f.Style);
    const bool arched = f.Style == TileStyle::Ashlar || f.Style == TileStyle::Sandstone;
    const Rect frame{r.A0 - 1.6f, r.Z0, r.A1 + 1.6f, r.Z1 + 1.6f};
    // The step is tested first because it overlaps the foot of the opening and runs across it,
    // whether the door is open or closed.
    if (z < 1.2f && a >= r.A0 - 2.5f && a < r.A1 + 2.5f) {
        out = Sample::Lit(Material::Stone, z > 0.6f ? 0.85f : 0.6f); // door step
        return true;
    }
    if (!InsideOpening(frame, arched, a, z))
        return false;
    if (!InsideOpening(r, arched, a, z)) {
        const Material m = IsTimber(f.Style) ? Material::Wood : TrimMaterial(f.Style);
        out = Sample::Lit(m, m == Material::Wood ? 0.36f : 0.82f);
        return true;
    }
    if (!open) {
        out = DoorLeaf(a, z, r, f.Seed);
        return true;
    }
    // Open: the leaf swung inwards shows as a narrow dark strip on the hinge side; beyond it the lit room.
    if (a < r.A0 + 2.6f) {
        out = Sample::Lit(Material::Wood, 0.3f + 0.1f * (a - r.A0) / 2.6f);
        return true;
    }
    const float depth = (z - r.Z0) / (r.Z1 - r.Z0);
    if (z < 4.0f) {
        out = Sample::Glow(Material::Wood, 0.55f - 0.1f * depth); // floor inside catching the light
        return true;
    }
    // The room is brightest at the lower right and falls to 0.18 towards the top and the left.
    out = Sample::Glow(Material::Gold, 0.18f + 0.25f * (1.0f - depth) * (a - r.A0) / (r.A1 - r.A0));
    // Replaces the room colour just set on a strip 1.2 wide beside the leaf, as a dark gap between
    // the two.
    if (a < r.A0 + 3.8f)
        out = Sample::Glow(Material::Wood, 0.08f);
    return true;
}

bool PaintShop(const FaceContext& f, float a, float z, Sample& out)
{
    const Rect r{3.5f, 8.0f, 28.5f, 38.0f};
    // Striped awning painted above the glass, with its shadow.
    if (a >= 2.5f && a < 29.5f && z >= 40.0f && z < 47.0f) {
        const bool stripe = std::fmod(a, 4.0f) < 2.0f;
        // Cuts a gap 1 unit wide every 4 units into the lowest 1.5 of the awning. Returning false
        // there lets the wall show through, which gives the ragged lower edge.
        const bool scallop = z < 41.5f && std::fmod(a, 4.0f) > 3.0f;
        if (scallop)
            return false;
        out = Sample::Lit(stripe ? Material::ClothRed : Material::Plaster,
                          (stripe ? 0.62f : 0.82f) + 0.12f * (z - 40.0f) / 7.0f);
        return true;
    }
    if (a >= r.A0 && a < r.A1 && z >= 38.0f && z < 40.0f) {
        out = Sample::Lit(Material::Wood, 0.22f); // awning shadow
        return true;
    }
    if (a >= r.A0 - 1.0f && a < r.A1 + 1.0f && z >= r.Z0 - 2.0f && z < r.Z0) {
        out = Sample::Lit(Material::Wood, 0.55f);
        return true;
    }
    if (!r.Contains(a, z))
        return false;
    // The outer frame and the glazing bars come before the goods so that they stay in front of
    // them.
    if (a < r.A0 + 1.0f || a >= r.A1 - 1.0f || z >= r.Z1 - 1.0f || std::fabs(a - 16.0f) < 0.6f ||
        std::fabs(z - 30.0f) < 0.5f || std::fabs(a - 9.75f) < 0.4f || std::fabs(a - 22.25f) < 0.4f) {
        out = Sample::Lit(Material::Wood, 0.45f);
        return true;
    }
    // Goods on shelves behind the glass.
    FaceContext lit = f;
    // A copy is changed, so the shop glows even where the face's LitWindows is off and the
    // caller's context stays as it was.
    lit.LitWindows = true;
    // Shelves repeat every 7 units from the bottom of the glass, with goods in the lowest 3: z
    // from 8 to 11, 15 to 18 and 22 to 25. The limit at 28 keeps a fourth row from starting at 29.
    if (std::fmod(z - r.Z0, 7.0f) < 3.0f && z < 28.0f) {
        // Dividing by 2 and by 7 before truncating gives one random value for each item 2 units
        // wide on each shelf, so an item has a single colour and brightness.
        const float pick = Random01(int(a / 2.0f), int((z - r.Z0) / 7.0f), f.Seed + 5);
        const Material m = pick < 0.3f ? Material::ClothRed : pick < 0.6f ? Material::ClothBlue : Material::Gold;
        out = Sample::Glow(m, 0.5f + 0.2f * pick);
        return true;
    }
    out = Glass(lit, r, a, z);
    return true;
}

bool PaintRound(const FaceContext& f, float a, float z, Sample& out)
{
    const float cz = IsMasonry(f.Style) ? 50.0f : 46.0f;
    const float radius = IsMasonry(f.Style) ? 7.0f : 5.0f;
    const float d = std::hypot(a - 16.0f, (z - cz));
    // Distance from the centre decides the zone: beyond the rim is wall, the next 1.4 units are
    // the stone ring, and the rest is the window.
    if (d > radius + 1.4f)
        return false;
    if (d > radius) {
        out = Sample::Lit(f.Style == TileStyle::Brick ? Material::Stone : TrimMaterial(f.Style), 0.82f);
        return true;
    }
    const float angle = std::atan2(z - cz, a - 16.0f);
    if (IsMasonry(f.Style)) {
        // Rose tracery: spokes and an inner ring.
        const float spoke = std::fabs(std::sin(angle * 4.0f));
        if (spoke < 0.18f || std::fabs(d - radius * 0.45f) < 0.5f) {
            out = Sample::Lit(TrimMaterial(f.Style), 0.75f);
            return true;
        }
        // Adding 3.2 makes the angle positive before fmod. The remainder then repeats about every
        // quarter turn, so blue, red and gold follow one another four times around the window.
        const float tint = std::fmod(angle + 3.2f, 1.57f);
        out = Sample::Glow(tint < 0.5f   ? Material::ClothBlue
                           : tint < 1.0f ? Material::ClothRed
                                         : Material::Gold,
                           0.55f);
        return true;
    }
    if (std::fabs(a - 16.0f) < 0.5f || std::fabs(z - cz) < 0.5f) {
        out = Sample::Lit(Material::Wood, 0.42f);
        return true;
    }
    // Passes the square around the circle, so that the glass shading spans the full diameter in
    // both directions.
    out = Glass(f, {16.0f - radius, cz - radius, 16.0f + radius, cz + radius}, a, z);
    return true;
}

bool PaintArcade(const FaceContext& f, float a, float z, Sample& out)
{
    const Rect r{5.0f, 0.0f, 27.0f, 50.0f};
    // Outside the opening there is either a stone ring 1.2 wide or plain wall. Both arches are
    // centred at z = 39, with radii 11 and 12.2, so the ring has an even width.
    if (!InsideOpening(r, true, a, z)) {
        const Rect outer{3.8f, 0.0f, 28.2f, 51.2f};
        if (InsideOpening(outer, true, a, z)) {
            out = Sample::Lit(TrimMaterial(f.Style), 0.86f);
            return true;
        }
        return false;
    }
    // Shadowed vault: darker towards the top and the left, the light falls in from the left.
    const float depth = z / r.Z1;
    // In the middle of the opening, at a = 16 and z = 25, this gives 0.34 - 0.09 + 0.07 = 0.32.
    // The lowest 3 units are set to 0.5 afterwards and read as floor.
    float v = 0.34f - 0.18f * depth + 0.14f * (a - r.A0) / (r.A1 - r.A0);
    if (z < 3.0f)
        v = 0.5f;
    out = Sample::Glow(TrimMaterial(f.Style), std::max(0.06f, v));
    return true;
}

bool PaintSlit(const FaceContext&, float a, float z, Sample& out)
{
    // A cross: an upright 1.8 wide from 30 to 52 and an arm 6 wide at its middle height, 41.
    const bool slit = (std::fabs(a - 16.0f) < 0.9f && z > 30.0f && z < 52.0f) ||
                      (std::fabs(z - 41.0f) < 0.9f && std::fabs(a - 16.0f) < 3.0f);
    if (slit) {
        out = Sample::Glow(Material::Stone, 0.05f);
        return true;
    }
    // The stone surround is the same cross made about 1 unit larger. It contains the slit, so it
    // has to be tested second or it would cover the dark opening.
    const bool surround = (std::fabs(a - 16.0f) < 2.0f && z > 29.0f && z < 53.0f) ||
                          (std::fabs(z - 41.0f) < 2.0f && std::fabs(a - 16.0f) < 4.0f);
    if (surround) {
        out = Sample::Lit(Material::Stone, 0.74f);
        return true;
    }
    return false;
}

bool PaintClock(const FaceContext& f, float a, float z, Sample& out)
{
    const float cz = 50.0f;
    const float d = std::hypot(a - 16.0f, z - cz);
    // Works inwards from the rim: gold ring, darker groove, hour marks, hands and then the pale
    // dial. Each test relies on the earlier ones having returned.
    if (d > 9.0f)
        return false;
    if (d > 7.8f) {
        out = Sample::Lit(Material::Gold, 0.7f);
        return true;
    }
    if (d > 7.0f) {
        out = Sample::Lit(TrimMaterial(f.Style), 0.5f);
        return true;
    }
    const float angle = std::atan2(z - cz, a - 16.0f);
    // Zero every 30 degrees, which gives the twelve hour marks; the distance test limits them to
    // the band between 5.5 and 7.
    const float hourMark = std::fabs(std::sin(angle * 6.0f));
    if (d > 5.5f && hourMark < 0.2f) {
        out = Sample::Lit(Material::Iron, 0.25f);
        return true;
    }
    // Hands at ten past ten.
    auto onHand = [&](float handAngle, float length, float width) {
        const float ux = std::cos(handAngle);
        const float uz = std::sin(handAngle);
        const float along = (a - 16.0f) * ux + (z - cz) * uz;
        const float across = -(a - 16.0f) * uz + (z - cz) * ux;
        return along > -0.5f && along < length && std::fabs(across) < width;
    };
    // Angles are in radians, counted anticlockwise from the right. 2.6 is about 149 degrees, near
    // the ten, for the short hand; 0.55 is about 32 degrees, near the two, for the long one. The
    // last test draws the hub.
    if (onHand(2.6f, 4.2f, 0.6f) || onHand(0.55f, 6.0f, 0.45f) || d < 0.8f) {
        out = Sample::Lit(Material::Iron, 0.2f);
        return true;
    }
    out = Sample::Lit(Material::Plaster, 0.92f);
    return true;
}

bool PaintNiche(const FaceContext& f, float a, float z, Sample& out)
{
    const Rect r{10.0f, 14.0f, 22.0f, 56.0f};
    if (!InsideOpening(r, true, a, z))
        return false;
    // A small figure in the recess, lit from the left.
    const float fx = a - 16.0f;
    const float fz = z - 16.0f;
    const bool head = std::hypot(fx, (fz - 26.0f) * 0.9f) < 2.2f;
    // The body narrows upwards: half its width is about 4.1 at the foot and 2 at the shoulders.
    // The 0.9 in the head test makes the head slightly taller than it is wide.
    const bool body = fz > 0.0f && fz < 23.0f && std::fabs(fx) < 2.0f + (23.0f - fz) * 0.09f;
    if (head || body) {
        // Only the right half darkens, from 0.86 at the centre line to 0.56 at 4 units to the
        // right.
        out = Sample::Lit(Material::Stone, 0.86f - 0.3f * std::max(0.0f, fx) / 4.0f);
        return true;
    }
    out = Sample::Glow(TrimMaterial(f.Style), 0.26f + 0.1f * (a - r.A0) / (r.A1 - r.A0));
    return true;
}

bool PaintPortcullis(const FaceContext& f, float a, float z, Sample& out)
{
    const Rect r{5.0f, 0.0f, 27.0f, 54.0f};
    const Rect outer{3.5f, 0.0f, 28.5f, 55.5f};
    if (!InsideOpening(outer, true, a, z))
        return false;
    if (!InsideOpening(r, true, a, z)) {
        out = Sample::Lit(TrimMaterial(f.Style), 0.82f);
        return true;
    }
    // Upright bars repeat every 3.6 units from the left edge of the opening and crossbars every 6
    // from the ground, both 1 unit thick.
    const bool bar = std::fmod(a - r.A0, 3.6f) < 1.0f || std::fmod(z, 6.0f) < 1.0f;
    if (bar) {
        out = Sample::Lit(Material::Iron, 0.5f);
        return true;
    }
    out = Sample::Glow(Material::Stone, 0.06f + 0.05f * z / 54.0f);
    return true;
}

Sample PlainWall(const FaceContext& f, float a, float z)
{
    // The fallback wherever a feature has painted nothing, so openings sit in the same texture as
    // the wall around them.
    return WallFace(f.Style, a, z, f.Seed);
}

// Vertical pilasters at both ends of the face, with a lit left flank and shaded right flank.
bool PaintPilasters(const FaceContext& f, float a, float z, Sample& out)
{
    const Material m = TrimMaterial(f.Style);
    const float base = f.Style == TileStyle::Sandstone ? 0.68f : 0.78f;
    for (float centre : {4.0f, 28.0f}) {
        const float d = a - centre;
        // The shaft begins at 7 and ends 6 below the top of the storey; outside that range the
        // wall's own texture shows.
        if (std::fabs(d) < 3.0f && z > 7.0f && z < kStoreyHeight - 6.0f) {
            float v = base;
            if (d < -2.2f)
                v += 0.1f;
            else if (d > 2.2f)
                v -= 0.22f;
            if (z < 10.0f || z > kStoreyHeight - 10.0f)
                v += 0.05f; // base and capital
            out = Sample::Lit(m, v);
            return true;
        }
    }
    return false;
}

bool PaintQuoins(const FaceContext& f, float a, float z, Sample& out)
{
    // Ashlar and Sandstone get a cornice instead of corner stones and return from this block
    // either way, so the code after it serves the other styles.
    if (f.Style == TileStyle::Ashlar || f.Style == TileStyle::Sandstone) {
        // Heavier cornice with dentils.
        const float top = kStoreyHeight;
        if (z > top - 11.0f) {
            const float inZ = z - (top - 11.0f);
            // The dentils are dark gaps 1 wide in every 2 units, confined to the lowest 3 units of
            // the cornice.
            if (inZ < 3.0f && std::fmod(a, 2.0f) < 1.0f) {
                out = Sample::Lit(TrimMaterial(f.Style), 0.4f);
                return true;
            }
            out = Sample::Lit(TrimMaterial(f.Style), 0.7f + 0.03f * inZ);
            return true;
        }
        return false;
    }
    const int course = int(std::floor(z / 6.0f));
    // Corner stones change between 6 and 3.5 wide from one 6-unit course to the next, and both
    // ends of the face use the same width in a given course.
    const float width = course % 2 == 0 ? 6.0f : 3.5f;
    if ((a < width || a > kCell - width) && z > 9.0f) {
        const float inZ = std::fmod(z, 6.0f);
        out = Sample::Lit(Material::Stone,
                          inZ < 0.7f ? 0.35f : 0.7f + 0.06f * (Random01(course, a < 16.0f, f.Seed) - 0.5f));
        return true;
    }
    return false;
}

// Diagonal braces between the posts of timber framing.
bool PaintBraces(const FaceContext& f, float a, float z, Sample& out)
{
    if (!IsTimber(f.Style))
        return false;
    const float lowZ = 37.5f;
    const float highZ = kStoreyHeight - 3.0f;
    // There are two panels, 3 to 34 and 37.5 up to 3 below the top of the storey. The gap between
    // them has no braces, and TimberOnStone gets only the upper panel.
    float z0 = 3.0f;
    float z1 = 34.0f;
    if (z >= lowZ) {
        z0 = lowZ;
        z1 = highZ;
    } else if (f.Style == TileStyle::TimberOnStone) {
        return false;
    }
    if (z < z0 || z > z1)
        return false;
    // Splits the face into two bays 16 wide. Adding 64 keeps the remainder positive if a is
    // slightly below zero.
    const float la = std::fmod(a + 64.0f, 16.0f);
    // u runs from 0 to 1 between points 1.2 inside each end of the bay; values outside that range
    // are left to the posts.
    const float u = (la - 1.2f) / (16.0f - 2.4f);
    const float v = (z - z0) / (z1 - z0);
    if (u < 0.0f || u > 1.0f)
        return false;
    const float width = 0.11f;
    // u = v is one diagonal and u = 1 - v the other, so the braces cross in the middle of the
    // panel. The limit of 0.11 equals about 1.5 units to either side along a.
    if (std::fabs(u - v) < width || std::fabs(u - (1.0f - v)) < width) {
        out = Sample::Lit(Material::Wood, 0.34f + 0.06f * (Random01(int(a * 2.0f), int(z), f.Seed) - 0.5f));
        return true;
    }
    return false;
}

} // namespace

Sample PaintFace(const FaceContext& f, float a, float z)
{
    Sample out;
    const Rect window = WindowRect(f.Style);
    // The painters fill out and return true where the feature covers the point. On false the case
    // breaks, and the wall is painted after the switch.
    switch (f.Feature) {
    case FaceFeature::Plain:
        break;
    case FaceFeature::Window:
        if (PaintWindow(f, window, ArchedTop(f.Style), a, z, out))
            return out;
        break;
    case FaceFeature::Shutters: {
        // Shuttered windows have a flat top in every style, so the straight shutters match the
        // opening.
        if (PaintWindow(f, window, false, a, z, out))
            return out;
        // Each shutter is half as wide as the opening, so the pair would just cover it when
        // closed. On a timber face, with the window from 9 to 23, they lie at 1.1 to 8.1 and 23.9
        // to 30.9, outside the 0.9 frame.
        const float w = (window.A1 - window.A0) * 0.5f;
        const bool left = a >= window.A0 - w - 0.9f && a < window.A0 - 0.9f;
        const bool right = a >= window.A1 + 0.9f && a < window.A1 + w + 0.9f;
        if ((left || right) && z >= window.Z0 && z < window.Z1 + 0.9f) {
            const float slat = std::fmod(z - window.Z0, 2.0f);
            // Distance from the shutter's outer edge on either side, so that both get the dark
            // border on the side away from the window.
            const float edge = left ? a - (window.A0 - w - 0.9f) : (window.A1 + w + 0.9f) - a;
            out = Sample::Lit(Material::Foliage, (slat < 0.6f ? 0.35f : 0.6f) - (edge < 0.7f ? 0.15f : 0.0f));
            return out;
        }
        break;
    }
    case FaceFeature::Flowerbox: {
        if (a >= window.A0 - 1.5f && a < window.A1 + 1.5f && z >= window.Z0 - 1.0f && z < window.Z0 + 3.5f) {
            const float bloom = Random01(int(a * 1.2f), int(z * 1.2f), f.Seed + 9);
            if (z > window.Z0 + 0.5f + 2.5f * Random01(int(a), 0, f.Seed + 11))
                break;
            if (bloom > 0.45f) {
                const Material m = bloom > 0.8f    ? Material::ClothRed
                                   : bloom > 0.62f ? Material::Gold
                                                   : Material::ClothRed;
                out = Sample::Lit(m, 0.8f);
            } else {
                out = Sample::Lit(Material::Foliage, 0.5f + 0.3f * bloom);
            }
            return out;
        }
        // The box is tested before the window, as it takes the place of the sill just below the
        // opening.
        if (a >= window.A0 - 1.5f && a < window.A1 + 1.5f && z >= window.Z0 - 5.0f && z < window.Z0 - 1.0f) {
            out = Sample::Lit(Material::Wood, z > window.Z0 - 1.8f ? 0.7f : 0.5f);
            return out;
        }
        if (PaintWindow(f, window, false, a, z, out))
            return out;
        break;
    }
    case FaceFeature::RoundWindow:
        if (PaintRound(f, a, z, out))
            return out;
        break;
    case FaceFeature::ShopWindow:
        if (PaintShop(f, a, z, out))
            return out;
        break;
    case FaceFeature::Door:
    case FaceFeature::DoorOpen:
        if (PaintDoor(f, f.Feature == FaceFeature::DoorOpen, a, z, out))
            return out;
        break;
    case FaceFeature::Slit:
        if (PaintSlit(f, a, z, out))
            return out;
        break;
    case FaceFeature::Arcade:
        if (PaintArcade(f, a, z, out))
            return out;
        break;
    case FaceFeature::Clock:
        if (PaintClock(f, a, z, out))
            return out;
        break;
    case FaceFeature::Niche:
        if (PaintNiche(f, a, z, out))
            return out;
        break;
    case FaceFeature::Portcullis:
        if (PaintPortcullis(f, a, z, out))
            return out;
        break;
    case FaceFeature::Pilasters:
        if (PaintPilasters(f, a, z, out))
            return out;
        break;
    case FaceFeature::Quoins:
        if (PaintQuoins(f, a, z, out))
            return out;
        break;
    case FaceFeature::Braces:
        if (PaintBraces(f, a, z, out))
            return out;
        break;
    }
    // Timber window tiles drop the middle post where the window sits.
    if (IsTimber(f.Style) && (f.Feature == FaceFeature::Window || f.Feature == FaceFeature::Shutters ||
                              f.Feature == FaceFeature::Flowerbox)) {
        // Reached only where the window painted nothing, so this affects the short strips just
        // above and below it. The texture is read 6 units to the right, which replaces the post at
        // a = 16 with the wall beside it.
        if (std::fabs(a - 16.0f) < 1.3f && z > window.Z0 - 2.0f && z < window.Z1 + 2.0f && z > 37.5f)
            return WallFace(f.Style == TileStyle::TimberSand ? TileStyle::TimberSand : TileStyle::Timber, a + 6.0f, z,
                            f.Seed);
    }
    return PlainWall(f, a, z);
}

} // namespace artgen
