// Indoor floors, carpets and the thin interior walls along a cell's back edges.
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"
#include "wall_features.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using K = TileKind;
using S = TileStyle;

// Paints indoor tiles in two ways: floors, carpets, rugs, trapdoors and drains colour a flat slab,
// while walls and pillars are boxes painted mainly by WallShader. DrawInteriorTile builds the
// scene and hands the tile description to the painters. FloorAt serves whole floors and also the
// ground around rugs, trapdoors and drains. Wall hits become a position along the wall and a
// height, from which InteriorFace chooses a feature or plain panelling.
constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}

// fmod keeps the sign of v, so a negative remainder is moved up by one period: Wrap(-3, 8) gives
// 5. p must be positive.
float Wrap(float v, float p)
{
    const float r = std::fmod(v, p);
    return r < 0 ? r + p : r;
}

// Chooses the colour by style, then applies wear. face doubles as a variant switch: AlongY turns
// plank grain, while N darkens parquet and turns the cellar's damp patches from green to water.
// Callers that need just a background pass AlongX and worn = false.
Sample FloorAt(TileStyle style, bool worn, float x, float y, Facing face)
{
    Sample s;
    switch (style) {
    case S::Planks:
        s = face == Facing::AlongY ? WoodGrain(y, x, 0.72f, 201) : WoodGrain(x, y, 0.72f, 201);
        break;
    case S::PlanksDark:
        s = face == Facing::AlongY ? WoodGrain(y, x, 0.46f, 203) : WoodGrain(x, y, 0.46f, 203);
        break;
    case S::Stone:
        s = GroundSurface(TileStyle::Paving, x, y, 205);
        break;
    case S::Checker: {
        // Each axis yields 0 or 1 inside a 16-unit period, and an odd sum is a dark square: x =
        // 10, y = 3 gives 1 + 0, so dark.
        const bool dark = (int(Wrap(x, 16.0f) / 8.0f) + int(Wrap(y, 16.0f) / 8.0f)) % 2 == 1;
        const float vein = Fractal(x, y, 4.0f, 207, 8);
        s = Sample::Lit(dark ? Material::Slate : Material::Plaster, (dark ? 0.42f : 0.86f) + 0.08f * (vein - 0.5f));
        break;
    }
    case S::Terracotta: {
        const float ix = Wrap(x, 8.0f);
        const float iy = Wrap(y, 8.0f);
        if (ix < 0.7f || iy < 0.7f)
            s = Sample::Lit(Material::Sand, 0.5f);
        else
            s = Sample::Lit(Material::RoofTile,
                            0.6f + 0.1f * (Random01(int(Wrap(x, 32) / 8), int(Wrap(y, 32) / 8), 209) - 0.5f));
        break;
    }
    case S::Straw: {
        // Mixing x and y before flooring slants the cells, which gives lying stalks instead of
        // upright blocks.
        const float streak = Random01(int(std::floor(x * 0.7f + y * 0.3f)), int(std::floor(y * 1.5f - x * 0.4f)), 211);
        s = Sample::Lit(Material::Gold, 0.5f + 0.25f * (streak - 0.5f));
        if (streak < 0.12f)
            s = Sample::Lit(Material::Dirt, 0.4f);
        break;
    }
    case S::Parquet: {
        const int bx = int(Wrap(x, kCell) / 8.0f);
        const int by = int(Wrap(y, kCell) / 8.0f);
        const bool alongX = (bx + by) % 2 == 0;
        // Blocks of 8 units alternate direction. across is measured over the strips, and with a
        // groove each 2.67 units a block shows three of them.
        const float across = alongX ? Wrap(y, 8.0f) : Wrap(x, 8.0f);
        if (across < 0.6f || Wrap(alongX ? x : y, 8.0f) < 0.5f)
            s = Sample::Lit(Material::Wood, 0.3f);
        else
            s = Sample::Lit(Material::Wood,
                            (alongX ? 0.66f : 0.56f) + 0.06f * (std::fmod(across, 2.67f) < 0.4f ? -1.0f : 0.0f));
        if (face == Facing::N)
            s.Value *= 0.75f;
        break;
    }
    case S::Mosaic:
        s = GroundSurface(TileStyle::Mosaic, x, y);
        break;
    case S::Earth:
        s = GroundSurface(TileStyle::Dirt, x, y, 213);
        break;
    case S::Cellar: {
        s = GroundSurface(TileStyle::Paving, x, y, 215);
        s.Value *= 0.72f;
        const float damp = Fractal(x, y, 8.0f, 217, 4);
        if (damp > 0.62f)
            s = face == Facing::N ? Sample::Glow(Material::Water, 0.3f + 0.4f * (damp - 0.62f))
                                  : Sample::Lit(Material::Grass, 0.32f);
        break;
    }
    case S::BrickFloor:
        s = GroundSurface(TileStyle::Brick, x, y, 219);
        break;
    default:
        s = WoodGrain(x, y, 0.7f, 221);
        break;
    }
    // Parquet and Cellar read Facing::N as their own variant, and a Floor tile also derives worn
    // from that facing, so wear applied here would alter them twice.
    if (worn && style != S::Parquet && style != S::Cellar) {
        const float wear = Fractal(x, y, 8.0f, 223, 4);
        s.Value *= 0.85f + 0.3f * (wear - 0.5f);
        if (style == S::Stone && std::fabs(x - y * 0.6f - 6.0f) < 0.5f && x > 6 && x < 26)
            s.Value *= 0.5f; // crack
        if (style == S::Mosaic) {
            // The absolute sine peaks eight times in a full turn, giving an eight-pointed star
            // whose edge lies 4 units out at angle 0 and 10 units out at 22.5 degrees.
            const float star = std::fabs(std::sin(std::atan2(y - 16, x - 16) * 4.0f)) * 6.0f + 4.0f;
            if (std::hypot(x - 16, y - 16) < star)
                s = Sample::Lit(Material::Gold, 0.75f);
        }
    }
    return s;
}

// A facing names the carpet's outer edge or corner; Facing::None skips the border and leaves the
// repeating field. EdgeDistance takes the nearer edge at corners, so the bands turn there without
// extra code.
Sample CarpetAt(const TArtTile& art, float x, float y)
{
    const Material cloth = art.Style == S::Red ? Material::ClothRed : Material::ClothBlue;
    if (art.Face != Facing::None) {
        const float d = EdgeDistance(art.Face, x, y);
        if (d < 1.5f)
            return Sample::Lit(Material::Gold, 0.55f); // fringe
        if (d < 4.0f)
            return Sample::Lit(Material::Gold, 0.78f);
        if (d < 5.0f)
            return Sample::Lit(cloth, 0.3f);
    }
    // Field pattern: diamonds every 8 units.
    const float px = std::fabs(Wrap(x, 8.0f) - 4.0f);
    const float py = std::fabs(Wrap(y, 8.0f) - 4.0f);
    // Equal sums of the two offsets form diamonds round the cell's middle. Their outlines end at
    // 4, where they touch the neighbouring cells; x = 12, y = 13 gives 0 + 1 and falls in the gold
    // centre.
    const float ring = px + py;
    if (ring < 1.3f)
        return Sample::Lit(Material::Gold, 0.7f);
    if (ring > 3.2f && ring < 4.0f)
        return Sample::Lit(cloth, 0.38f);
    return Sample::Lit(cloth, 0.62f + 0.05f * (Random01(int(x * 2), int(y * 2), 231) - 0.5f));
}

Sample RugAt(const TArtTile& art, float x, float y)
{
    const bool round = art.Face == Facing::N;
    // Compares two flags: a red round or blue rectangular rug lies on stone, the other two
    // combinations on planks.
    const TileStyle floor = (art.Style == S::Red) == round ? S::Stone : S::Planks;
    const Material cloth = art.Style == S::Red ? Material::ClothRed : Material::ClothBlue;
    // Scaled so that 1 is the rug's edge for both shapes. At (26, 16) d is 0.83, which falls in
    // the dark band.
    const float d =
        round ? std::hypot(x - 16, y - 16) / 12.0f : std::max(std::fabs(x - 16) / 12.0f, std::fabs(y - 16) / 9.0f);
    if (d > 1.0f)
        return FloorAt(floor, false, x, y, Facing::AlongX);
    if (d > 0.86f)
        return Sample::Lit(Material::Gold, 0.72f);
    if (d > 0.78f)
        return Sample::Lit(cloth, 0.35f);
    if (d < 0.3f)
        return Sample::Lit(Material::Gold, 0.66f);
    return Sample::Lit(cloth, 0.62f + 0.06f * std::sin(d * 30.0f));
}

// Tests go from the frame to straps, pull ring and boards, so ironwork covers wood. dy is a
// distance from the middle, so one strap test draws two straps, centred on y = 11 and y = 21.
Sample TrapdoorAt(const TArtTile& art, float x, float y)
{
    const float dx = std::fabs(x - 16);
    const float dy = std::fabs(y - 16);
    if (dx < 9 && dy < 9) {
        if (dx > 8 || dy > 8)
            return Sample::Lit(Material::Wood, 0.25f);
        if (std::fabs(dy - 5.0f) < 0.8f && dx < 7.5f)
            return Sample::Lit(Material::Iron, 0.45f);
        if (std::hypot(x - 20, y - 16) < 1.8f && std::hypot(x - 20, y - 16) > 1.0f)
            return Sample::Lit(Material::Iron, 0.7f);
        return WoodGrain(y, x, art.Style == S::PlanksDark ? 0.4f : 0.62f, 241);
    }
    return FloorAt(art.Style, false, x, y, Facing::AlongX);
}

Sample DrainAt(const TArtTile& art, float x, float y)
{
    const float d = std::hypot(x - 16, y - 16);
    if (d < 5.0f) {
        if (d > 4.2f)
            return Sample::Lit(Material::Iron, 0.55f);
        // Slots 0.8 units wide repeat each 1.8 units of x; adding 32 keeps the remainder positive
        // for slightly negative x.
        if (std::fmod(x + 32.0f, 1.8f) < 0.8f)
            return Sample::Glow(Material::Iron, 0.07f);
        return Sample::Lit(Material::Iron, 0.45f);
    }
    return FloorAt(art.Style, false, x, y, Facing::AlongX);
}

// Interior wall surface: wood wainscot below, plaster above, a picture rail.
Sample InteriorFace(const TArtTile& art, float a, float z, std::uint32_t seed)
{
    if (art.Kind == K::InteriorWallWindow) {
        FaceContext window{S::Plaster, FaceFeature::Window, false, seed};
        Sample s;
        s = PaintFace(window, a, z);
        // Just the window's own rectangle is taken from PaintFace; elsewhere the point goes on to
        // the panelling below, as on a plain wall.
        if (z > 28.0f && z < 58.0f && a > 8.0f && a < 24.0f)
            return s;
    }
    if (art.Kind == K::InteriorDoor || art.Kind == K::InteriorDoorOpen) {
        FaceContext door{S::Plaster, art.Kind == K::InteriorDoor ? FaceFeature::Door : FaceFeature::DoorOpen, true,
                         seed};
        // Tested before the door face because the doorway lies inside that rectangle and PaintFace
        // would otherwise cover it. The glow rises from 0.1 at a = 12.6 to 0.18 at a = 22.
        if (art.Kind == K::InteriorDoorOpen && a > 12.6f && a < 22.0f && z > 4.0f && z < 34.0f)
            return Sample::Glow(Material::Wood, 0.1f + 0.08f * (a - 12.6f) / 9.4f); // the next room, unlit
        if (a > 7.0f && a < 25.0f && z < 37.0f)
            return PaintFace(door, a, z);
    }
    if (art.Kind == K::InteriorWallPainting) {
        const float u = a - 8.0f;
        const float v = z - 34.0f;
        if (u >= 0 && u < 16 && v >= 0 && v < 20) {
            if (u < 1.5f || u > 14.5f || v < 1.5f || v > 18.5f)
                return Sample::Lit(Material::Gold, u < 1.5f || v > 18.5f ? 0.85f : 0.55f);
            // A little landscape: sky, hills, a tree.
            if (v > 11.0f + 2.0f * std::sin(u * 0.5f))
                return Sample::Lit(Material::ClothBlue, 0.55f + 0.03f * v);
            if (std::hypot(u - 10.0f, v - 10.0f) < 2.5f)
                return Sample::Lit(Material::Foliage, 0.4f);
            return Sample::Lit(Material::Grass, 0.5f + 0.02f * v);
        }
    }
    if (art.Kind == K::InteriorWallShelf) {
        // Both shelves share one layout: a board under shelfZ, its shadow below and up to 8 units
        // of books above. The lower books end by 38, clear of the upper shadow, which starts at
        // 41.
        for (float shelfZ : {30.0f, 44.0f}) {
            if (z >= shelfZ - 1.5f && z < shelfZ && a > 3 && a < 29)
                return Sample::Lit(Material::Wood, 0.6f);
            if (z >= shelfZ - 3.0f && z < shelfZ - 1.5f && a > 4 && a < 28)
                return Sample::Lit(Material::Wood, 0.25f);
            if (z >= shelfZ && z < shelfZ + 8.0f && a > 4 && a < 28) {
                const int slot = int(a / 2.0f);
                // One random number settles a slot's height, colour and gap, so a book stays the
                // same over its whole face. 0.5 gives a blue book 6 units tall; 0.2 or less leaves
                // the wall showing.
                const float pick = Random01(slot, int(shelfZ), seed);
                const float top = 4.0f + 4.0f * pick;
                if (z - shelfZ < top && pick > 0.2f) {
                    const Material m = pick < 0.45f   ? Material::ClothRed
                                       : pick < 0.7f  ? Material::ClothBlue
                                       : pick < 0.85f ? Material::Foliage
                                                      : Material::RoofTile;
                    return Sample::Lit(m, 0.5f + 0.2f * (std::fmod(a, 2.0f) < 0.4f ? -1.0f : 0.3f));
                }
            }
        }
    }
    if (art.Kind == K::InteriorWallTapestry) {
        if (a > 6 && a < 26 && z > 18 && z < 64) {
            const float u = a - 16.0f;
            const float v = z - 41.0f;
            if (std::fabs(u) > 8.5f || std::fabs(v) > 21.0f)
                return Sample::Lit(Material::Gold, 0.7f);
            // Halving v stretches the diamond to 5 units sideways and 10 units up and down.
            if (std::fabs(u) + std::fabs(v) * 0.5f < 5.0f)
                return Sample::Lit(Material::Gold, 0.8f);
            return Sample::Lit(Material::ClothRed, 0.55f + 0.06f * std::sin(a * 2.0f));
        }
        if (a > 5 && a < 27 && z >= 64 && z < 66)
            return Sample::Lit(Material::Wood, 0.45f);
    }
    // Panelling for points that no feature above has claimed. Narrow strips are tested before the
    // panel field: the cap rail, the skirting, then cross rails and an upright each 8 units.
    if (z < 22.0f) {
        if (z > 20.5f)
            return Sample::Lit(Material::Wood, 0.7f);
        const float panel = Wrap(a, 8.0f);
        if (z < 2.0f)
            return Sample::Lit(Material::Wood, 0.35f);
        if (panel < 1.0f || z < 4.0f || z > 18.5f)
            return Sample::Lit(Material::Wood, 0.45f);
        return Sample::Lit(Material::Wood, 0.58f + 0.05f * (Random01(int(a / 8), int(z / 3), seed) - 0.5f));
    }
    if (z > kStoreyHeight - 3.0f)
        return Sample::Lit(Material::Wood, 0.5f);
    return Sample::Lit(Material::Plaster, 0.76f + 0.05f * (Fractal(a, z, 6.0f, seed) - 0.5f));
}

// Turns a hit on a solid into wall coordinates: a is x on the low and high Y faces, and y on the
// other sides. art and seed are captured by value, since the shader runs after this call has
// returned.
Shader WallShader(const TArtTile& art, std::uint32_t seed)
{
    return [art, seed](const Hit& h) {
        if (h.Face == kFaceTop)
            return Sample::Lit(Material::Wood, 0.55f);
        const bool alongX = h.Face == kFaceLowY || h.Face == kFaceHighY;
        const float a = alongX ? h.P.X : h.P.Y;
        if (h.Face == kFaceLowX || h.Face == kFaceHighY) {
            // End faces of the thin wall: plain.
            if ((art.Face == Facing::NW && h.Face == kFaceLowX) || (art.Face == Facing::NE && h.Face == kFaceHighY))
                return Sample::Lit(Material::Plaster, 0.7f);
        }
        Sample s = InteriorFace(art, a, h.P.Z, seed);
        if (art.Kind == K::InteriorArch) {
            const float da = a - 16.0f;
            const bool inArch = std::fabs(da) < 10.0f && (h.P.Z < 40.0f || std::hypot(da, h.P.Z - 40.0f) < 10.0f);
            // An empty sample cuts the opening out of the box. It must come before the frame test,
            // whose larger outline also contains the opening. At da = 6, z = 48 the distance is
            // exactly 10, so the point belongs to the frame.
            if (inArch)
                return Sample::None();
            const bool frame = std::fabs(da) < 11.5f && (h.P.Z < 40.0f || std::hypot(da, h.P.Z - 40.0f) < 11.5f);
            if (frame)
                return Sample::Lit(Material::Wood, 0.5f);
        }
        return s;
    };
}

} // namespace

// Builds one scene per tile and returns false, without rendering, for kinds it does not handle.
bool DrawInteriorTile(const TileJob& job)
{
    const TArtTile& art = job.Art;
    Scene s;
    // Seeds step with the tile index, so equal walls on different tiles differ in grain; index 3
    // gives 9033.
    const std::uint32_t seed = 9000u + static_cast<std::uint32_t>(job.Index) * 11u;
    const float storey = kStoreyHeight;
    const float thick = 3.5f;
    switch (art.Kind) {
    case K::Floor:
        s.Add(GroundSlab(
            [art](const Hit& h) { return FloorAt(art.Style, art.Face == Facing::N, h.P.X, h.P.Y, art.Face); }));
        break;
    case K::Carpet:
        s.Add(GroundSlab([art](const Hit& h) { return CarpetAt(art, h.P.X, h.P.Y); }));
        break;
    case K::Rug:
        s.Add(GroundSlab([art](const Hit& h) { return RugAt(art, h.P.X, h.P.Y); }));
        break;
    case K::Trapdoor:
        s.Add(GroundSlab([art](const Hit& h) { return TrapdoorAt(art, h.P.X, h.P.Y); }));
        break;
    case K::FloorDrain:
        s.Add(GroundSlab([art](const Hit& h) { return DrainAt(art, h.P.X, h.P.Y); }));
        break;
    case K::InteriorWall:
    case K::InteriorWallWindow:
    case K::InteriorWallPainting:
    case K::InteriorWallShelf:
    case K::InteriorWallTapestry:
    case K::InteriorArch:
    case K::InteriorDoor:
    case K::InteriorDoorOpen:
        // NW lies at y = 0 and NE at x = kCell, as in EdgeDistance; a facing other than NW gets
        // the NE wall.
        if (art.Face == Facing::NW)
            s.Add(Box({0, 0, 0}, {kCell, thick, storey}, WallShader(art, seed)));
        else
            s.Add(Box({kCell - thick, 0, 0}, {kCell, kCell, storey}, WallShader(art, seed)));
        break;
    case K::InteriorCorner:
        s.Add(Box({0, 0, 0}, {kCell, thick, storey}, WallShader(art, seed)));
        s.Add(Box({kCell - thick, 0, 0}, {kCell, kCell, storey}, WallShader(art, seed)));
        break;
    case K::InteriorWallLow:
        // Low walls stand on the opposite edges, SW at x = 0 or else SE at y = kCell, and are 30
        // pixels high instead of a full storey.
        if (art.Face == Facing::SW)
            s.Add(Box({0, 0, 0}, {thick, kCell, H(30)}, WallShader(art, seed)));
        else
            s.Add(Box({0, kCell - thick, 0}, {kCell, kCell, H(30)}, WallShader(art, seed)));
        break;
    case K::InteriorPillar:
        s.Add(Box({10, 10, 0}, {22, 22, storey}, WallShader(art, seed)));
        // Head and foot reach 1.5 units beyond the shaft on each side, so they enclose its ends.
        s.Add(Box({8.5f, 8.5f, storey - H(6)}, {23.5f, 23.5f, storey}, PlainShader(Material::Wood, 0.6f)));
        s.Add(Box({8.5f, 8.5f, 0}, {23.5f, 23.5f, H(6)}, PlainShader(Material::Wood, 0.5f)));
        break;
    default:
        return false;
    }
    RenderOptions options = job.Options;
    // Relies on Floor to FloorDrain being contiguous in TileKind and holding just the slab kinds;
    // a raised kind placed between them would lose its outline.
    const bool flat = art.Kind <= K::FloorDrain && art.Kind >= K::Floor;
    options.Creases = !flat;
    if (flat)
        Render(s, job.Area, options);
    else
        RenderObjects(job, s, 0);
    return true;
}

} // namespace artgen
