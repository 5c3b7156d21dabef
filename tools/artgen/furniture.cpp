// Furniture: what each piece is drawn by, and the movable pieces themselves: crates, chests, barrels, sacks,
// tables, chairs, benches and the bed.
#include "furniture_families.h"
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using namespace furniture;
using K = TileKind;
using F = Facing;

// Each listed point is the low corner of a square leg, so the far ones are pulled in by size to
// keep the outer sides flush with x1 and y1. For the chair, 9 to 23 with size 1.6 puts the far
// legs at 21.4 to 23. The span must be at least twice the size on both axes, or the legs run into
// each other.
void Legs(Scene& s, float x0, float y0, float x1, float y1, float height, float size, const Shader& paint)
{
    for (Vec3 p : {Vec3{x0, y0, 0}, Vec3{x1 - size, y0, 0}, Vec3{x0, y1 - size, 0}, Vec3{x1 - size, y1 - size, 0}})
        s.Add(Box(p, {p.X + size, p.Y + size, height}, paint));
}

void Chair(Scene& s, Facing facing, std::uint32_t seed)
{
    const Shader wood = Wood(0.6f, seed);
    // Both the height of the legs and the base of the board and the back, so changing it moves the
    // whole chair without opening a gap.
    const float seat = H(18);
    Legs(s, 9, 9, 23, 23, seat, 1.6f, wood);
    s.Add(Box({8.5f, 8.5f, seat}, {23.5f, 23.5f, seat + 1.8f}, Wood(0.7f, seed + 1)));
    // The back stands on the side opposite to the one the chair faces.
    Vec3 lo{8.5f, 8.5f, seat};
    // Begins as a block over the full seat; the switch then pulls one side in to leave a slab 2
    // units thick. For SW only lo.X moves, to 21.5, so the back fills X 21.5 to 23.5 and the chair
    // looks towards low X.
    Vec3 hi{23.5f, 23.5f, seat + H(22)};
    switch (facing) {
    case F::SW:
        lo.X = 21.5f;
        break;
    case F::SE:
        hi.Y = 10.5f;
        break;
    case F::NE:
        hi.X = 10.5f;
        break;
    // Facings without a case of their own land here, so the back is never left as the uncut block.
    default:
        lo.Y = 21.5f;
        break;
    }
    s.Add(Box(lo, hi, Wood(0.55f, seed + 2)));
}

// The point given is where the underside of the plate rests, so callers must add the thickness of
// the table board to the height of its legs.
void Food(Scene& s, Vec3 at, std::uint32_t seed)
{
    s.Add(Cylinder(at, 3.0f, 0.6f, PlainShader(Material::Plaster, 0.88f, 0.02f)));
    // Position is cut to whole numbers before hashing, so a plate nudged within the same unit
    // keeps its dish. The long table also passes a different seed for each plate.
    const float pick = Random01(int(at.X), int(at.Y), seed);
    // One number is split at 0.4 and 0.7: 0.25 gives bread, 0.5 a red ball, 0.9 a gold cylinder.
    // The bread is centred on the plate's upper surface, so its lower half is sunk out of sight.
    if (pick < 0.4f)
        s.Add(Ellipsoid({at.X, at.Y, at.Z + 0.6f}, {2.2f, 1.6f, 1.4f},
                        PlainShader(Material::Dirt, 0.75f, 0.05f))); // bread
    else if (pick < 0.7f)
        s.Add(Sphere({at.X, at.Y, at.Z + 1.4f}, 1.3f, PlainShader(Material::ClothRed, 0.75f, 0.05f)));
    else
        s.Add(Cylinder({at.X, at.Y, at.Z}, 1.0f, 3.0f, PlainShader(Material::Gold, 0.8f, 0.03f)));
}

// Crates and chests: boxes with framed or banded sides.
bool AddBoxOrChest(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    // A kind outside this family leaves the scene untouched and returns false, which is what lets
    // DrawFurniture try one family after another on the same scene.
    switch (art.Kind) {
    case K::Crate:
        s.Add(Box({7, 7, 0}, {25, 25, H(24)}, [seed](const Hit& h) {
            // The pair a, b holds the two coordinates that lie in the face hit: X and Y on top, Y
            // and Z on the low-X side, X and Z elsewhere. One set of tests can then paint the top
            // and the sides alike.
            const float a = h.Face == kFaceTop ? h.P.X : (h.Face == kFaceLowX ? h.P.Y : h.P.X);
            const float b = h.Face == kFaceTop ? h.P.Y : h.P.Z;
            const float lo = h.Face == kFaceTop ? 7.0f : 0.0f;
            const float hiB = h.Face == kFaceTop ? 25.0f : H(24);
            // Frame boards are 1.6 wide: 7 + 1.6 = 8.6 and 25 - 1.6 = 23.4. Testing them before
            // the brace makes the brace stop at the frame instead of crossing it.
            if (a < 8.6f || a > 23.4f || b < lo + 1.6f || b > hiB - 1.6f)
                return Sample::Lit(Material::Wood, 0.45f);
            // Diagonal brace: both coordinates are scaled to 0..1 inside the frame and the brace
            // is where they nearly agree. At a = 16 the first is 0.5, so the brace passes through
            // mid-height. The 0.08 is about 1.2 units to either side.
            if (h.Face != kFaceTop && std::fabs((a - 8.6f) / 14.8f - (b - 1.6f) / (hiB - 3.2f)) < 0.08f)
                return Sample::Lit(Material::Wood, 0.5f);
            return WoodGrain(a, b, 0.7f, seed);
        }));
        break;
    case K::CrateStack: {
        // Hands out a shader for each box with its own grain. The seed is copied into the inner
        // lambda, since sd no longer exists when the shader is finally called.
        auto crate = [](std::uint32_t sd) {
            return [sd](const Hit& h) {
                const float a = h.Face == kFaceLowX ? h.P.Y : h.P.X;
                const float b = h.Face == kFaceTop ? h.P.Y : h.P.Z;
                // Slat lines repeat every 11 units of the cell, not from each box's own corner.
                // Since 64 leaves 9 when divided by 11, they begin at 2, 13 and 24. The offset
                // does not alter the spacing.
                const float fa = std::fmod(a + 64.0f, 11.0f);
                const float fb = std::fmod(b + 64.0f, 11.0f);
                if (fa < 1.2f || fb < 1.2f)
                    return Sample::Lit(Material::Wood, 0.42f);
                return WoodGrain(a, b, 0.68f, sd);
            };
        };
        s.Add(Box({4, 4, 0}, {15, 15, 11}, crate(seed)));
        s.Add(Box({17, 5, 0}, {28, 16, 11}, crate(seed + 1)));
        s.Add(Box({6, 17, 0}, {17, 28, 11}, crate(seed + 2)));
        // Rests on the three floor boxes, whose tops are at 11, and overlaps each of them in plan.
        // The last box starts at 22, where this one ends; change one height and the ones above
        // must follow.
        s.Add(Box({8, 7, 11}, {19, 18, 22}, crate(seed + 3)));
        s.Add(Box({10, 9, 22}, {20, 19, 32}, crate(seed + 4)));
        break;
    }
    case K::Chest:
    case K::TreasureChest: {
        const float top = H(18);
        s.Add(Box({6, 10, 0}, {26, 22, top}, [seed](const Hit& h) {
            const float a = h.Face == kFaceLowX ? h.P.Y : h.P.X;
            // The wide sides run from X 6 to 26 and show the bands at 9, 13 and 23. The low-X end
            // runs from Y 10 to 22, so there only the band at 13 falls within the face.
            if (std::fabs(a - 9.0f) < 1.0f || std::fabs(a - 23.0f) < 1.0f || std::fabs(a - 13.0f) < 1.0f)
                return Sample::Lit(Material::Iron, 0.5f);
            if (h.Face == kFaceHighY && std::fabs(a - 16.0f) < 1.3f && h.P.Z > H(10) && h.P.Z < H(16))
                return Sample::Lit(Material::Gold, 0.85f);
            return WoodShader(0.58f, seed)(h);
        }));
        if (art.Kind == K::Chest) {
            Solid lid = Cylinder({0, 16, top}, 6.0f, 0, nullptr);
            lid = Ellipsoid({16, 16, top}, {10.0f, 6.0f, 3.5f}, WoodShader(0.65f, seed + 1));
            // A clip plane keeps the points whose dot product with the normal is at most the
            // offset. Here -Z <= -top means Z >= top, which leaves just the upper dome, and the
            // other two hold the lid to X 6 to 26, the width of the chest.
            lid.Clip = {{{0, 0, -1}, -top, kFaceBottom}, {{-1, 0, 0}, -6, 20}, {{1, 0, 0}, 26, 21}};
            s.Add(lid);
        } else {
            // Centres fall within X 8 to 24 and Y 12 to 20, so with a radius of 1.6 the coins stay
            // inside the chest's 6 to 26 by 10 to 22. The second hash argument keeps the X and Y
            // draws apart.
            for (int i = 0; i < 14; ++i)
                s.Add(Sphere({8 + 16 * Random01(i, 0, seed), 12 + 8 * Random01(i, 1, seed), top + 0.3f}, 1.6f,
                             PlainShader(Material::Gold, 0.85f, 0.08f, i)));
            // The open lid stands just behind the chest, whose low-Y side is at 10.
            s.Add(Box({6, 8, top}, {26, 10, top + H(14)}, WoodShader(0.55f, seed + 2)));
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

// Barrels, casks, buckets and tubs: hooped staves.
bool AddRoundVessel(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Barrel:
        AddBarrel(s, {16, 16, 0}, 7.5f, H(28), seed);
        break;
    case K::Cask: {
        const Shader wood = Wood(0.5f, seed);
        s.Add(Box({8, 8, 0}, {10, 24, H(12)}, wood));
        s.Add(Box({22, 8, 0}, {24, 24, H(12)}, wood));
        Solid cask = Ellipsoid({16, 16, H(22)}, {12.0f, 7.5f, 7.5f}, [seed](const Hit& h) {
            if (std::fabs(h.P.X - 9) < 0.9f || std::fabs(h.P.X - 23) < 0.9f)
                return Sample::Lit(Material::Iron, 0.5f);
            // Picks out the flat end left by the clip at X 5.5. The curved side beside it only
            // reaches a normal X of about -0.75, so it is not caught.
            if (h.N.X < -0.9f)
                return Sample::Lit(Material::Wood, 0.6f);
            // Staves run along X, so the angle is taken around that axis in the Y-Z plane. Five
            // steps to the radian, cut to a whole number, give each stave one hashed tone.
            return Sample::Lit(Material::Wood,
                               0.58f +
                                   0.1f * (Random01(int(std::atan2(h.P.Z - H(22), h.P.Y - 16) * 5), 0, seed) - 0.5f));
        });
        // The ellipsoid would reach from X 4 to 28 with pointed ends; cutting it at 5.5 and 26.5
        // gives the cask flat heads.
        cask.Clip = {{{-1, 0, 0}, -5.5f, 20}, {{1, 0, 0}, 26.5f, 21}};
        s.Add(cask);
        break;
    }
    case K::BarrelRack: {
        const Shader wood = Wood(0.45f, seed);
        s.Add(Box({4, 4, 0}, {6, 28, H(40)}, wood));
        s.Add(Box({26, 4, 0}, {28, 28, H(40)}, wood));
        for (int i = 0; i < 3; ++i) {
            const float y = 9.0f + (i % 2) * 12.0f;
            const float z = i < 2 ? H(12) : H(29);
            // The lower casks lie at Y 9 and 21, which with a radius of 6 makes them meet at 15.
            // The third ignores y and sits over that meeting line.
            const float yy = i < 2 ? y : 15.0f;
            Solid cask = Ellipsoid({16, yy, z}, {11.5f, 6.0f, 6.0f}, [seed, i](const Hit& h) {
                if (std::fabs(h.P.X - 9) < 0.8f || std::fabs(h.P.X - 23) < 0.8f)
                    return Sample::Lit(Material::Iron, 0.5f);
                if (h.N.X < -0.9f)
                    return Sample::Lit(Material::Wood, 0.62f);
                return Sample::Lit(Material::Wood, 0.56f + 0.08f * (Random01(int(h.P.Z), i, seed) - 0.5f));
            });
            // Cuts the casks at X 6 and 26, flush with the inner sides of the two uprights.
            cask.Clip = {{{-1, 0, 0}, -6.0f, 20}, {{1, 0, 0}, 26.0f, 21}};
            s.Add(cask);
        }
        break;
    }
    case K::Bucket:
        s.Add(Cylinder({16, 16, 0}, 5.5f, H(13), [seed](const Hit& h) {
            // Water fills the cap out to 4.8 of the 5.5 radius, and the remaining 0.7 is the
            // wooden rim.
            if (h.Face == kFaceCap)
                return std::hypot(h.P.X - 16, h.P.Y - 16) < 4.8f ? WaterAt(h.P.X, h.P.Y, 0.3f)
                                                                 : Sample::Lit(Material::Wood, 0.6f);
            if (std::fabs(h.P.Z - H(3)) < 0.7f || std::fabs(h.P.Z - H(10)) < 0.7f)
                return Sample::Lit(Material::Iron, 0.5f);
            return Sample::Lit(Material::Wood,
                               0.58f + 0.1f * (Random01(int(std::atan2(h.P.Y - 16, h.P.X - 16) * 5), 0, seed) - 0.5f));
        }));
        break;
    case K::Washtub:
        s.Add(Cylinder({16, 16, 0}, 11.0f, H(12), [seed](const Hit& h) {
            if (h.Face == kFaceCap)
                return std::hypot(h.P.X - 16, h.P.Y - 16) < 9.8f ? WaterAt(h.P.X, h.P.Y, 0.1f)
                                                                 : Sample::Lit(Material::Wood, 0.62f);
            if (std::fabs(h.P.Z - H(3)) < 0.7f || std::fabs(h.P.Z - H(9)) < 0.7f)
                return Sample::Lit(Material::Iron, 0.5f);
            // Seven steps to the radian against the bucket's five, because the same angle covers
            // twice the width on a radius of 11 as on 5.5.
            return Sample::Lit(Material::Wood,
                               0.58f + 0.1f * (Random01(int(std::atan2(h.P.Y - 16, h.P.X - 16) * 7), 0, seed) - 0.5f));
        }));
        break;
    default:
        return false;
    }
    return true;
}

// Soft and earthen things: sacks, jars, baskets and plant pots.
bool AddSackOrPot(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Sack:
        // The half-height exceeds the height of the centre, so the sack dips below the floor and
        // meets it in a broad patch, not at a point.
        s.Add(Ellipsoid({16, 16, H(9)}, {7, 6, H(12)}, PlainShader(Material::Sand, 0.62f, 0.06f, seed)));
        s.Add(Ellipsoid({16, 16, H(21)}, {2.5f, 2.5f, H(4)}, PlainShader(Material::Sand, 0.55f, 0.06f, seed)));
        s.Add(Cylinder({16, 16, H(18)}, 2.6f, H(1.5f), PlainShader(Material::Wood, 0.4f)));
        break;
    case K::SackPile:
        for (int i = 0; i < 5; ++i) {
            // Three sacks at X 8, 16 and 24 form the bottom row; the last two, at 12 and 20, lie
            // over the gaps between them.
            const Vec3 c = i < 3 ? Vec3{8.0f + i * 8.0f, 16.0f + (i % 2) * 3.0f, H(8)}
                                 : Vec3{12.0f + (i - 3) * 8.0f, 15.0f, H(20)};
            s.Add(Ellipsoid(c, {5.5f, 7.0f, H(9)}, PlainShader(Material::Sand, 0.6f + 0.05f * i, 0.06f, seed + i)));
        }
        break;
    case K::Jar: {
        Solid jar = Ellipsoid({16, 16, H(14)}, {7.5f, 7.5f, H(15)}, [](const Hit& h) {
            const float band = std::fabs(h.P.Z - H(17));
            return Sample::Lit(band < 0.8f ? Material::Dirt : Material::RoofTile, 0.6f);
        });
        jar.Clip = {{{0, 0, 1}, H(26), kFaceTop}};
        s.Add(jar);
        // The neck starts at H(24), below the cut at H(26), so the two overlap and no gap can
        // show.
        s.Add(Cylinder({16, 16, H(24)}, 3.5f, H(5), [](const Hit& h) {
            if (h.Face == kFaceCap)
                return Sample::Glow(Material::Dirt, 0.1f);
            return Sample::Lit(Material::RoofTile, 0.62f);
        }));
        break;
    }
    case K::Basket:
        s.Add(Cylinder({16, 16, 0}, 8.0f, H(11), [](const Hit& h) {
            if (h.Face == kFaceCap)
                return Sample::Glow(Material::Dirt, 0.15f);
            const float angle = std::atan2(h.P.Y - 16, h.P.X - 16) * 8.0f;
            // Adding the column and row numbers gives a checkerboard. Using floor keeps the cells
            // around angle 0 the same width, where a plain int cast would merge two, and the test
            // against 0 also holds for negative sums.
            const bool weave = (int(std::floor(angle)) + int(std::floor(h.P.Z / 1.5f))) % 2 == 0;
            return Sample::Lit(Material::Sand, weave ? 0.62f : 0.45f);
        }));
        for (int i = 0; i < 9; ++i) {
            const float angle = i * 2.3f;
            // The first fruit is in the middle and the others lie 1 to 5.2 out. With a radius of 2
            // they reach 7.2 at most, inside the basket's 8.
            const float r = i == 0 ? 0.0f : 4.2f * Random01(i, 1, seed) + 1.0f;
            s.Add(Sphere({16 + std::cos(angle) * r, 16 + std::sin(angle) * r, H(11) + 0.5f}, 2.0f,
                         PlainShader(i % 4 == 3 ? Material::Grass : Material::ClothRed, 0.72f, 0.05f, i)));
        }
        break;
    case K::PlantPot: {
        // The facing serves as a size switch here: N means the large plant. The round table and
        // the stool use N for a variant in the same way.
        const bool large = art.Face == F::N;
        s.Add(Cylinder({16, 16, 0}, large ? 7.5f : 5.5f, H(large ? 22 : 14), [](const Hit& h) {
            if (h.Face == kFaceCap)
                return Sample::Lit(Material::Dirt, 0.35f);
            return Sample::Lit(Material::RoofTile, h.P.Z > H(11) ? 0.66f : 0.56f);
        }));
        if (large)
            AddFoliage(s, {16, 16, H(56)}, {11, 11, H(32)}, 55, 4.2f, seed, 0.74f);
        else
            AddFoliage(s, {16, 16, H(26)}, {7, 7, H(12)}, 26, 3.2f, seed, 0.78f);
        break;
    }
    default:
        return false;
    }
    return true;
}

// Tables, some laid with food or a candle.
bool AddTable(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::TableRound:
    case K::TableSquare:
    case K::TableCandle: {
        const float top = H(24);
        if (art.Kind == K::TableRound) {
            // N selects the small table, which is also left bare, as there is no room planned for
            // a plate.
            const float radius = art.Face == F::N ? 9.0f : 12.0f;
            s.Add(Cylinder({16, 16, 0}, 1.6f, top, Wood(0.5f, seed)));
            s.Add(Cylinder({16, 16, 0}, 5.0f, H(2), Wood(0.5f, seed)));
            s.Add(Cylinder({16, 16, top}, radius, 1.6f, Wood(0.7f, seed + 1)));
            if (art.Face != F::N)
                Food(s, {12, 14, top + 1.6f}, seed);
        } else {
            Legs(s, 6, 6, 26, 26, top, 2.0f, Wood(0.5f, seed));
            s.Add(Box({5, 5, top}, {27, 27, top + 2.0f}, Wood(0.7f, seed + 1)));
            if (art.Kind == K::TableCandle) {
                s.Add(Cylinder({16, 16, top + 2.0f}, 2.5f, 0.8f, PlainShader(Material::Gold, 0.75f)));
                s.Add(Cylinder({16, 16, top + 2.8f}, 1.1f, H(8), PlainShader(Material::Plaster, 0.92f, 0.02f)));
                // Centred H(11) above the candle's foot with a half-height of H(3.5), the flame
                // begins slightly below the candle's top at H(8), so the two join.
                s.Add(
                    Ellipsoid({16, 16, top + 2.8f + H(11)}, {0.9f, 0.9f, H(3.5f)}, GlowShader(Material::Fire, 0.95f)));
            }
        }
        break;
    }
    case K::TableLong: {
        const bool alongX = art.Face == F::AlongX;
        const float top = H(24);
        const Vec3 lo = alongX ? Vec3{1, 8, top} : Vec3{8, 1, top};
        const Vec3 hi = alongX ? Vec3{31, 24, top + 2.0f} : Vec3{24, 31, top + 2.0f};
        // Legs are set in by 1 from the edge of the board on each side. Using lo and hi makes one
        // call serve both directions.
        Legs(s, lo.X + 1, lo.Y + 1, hi.X - 1, hi.Y - 1, top, 2.0f, Wood(0.5f, seed));
        s.Add(Box(lo, hi, Wood(0.68f, seed + 1)));
        for (int i = 0; i < 3; ++i) {
            const float t = 7.0f + i * 9.0f;
            // Plates sit at 7, 16 and 25 along the table and alternate between 14 and 18 across
            // it.
            Food(s, alongX ? Vec3{t, 14.0f + (i % 2) * 4.0f, top + 2.0f} : Vec3{14.0f + (i % 2) * 4.0f, t, top + 2.0f},
                 seed + i);
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

// Stools, chairs, benches, the upholstered seats and the bed.
bool AddSeatOrBed(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Stool: {
        const float h = art.Face == F::N ? H(30) : H(16);
        // The angles are 2.1 radians apart, close to a third of a turn, so the three legs are
        // evenly spread.
        for (float angle : {0.4f, 2.5f, 4.6f})
            s.Add(Cylinder({16 + std::cos(angle) * 4.5f, 16 + std::sin(angle) * 4.5f, 0}, 0.9f, h, Wood(0.5f, seed)));
        s.Add(Cylinder({16, 16, h}, 6.5f, 1.8f, Wood(0.68f, seed + 1)));
        break;
    }
    case K::Chair:
        Chair(s, art.Face, seed);
        break;
    case K::Bench: {
        const bool alongX = art.Face == F::AlongX;
        const Shader wood = Wood(0.6f, seed);
        const Vec3 lo = alongX ? Vec3{1, 11, H(14)} : Vec3{11, 1, H(14)};
        const Vec3 hi = alongX ? Vec3{31, 21, H(14) + 2.0f} : Vec3{21, 31, H(14) + 2.0f};
        s.Add(Box(lo, hi, wood));
        if (alongX) {
            s.Add(Box({3, 12, 0}, {5, 20, H(14)}, wood));
            s.Add(Box({27, 12, 0}, {29, 20, H(14)}, wood));
        } else {
            s.Add(Box({12, 3, 0}, {20, 5, H(14)}, wood));
            s.Add(Box({12, 27, 0}, {20, 29, H(14)}, wood));
        }
        break;
    }
    case K::Armchair:
    case K::Throne: {
        constexpr Material cloth = Material::ClothRed;
        const bool throne = art.Kind == K::Throne;
        const Shader frame = throne ? PlainShader(Material::Gold, 0.7f, 0.05f, seed) : Wood(0.5f, seed);
        const float seat = H(throne ? 22 : 16);
        s.Add(Box({7, 7, 0}, {25, 25, seat}, frame));
        s.Add(Box({8, 8, seat}, {24, 24, seat + 2.5f}, PlainShader(cloth, 0.66f, 0.04f, seed)));
        // The frame shader is captured by value because it is a local and the scene calls the
        // shader after this function has returned. Only the side towards high Y gets cloth; the
        // facing is not read, so these seats look one way.
        s.Add(Box({7, 7, seat}, {25, 11, seat + H(throne ? 56 : 26)}, [frame](const Hit& h) {
            if (h.Face == kFaceHighY && h.P.X > 9 && h.P.X < 23)
                return Sample::Lit(cloth, 0.6f);
            return frame(h);
        }));
        s.Add(Box({7, 7, seat}, {10, 25, seat + H(10)}, frame));
        s.Add(Box({22, 7, seat}, {25, 25, seat + H(10)}, frame));
        if (throne) {
            s.Add(Sphere({8.5f, 9, seat + H(58)}, 1.8f, PlainShader(Material::Gold, 0.85f)));
            s.Add(Sphere({23.5f, 9, seat + H(58)}, 1.8f, PlainShader(Material::Gold, 0.85f)));
        }
        break;
    }
    case K::Bed: {
        const Shader wood = Wood(0.5f, seed);
        s.Add(Box({4, 4, 0}, {28, 30, H(12)}, wood));
        s.Add(Box({5, 5, H(12)}, {27, 29, H(16)}, PlainShader(Material::Plaster, 0.88f, 0.03f)));
        // Starts at Y 12 to leave the pillow, which ends at 11, uncovered, and runs 0.5 past the
        // foot of the mattress. Stripes fall where Y passes a multiple of 6: 12, 18 and 24.
        s.Add(Box({5, 12, H(16)}, {27, 29.5f, H(18)}, [](const Hit& h) {
            const bool stripe = std::fmod(h.P.Y, 6.0f) < 1.0f;
            return Sample::Lit(Material::ClothRed, stripe ? 0.45f : 0.62f);
        }));
        s.Add(Ellipsoid({16, 8, H(18)}, {9, 3, 2.2f}, PlainShader(Material::Plaster, 0.92f, 0.02f)));
        s.Add(Box({3, 2, 0}, {29, 4, H(34)}, wood));
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace

bool DrawFurniture(const TileJob& job)
{
    const TArtTile& art = job.Art;
    Scene s;
    // Indices lie 19 apart in seed, while the pieces here add at most 4 to theirs, so neighbouring
    // tiles do not share a seed.
    const std::uint32_t seed = 11000u + static_cast<std::uint32_t>(job.Index) * 19u;
    // The chain stops at the first family that knows the kind. No kind is handled by two families,
    // so their order does not change the picture; a new kind must be added to just one.
    const bool drawn = AddBoxOrChest(s, art, seed) || AddRoundVessel(s, art, seed) || AddSackOrPot(s, art, seed) ||
                       AddTable(s, art, seed) || AddSeatOrBed(s, art, seed) || AddCupboard(s, art, seed) ||
                       AddFireOrStove(s, art, seed) || AddIronwork(s, art, seed);
    if (!drawn)
        return false;
    // Shaders run only now, after the functions that built them have returned, so they must hold
    // copies of what they use and not references to locals.
    RenderObjects(job, s, 0);
    return true;
}

} // namespace artgen
