// Taller pieces of the outdoor sheet: plants, low walls, fences, garden furniture, terraces and cliffs.
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"
#include "tile_art.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using K = TileKind;

// Turns a height in screen pixels into world units, so pieces can be sized against the sheet:
// H(16) is 16 / 1.311, about 12.2 units. X, Y and most radii below stay in plain world units, so
// the two scales often meet in one call.
constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}

// Picks the pattern for a horizontal surface from the hit's X and Y. Moss-covered stone shows
// plain grass on top, and rock reuses the cliff-face pattern with Y scaled by 0.7. The lambda
// copies the style, because the shader is called long after this function has returned.
Shader GroundShader(TileStyle style)
{
    return [style](const Hit& h) {
        if (style == TileStyle::StoneMoss)
            return GroundSurface(TileStyle::Grass, h.P.X, h.P.Y, 33);
        if (style == TileStyle::Rock)
            return RockFace(h.P.X, h.P.Y * 0.7f, 35);
        if (style == TileStyle::Brick)
            return GroundSurface(TileStyle::Brick, h.P.X, h.P.Y);
        return GroundSurface(style, h.P.X, h.P.Y);
    };
}

Shader Blades(std::uint32_t seed)
{
    return [seed](const Hit& h) {
        // Blades brighten from 0.42 at the root to 0.82 at 12 units, about 15.7 px, before the
        // grain of up to 0.05 either way. The clamp holds taller blades, such as those of
        // TallGrass, at the full tip value.
        const float tip = std::clamp(h.P.Z / 12.0f, 0.0f, 1.0f);
        return Sample::Lit(Material::Grass,
                           0.42f + 0.4f * tip + 0.1f * (Random01(int(h.P.X * 3), int(h.P.Y * 3), seed) - 0.5f));
    };
}

// Scatters thin cones over a disc, all rooted at Z = 0 whatever centre.Z holds. The second
// argument of Random01 separates the draws for angle, distance and height, and the same seed gives
// the same clump on each run.
void AddBlades(Scene& s, Vec3 centre, float spread, int count, float minPx, float maxPx, std::uint32_t seed)
{
    for (int i = 0; i < count; ++i) {
        const float a = Random01(i, 0, seed) * 6.2831853f;
        // The square root spreads the blades evenly over the disc's area; a plain random radius
        // would crowd them in the middle. A draw of 0.25 lands at half the spread, which encloses
        // a quarter of the area.
        const float r = spread * std::sqrt(Random01(i, 1, seed));
        const float height = H(minPx + (maxPx - minPx) * Random01(i, 2, seed));
        s.Add(Cone({centre.X + std::cos(a) * r, centre.Y + std::sin(a) * r, 0.0f}, 0.9f, height, Blades(seed + i)));
    }
}

// Masonry sides for a block: a runs along each visible face.
Shader BlockShader(TileStyle top, TileStyle sides, std::uint32_t seed)
{
    return [top, sides, seed](const Hit& h) {
        if (h.Face == kFaceTop) {
            Sample s = GroundShader(top)(h);
            return s;
        }
        // With this projection the viewer sees the low-X side at the lower left and the high-Y
        // side at the lower right. Y runs along the first and X along the second, so any face
        // other than low X takes X.
        const float a = h.Face == kFaceLowX ? h.P.Y : h.P.X;
        const float z = h.P.Z;
        if (sides == TileStyle::Rock)
            return RockFace(a, z, seed);
        if (sides == TileStyle::Dirt) {
            if (top == TileStyle::Grass && z > h.P.Z - 0.0f && false)
                return GrassAt(a, z);
            return EarthFace(a, z, seed);
        }
        // Height goes in first here, while the crates pass the run along the face first, so the
        // grain is turned a quarter relative to theirs.
        if (sides == TileStyle::Wood)
            return WoodGrain(z, a, 0.55f, seed);
        return WallFace(sides, a, z + 6.0f, seed);
    };
}

// Grass overhang along the top edge of earth and rock sides.
Shader FringedBlock(TileStyle top, TileStyle sides, float height, std::uint32_t seed)
{
    // The plain block shader is built once and copied into the lambda, which covers it only where
    // the fringe hangs and passes the other hits on unchanged.
    Shader inner = BlockShader(top, sides, seed);
    return [inner, top, height, seed](const Hit& h) {
        if (h.Face != kFaceTop && (top == TileStyle::Grass || top == TileStyle::StoneMoss)) {
            const float a = h.Face == kFaceLowX ? h.P.Y : h.P.X;
            // The fringe is 1.5 to 5.5 units deep: smooth noise makes broad waves and the per-unit
            // random step makes a ragged edge. With both draws at 0.5 it is 1.5 + 1.25 + 0.75 =
            // 3.5 units, so on a 26 px block (19.8 units) grass shows above about 16.3.
            const float hang = 1.5f + 2.5f * ValueNoise(a * 0.7f, 0.0f, seed + 5, 0) +
                               1.5f * Random01(int(std::floor(a)), 0, seed + 6);
            if (h.P.Z > height - hang)
                return GrassAt(a, h.P.Z, 3);
        }
        return inner(h);
    };
}

// Fills the whole cell from the ground up, so no ground slab is needed below. The same height must
// reach both the box and the shader, since the fringe is measured down from it.
void AddRaisedBlock(Scene& s, float pixels, TileStyle top, TileStyle sides, std::uint32_t seed)
{
    const float height = H(pixels);
    s.Add(Box({0, 0, 0}, {kCell, kCell, height}, FringedBlock(top, sides, height, seed)));
}

// Builds posts and two rails along whichever axis the ends differ on most. The ends must be given
// in rising order: with a negative length the post loop would not run and the rail boxes would
// have their corners reversed.
void AddFenceRun(Scene& s, Vec3 from, Vec3 to, float postPx, std::uint32_t seed)
{
    const bool alongX = std::fabs(to.X - from.X) > std::fabs(to.Y - from.Y);
    const Shader wood = WoodShader(0.6f, seed);
    const float length = alongX ? to.X - from.X : to.Y - from.Y;
    const float postHeight = H(postPx);
    // Posts sit every 16 units of the world so runs continue across cells.
    const float start = alongX ? from.X : from.Y;
    // Rounds up to a multiple of 16 and adds 2, so a full run from 0 has posts at 2 and 18, and
    // the next cell carries on at 34. A corner run from 15.2 gives ceil(14.2 / 16) = 1, so its
    // only post is at 18.
    for (float p = std::ceil((start - 1.0f) / 16.0f) * 16.0f + 2.0f; p < start + length; p += 16.0f) {
        const Vec3 c = alongX ? Vec3{p, from.Y, 0} : Vec3{from.X, p, 0};
        s.Add(Box({c.X - 0.9f, c.Y - 0.9f, 0}, {c.X + 0.9f, c.Y + 0.9f, postHeight}, wood));
        s.Add(Cut(Box({c.X - 0.9f, c.Y - 0.9f, postHeight}, {c.X + 0.9f, c.Y + 0.9f, postHeight + 1.2f}, wood), {}));
    }
    // Rails are placed as fractions of the post height, so they follow it when postPx changes. For
    // 16 px posts their centres are at about 4.3 and 9.8 units.
    for (float railZ : {postHeight * 0.35f, postHeight * 0.8f}) {
        if (alongX)
            s.Add(Box({from.X, from.Y - 0.35f, railZ - 0.8f}, {to.X, from.Y + 0.35f, railZ + 0.8f},
                      WoodShader(0.68f, seed + 1)));
        else
            s.Add(Box({from.X - 0.35f, from.Y, railZ - 0.8f}, {from.X + 0.35f, to.Y, railZ + 0.8f},
                      WoodShader(0.68f, seed + 1)));
    }
}

// The top is shaded in 4 by 4 unit slabs that differ slightly in brightness. On the sides the
// height is multiplied by 1.4 before the wall pattern is read, which makes its courses lower than
// on a full wall.
Shader LowWallShader(std::uint32_t seed)
{
    return [seed](const Hit& h) {
        if (h.Face == kFaceTop)
            return Sample::Lit(Material::Stone, 0.8f + 0.1f * (Random01(int(h.P.X / 4), int(h.P.Y / 4), seed) - 0.5f));
        const float a = (h.Face == kFaceLowX || h.Face == kFaceHighX) ? h.P.Y : h.P.X;
        return WallFace(TileStyle::Stone, a, h.P.Z * 1.4f, seed);
    };
}

Shader HedgeShader(std::uint32_t seed)
{
    return [seed](const Hit& h) {
        // Leafy surface: small clumps of light and shadow.
        const float u = (h.Face == kFaceLowX || h.Face == kFaceHighX) ? h.P.Y : h.P.X;
        // The top has no height to vary, so X + Y takes its place and the clumps change across
        // both directions. Using Z there would give one constant and smear the leaves into stripes
        // along X.
        const float v = h.Face == kFaceTop ? (h.P.X + h.P.Y) : h.P.Z;
        const float cell = Fractal(u, v * 1.3f, 2.0f, seed);
        const float leaf = Random01(int(std::floor(u * 1.2f)), int(std::floor(v * 1.2f)), seed + 1);
        return Sample::Lit(Material::Foliage, 0.5f + 0.35f * (cell - 0.5f) + 0.16f * (leaf - 0.5f));
    };
}

// Stacks simple solids into a standing figure. Each offset and radius is multiplied by scale, so
// the proportions hold at any size; the head ends 20.1 units above the base at scale 1 and the
// raised arm at 22.
void AddFigure(Scene& s, Vec3 base, float scale, std::uint32_t seed)
{
    const Shader stone = StoneShader(0.78f, seed);
    s.Add(Cone({base.X, base.Y, base.Z}, 3.2f * scale, 16.0f * scale, stone));                   // robe
    s.Add(Cylinder({base.X, base.Y, base.Z + 6.0f * scale}, 1.7f * scale, 9.0f * scale, stone)); // body
    s.Add(Ellipsoid({base.X, base.Y, base.Z + 16.0f * scale}, {2.4f * scale, 2.4f * scale, 1.6f * scale},
                    stone));                                                      // shoulders
    s.Add(Sphere({base.X, base.Y, base.Z + 18.6f * scale}, 1.5f * scale, stone)); // head
    s.Add(Cylinder({base.X - 2.2f * scale, base.Y, base.Z + 15.0f * scale}, 0.6f * scale, 7.0f * scale,
                   stone)); // raised arm
}

// Lays the ground diamond under pieces that don't cover their whole cell. The raised blocks fill
// the cell and do without it.
void AddSlabBase(Scene& s, TileStyle ground)
{
    s.Add(GroundSlab(GroundShader(ground)));
}

// Grass, flowers, bushes and clipped topiary on a grass diamond.
bool AddPlant(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::GrassTuft:
        AddSlabBase(s, TileStyle::Grass);
        AddBlades(s, {16, 16, 0}, 5.0f, 26, 5.0f, 11.0f, 801);
        break;
    case K::TallGrass:
        AddSlabBase(s, TileStyle::Grass);
        AddBlades(s, {16, 16, 0}, 11.0f, 60, 8.0f, 22.0f, 811);
        break;
    case K::TallFlowers:
        AddSlabBase(s, TileStyle::Grass);
        AddBlades(s, {16, 16, 0}, 9.0f, 20, 4.0f, 9.0f, 831);
        for (int i = 0; i < 11; ++i) {
            // Stems stand between 7 and 25 on both axes, which keeps the flower heads, 1.5 units
            // in radius, inside the cell. Their heights run from 12 to 24 px.
            const float x = 7 + 18 * Random01(i, 0, 833);
            const float y = 7 + 18 * Random01(i, 1, 833);
            const float height = H(12 + 12 * Random01(i, 2, 833));
            s.Add(Cylinder({x, y, 0}, 0.35f, height, PlainShader(Material::Foliage, 0.5f)));
            const float pick = Random01(i, 3, 833);
            const Material petal = pick < 0.33f   ? Material::ClothBlue
                                   : pick < 0.66f ? Material::Gold
                                                  : Material::ClothRed;
            // The centre is 0.9 above the stem's end and the radius is 1.5, so the head sinks 0.6
            // over the stem and no gap shows.
            s.Add(Sphere({x, y, height + 0.9f}, 1.5f, PlainShader(petal, 0.85f, 0.05f, i)));
        }
        break;
    case K::Bush:
        AddSlabBase(s, TileStyle::Grass);
        // Facing serves here as a size variant rather than a direction: N selects the large bush
        // and any other value the small one.
        if (art.Face == Facing::N)
            AddFoliage(s, {16, 16, H(22)}, {11, 11, H(18)}, 60, 4.8f, 821);
        else
            AddFoliage(s, {16, 16, H(11)}, {8, 8, H(9)}, 34, 3.6f, 823);
        break;
    case K::RoseBush:
        AddSlabBase(s, TileStyle::Grass);
        AddFoliage(s, {16, 16, H(20)}, {10, 10, H(16)}, 48, 4.4f, 825, 0.66f);
        for (int i = 0; i < 14; ++i) {
            const float a = Random01(i, 0, 827) * 6.2831853f;
            // Roses sit on an ellipsoid just outside the leaves, from half-way down (-0.5) to near
            // the top (0.9). At up = 0.6 the ring radius is 0.8 * 10.5 = 8.4 and the height 20 + 9
            // = 29 px. The min keeps the square root valid if this range is ever widened past 1.
            const float up = Random01(i, 1, 827) * 1.4f - 0.5f;
            const float r = std::sqrt(1.0f - std::min(1.0f, up * up)) * 10.5f;
            s.Add(Sphere({16 + std::cos(a) * r, 16 + std::sin(a) * r, H(20) + up * H(15)}, 1.3f,
                         PlainShader(Material::ClothRed, 0.8f, 0.05f, 829)));
        }
        break;
    case K::Topiary:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Cylinder({16, 16, 0}, 4.0f, H(6), PlainShader(Material::RoofTile, 0.55f, 0.05f, 991)));
        s.Add(Cone({16, 16, H(6)}, 8.0f, H(40), HedgeShader(993)));
        break;
    case K::TopiaryBall:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Cylinder({16, 16, 0}, 4.0f, H(6), PlainShader(Material::RoofTile, 0.55f, 0.05f, 995)));
        s.Add(Cylinder({16, 16, H(6)}, 0.8f, H(16), WoodShader(0.5f, 996)));
        // The ball's centre is at 30 px and its radius is 9 units, about 11.8 px, so it reaches
        // down to about 18 px and swallows the end of the stem at 22 px. Changing one of them
        // alone can leave the ball floating.
        s.Add(Sphere({16, 16, H(30)}, 9.0f, [](const Hit& h) {
            const float leaf = Random01(int(std::floor(h.P.X * 1.4f)), int(std::floor(h.P.Z * 1.4f + h.P.Y)), 997);
            return Sample::Lit(Material::Foliage, 0.66f + 0.16f * (leaf - 0.5f));
        }));
        break;
    default:
        return false;
    }
    return true;
}

// Low walls, hedges and fences: runs along an axis, corners and the hedge block.
bool AddBoundary(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::LowWall:
        AddSlabBase(s, TileStyle::Grass);
        // A straight wall spans the cell from 0 to 32 and is centred on 16, so neighbouring pieces
        // meet edge to edge. The corner uses the same width, height and seed to match it.
        if (art.Face == Facing::AlongX)
            s.Add(Box({0, 12, 0}, {kCell, 20, H(16)}, LowWallShader(841)));
        else
            s.Add(Box({12, 0, 0}, {20, kCell, H(16)}, LowWallShader(841)));
        break;
    case K::LowWallCorner:
        AddSlabBase(s, TileStyle::Grass);
        // The two arms overlap in the square from 12 to 20 and leave towards high X and high Y,
        // which closes the corner without a separate post.
        s.Add(Box({12, 12, 0}, {kCell, 20, H(16)}, LowWallShader(841)));
        s.Add(Box({12, 12, 0}, {20, kCell, H(16)}, LowWallShader(841)));
        break;
    case K::Hedge:
        AddSlabBase(s, TileStyle::Grass);
        if (art.Face == Facing::AlongX)
            s.Add(Box({0, 10, 0}, {kCell, 22, H(22)}, HedgeShader(851)));
        else if (art.Face == Facing::AlongY)
            s.Add(Box({10, 0, 0}, {22, kCell, H(22)}, HedgeShader(851)));
        else
            s.Add(Box({0, 0, 0}, {kCell, kCell, H(40)}, HedgeShader(853)));
        break;
    case K::Fence:
        AddSlabBase(s, TileStyle::Grass);
        if (art.Face == Facing::AlongX)
            AddFenceRun(s, {0, 16, 0}, {kCell, 16, 0}, 16.0f, 861);
        else
            AddFenceRun(s, {16, 0, 0}, {16, kCell, 0}, 16.0f, 861);
        break;
    case K::FenceCorner:
        AddSlabBase(s, TileStyle::Grass);
        // Both arms start just short of the centre, inside the corner post that spans 15.1 to
        // 16.9, so the rail ends are hidden in it.
        AddFenceRun(s, {15.2f, 16, 0}, {kCell, 16, 0}, 16.0f, 861);
        AddFenceRun(s, {16, 15.2f, 0}, {16, kCell, 0}, 16.0f, 861);
        s.Add(Box({15.1f, 15.1f, 0}, {16.9f, 16.9f, H(17)}, WoodShader(0.55f, 863)));
        break;
    default:
        return false;
    }
    return true;
}

// Blocks of raised ground: terraces, platforms and cliffs, each seeded by its tile.
bool AddRaisedGround(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::Terrace: {
        const TileStyle top = art.Style;
        // Adding the tile index to the seed gives each terrace tile its own side pattern. Paved
        // terraces get stone sides and all others earth.
        AddRaisedBlock(s, 26.0f, top, top == TileStyle::Paving ? TileStyle::Stone : TileStyle::Dirt, 901 + job.Index);
        if (art.Face == Facing::N) {
            // The flower seed doesn't include the tile index, so each terrace that has flowers has
            // them in the same places. Their height repeats the block's 26 px and must change with
            // it.
            for (int i = 0; i < 16; ++i) {
                const float x = 4 + 24 * Random01(i, 0, 903);
                const float y = 4 + 24 * Random01(i, 1, 903);
                const float pick = Random01(i, 2, 903);
                const Material m = pick < 0.4f ? Material::ClothRed : pick < 0.7f ? Material::Gold : Material::Plaster;
                s.Add(Sphere({x, y, H(26) + 0.4f}, 1.1f, PlainShader(m, 0.85f, 0.05f, i)));
            }
        }
        break;
    }
    case K::Platform: {
        // The height depends on the tile's position in the sheet: from index 80 on, platforms are
        // 46 px high, the same as cliffs, and below that 36 px. Moving a platform across that
        // index changes its height.
        const bool highPiece = job.Index >= 80;
        const float pixels = highPiece ? 46.0f : 36.0f;
        TileStyle top = art.Style;
        // Stone is the default side; the tests below replace it for styles that bring their own.
        // Mosaic and sand tops get ashlar sides, and mossy stone keeps its own sides under a grass
        // top with a fringe.
        TileStyle sides = TileStyle::Stone;
        if (art.Style == TileStyle::Brick)
            sides = TileStyle::Brick;
        if (art.Style == TileStyle::Wood)
            sides = TileStyle::Wood;
        if (art.Style == TileStyle::StoneMoss)
            sides = TileStyle::StoneMoss;
        if (art.Style == TileStyle::Mosaic || art.Style == TileStyle::Sand)
            sides = TileStyle::Ashlar;
        s.Add(Box({0, 0, 0}, {kCell, kCell, H(pixels)}, FringedBlock(top, sides, H(pixels), 911 + job.Index)));
        break;
    }
    case K::Cliff: {
        TileStyle top = art.Style == TileStyle::Rock ? TileStyle::Rock : art.Style;
        // The sides are rock whatever the top is. The grass fringe appears only under grass or
        // mossy stone, so a bare rock cliff keeps a clean upper edge.
        s.Add(Box({0, 0, 0}, {kCell, kCell, H(46)}, FringedBlock(top, TileStyle::Rock, H(46), 921 + job.Index)));
        if (art.Face == Facing::N) {
            AddFoliage(s, {9, 10, H(46) + 2.0f}, {5, 5, 2.5f}, 10, 2.6f, 923);
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

// Things by the wayside: a boulder, a stump, the signpost and the milestone.
bool AddWayside(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::Boulder:
        AddSlabBase(s, TileStyle::Grass);
        // Both stones are centred at Z = 0, so only their upper halves rise above the ground and
        // they look bedded in it.
        s.Add(Ellipsoid({15, 17, 0}, {9, 8, H(13)}, StoneShader(0.62f, 871)));
        s.Add(Ellipsoid({22, 11, 0}, {5, 4.5f, H(7)}, StoneShader(0.58f, 873)));
        break;
    case K::Stump:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Cylinder({16, 16, 0}, 6.0f, H(10), [](const Hit& h) {
            if (h.Face == kFaceCap) {
                const float r = std::hypot(h.P.X - 16, h.P.Y - 16);
                // The outer unit of the 6 unit radius is dark bark. Inside it the cosine draws
                // growth rings about 2.1 units apart, since 2 pi / 3 is one full wave.
                if (r > 5.0f)
                    return Sample::Lit(Material::Wood, 0.35f);
                return Sample::Lit(Material::Wood, 0.72f + 0.1f * std::cos(r * 3.0f));
            }
            return Sample::Lit(
                Material::Wood,
                0.4f + 0.15f * (Random01(int(std::atan2(h.P.Y - 16, h.P.X - 16) * 8), int(h.P.Z), 881) - 0.5f));
        }));
        break;
    case K::Signpost:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Box({15, 15, 0}, {17, 17, H(24)}, WoodShader(0.55f, 891)));
        // The two boards cross the post at different heights, 17 to 21 px along X and 11 to 15 px
        // along Y, so they never run through each other.
        s.Add(Box({10, 15.3f, H(17)}, {25, 16.7f, H(21)}, WoodShader(0.72f, 893)));
        s.Add(Box({15.3f, 9, H(11)}, {16.7f, 23, H(15)}, WoodShader(0.7f, 895)));
        break;
    case K::Milestone:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Box({12, 14, 0}, {20, 18, H(16)}, StoneShader(0.66f, 981)));
        // The rounded top is centred on the upper face of the block, and its radii of 4 and 2 are
        // half the block's 8 by 4 footprint, so the outlines meet. The shared shade and seed make
        // both read as one stone.
        s.Add(Ellipsoid({16, 16, H(16)}, {4, 2, 3}, StoneShader(0.66f, 981)));
        break;
    default:
        return false;
    }
    return true;
}

// Goods in the open: crates, a hay bale and the market stall.
bool AddGoods(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::Crates: {
        AddSlabBase(s, TileStyle::Dirt);
        // Returns a new shader for each call with the seed copied in, so every crate gets its own
        // grain.
        auto crate = [](std::uint32_t seed) {
            return [seed](const Hit& h) {
                const float a =
                    h.Face == kFaceTop ? h.P.X : (h.Face == kFaceLowX || h.Face == kFaceHighX ? h.P.Y : h.P.X);
                const float b = h.Face == kFaceTop ? h.P.Y : h.P.Z;
                const float frameA = std::min(std::fmod(a + 32.0f, 10.0f), 10.0f - std::fmod(a + 32.0f, 10.0f));
                const float frameB = std::min(std::fmod(b + 32.0f, 10.0f), 10.0f - std::fmod(b + 32.0f, 10.0f));
                if (frameA < 1.1f || frameB < 1.1f)
                    return Sample::Lit(Material::Wood, 0.45f);
                return WoodGrain(a, b * 1.0f, 0.72f, seed);
            };
        };
        s.Add(Box({4, 14, 0}, {14, 24, 10}, crate(961)));
        s.Add(Box({16, 6, 0}, {26, 16, 10}, crate(963)));
        s.Add(Box({6, 5, 0}, {16, 15, 10}, crate(965)));
        // The crates are sized in world units, not pixels. This one rests on the other three, so
        // its base at 10 must equal their height.
        s.Add(Box({9, 9, 10}, {19, 19, 20}, crate(967)));
        break;
    }
    case K::HayBale:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Cylinder({16, 16, 0}, 10.0f, H(20), [](const Hit& h) {
            // On the side this gives fine streaks two units high. On the flat end Z is constant,
            // so the same expression turns into streaks running out from the centre.
            const float streak = Random01(int(std::atan2(h.P.Y - 16, h.P.X - 16) * 30), int(h.P.Z * 0.5f), 971);
            if (h.Face == kFaceCap) {
                const float r = std::hypot(h.P.X - 16, h.P.Y - 16);
                return Sample::Lit(Material::Gold, 0.62f + 0.08f * std::sin(r * 2.0f) + 0.1f * (streak - 0.5f));
            }
            return Sample::Lit(Material::Gold, 0.6f + 0.18f * (streak - 0.5f));
        }));
        break;
    case K::MarketStall: {
        AddSlabBase(s, TileStyle::Paving);
        const Shader wood = WoodShader(0.55f, 1021);
        // The posts end at 36 px, two pixels inside the awning box that starts at 34, so no gap
        // shows between them.
        for (Vec3 p : {Vec3{4, 4, 0}, Vec3{26, 4, 0}, Vec3{4, 26, 0}, Vec3{26, 26, 0}})
            s.Add(Box({p.X, p.Y, 0}, {p.X + 1.6f, p.Y + 1.6f, H(36)}, wood));
        s.Add(Box({3, 3, 0}, {29, 29, H(14)}, WoodShader(0.62f, 1023)));
        // Goods on the counter.
        for (int i = 0; i < 9; ++i) {
            // Nine goods form a 3 by 3 grid at 7, 15 and 23 on both axes. The kind follows i % 3,
            // so each one forms a line along Y.
            const float x = 7 + (i % 3) * 8.0f;
            const float y = 7 + (i / 3) * 8.0f;
            const Material m = i % 3 == 0 ? Material::ClothRed : i % 3 == 1 ? Material::Gold : Material::Foliage;
            s.Add(Sphere({x, y, H(14) + 1.5f}, 2.4f, PlainShader(m, 0.75f, 0.06f, i)));
        }
        // Striped awning sloping down to the front.
        s.Add(Cut(Box({1, 1, H(34)}, {31, 31, H(46)},
                      [](const Hit& h) {
                          if (h.Face == 10) {
                              const bool stripe = std::fmod(h.P.X + 64.0f, 6.0f) < 3.0f;
                              return Sample::Lit(stripe ? Material::ClothRed : Material::Plaster,
                                                 stripe ? 0.7f : 0.85f);
                          }
                          return Sample::Lit(Material::ClothRed, 0.5f);
                      }),
                  {{{0, -(H(46) - H(34)) / 30.0f, 1}, H(46) - (H(46) - H(34)) / 30.0f * 1.0f, 10}}));
        break;
    }
    default:
        return false;
    }
    return true;
}

// Monuments on a plinth: the statues, the obelisk and the column.
bool AddMonument(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::Statue:
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Box({9, 9, 0}, {23, 23, H(9)}, StoneShader(0.62f, 941)));
        s.Add(Box({10.5f, 10.5f, H(9)}, {21.5f, 21.5f, H(11)}, StoneShader(0.7f, 943)));
        // The figure's base must equal the top of the upper plinth step, 11 px here and 14 px for
        // the tall statue, or it would float or sink.
        AddFigure(s, {16, 16, H(11)}, 1.35f, 945);
        break;
    case K::StatueTall:
        AddSlabBase(s, TileStyle::Paving);
        s.Add(Box({6, 6, 0}, {26, 26, H(12)}, StoneShader(0.6f, 951)));
        s.Add(Box({8, 8, H(12)}, {24, 24, H(14)}, StoneShader(0.7f, 953)));
        AddFigure(s, {16, 16, H(14)}, 1.9f, 955);
        break;
    case K::Obelisk: {
        AddSlabBase(s, TileStyle::Paving);
        s.Add(Box({8, 8, 0}, {24, 24, H(6)}, StoneShader(0.62f, 1011)));
        const float top = H(40);
        const float slope = 2.5f / top;
        s.Add(Cut(Box({11, 11, H(6)}, {21, 21, top}, StoneShader(0.72f, 1013)),
                  {{{-1, 0, -slope}, -11.0f - slope * H(6), 10},
                   {{1, 0, -slope}, 21.0f - slope * H(6), 11},
                   {{0, -1, -slope}, -11.0f - slope * H(6), 12},
                   {{0, 1, -slope}, 21.0f - slope * H(6), 13}}));
        // The four planes narrow the gold tip by half a unit per side for each unit of height. At
        // its base they pass through 13.5 and 18.5, the edges of the box, and 5 units higher they
        // all meet at 16, giving a point.
        s.Add(Cut(Box({13.5f, 13.5f, top}, {18.5f, 18.5f, top + 5}, PlainShader(Material::Gold, 0.7f, 0.03f)),
                  {{{-1, 0, 0.5f}, -16.0f + 0.5f * (top + 5), 10},
                   {{1, 0, 0.5f}, 16.0f + 0.5f * (top + 5), 11},
                   {{0, -1, 0.5f}, -16.0f + 0.5f * (top + 5), 12},
                   {{0, 1, 0.5f}, 16.0f + 0.5f * (top + 5), 13}}));
        break;
    }
    case K::Column:
        AddSlabBase(s, TileStyle::Paving);
        s.Add(Box({9, 9, 0}, {23, 23, H(5)}, StoneShader(0.7f, 1031)));
        s.Add(Cylinder({16, 16, H(5)}, 5.0f, H(34), [](const Hit& h) {
            const float angle = std::atan2(h.P.Y - 16, h.P.X - 16);
            // Twelve full waves fit around the shaft. The factor must stay a whole number, or the
            // flutes would break where atan2 jumps from pi to -pi.
            const float flute = std::cos(angle * 12.0f);
            return Sample::Lit(Material::Stone, 0.72f + 0.06f * flute);
        }));
        // The shaft starts at 5 px and is 34 px long, so the capital has to start at 39.
        s.Add(Box({10, 10, H(39)}, {22, 22, H(44)}, StoneShader(0.76f, 1033)));
        break;
    default:
        return false;
    }
    return true;
}

// Stone that holds water: the well and the fountain.
bool AddWaterwork(Scene& s, const TileJob& job)
{
    const TArtTile& art = job.Art;
    switch (art.Kind) {
    case K::Well: {
        AddSlabBase(s, TileStyle::Grass);
        s.Add(Cylinder({16, 16, 0}, 9.0f, H(13), [](const Hit& h) {
            if (h.Face == kFaceCap) {
                const float r = std::hypot(h.P.X - 16, h.P.Y - 16);
                // The well is a solid cylinder; its shaft is only painted on the flat top as dark
                // water within 6.8 of the 9 unit radius.
                if (r < 6.8f)
                    return Sample::Glow(Material::Water, 0.18f);
                return Sample::Lit(Material::Stone, 0.78f);
            }
            // Scales the angle to -9 to 9, which makes 18 stones around the ring in courses 3.3
            // units high.
            const float angle = std::atan2(h.P.Y - 16, h.P.X - 16) * 9.0f / 3.14159f;
            const int course = int(h.P.Z / 3.3f);
            // Each course is shifted by half a stone, and the added 20 keeps fmod's input
            // positive. At angle 2.55 course 1 gives 0.05, a joint, while course 0 gives 0.55,
            // plain stone.
            const float inA = std::fmod(angle + course * 0.5f + 20.0f, 1.0f);
            if (inA < 0.1f || std::fmod(h.P.Z, 3.3f) < 0.5f)
                return Sample::Lit(Material::Stone, 0.3f);
            return Sample::Lit(Material::Stone, 0.6f + 0.1f * (Random01(int(angle), course, 931) - 0.5f));
        }));
        const Shader wood = WoodShader(0.55f, 933);
        s.Add(Box({15, 7, H(13)}, {17, 9, H(34)}, wood));
        s.Add(Box({15, 23, H(13)}, {17, 25, H(34)}, wood));
        s.Add(Box({15.6f, 7, H(30)}, {16.4f, 25, H(31.5f)}, wood));
        // Little gable roof over the winch.
        s.Add(
            Cut(Box({9, 5, H(33)}, {23, 27, H(42)}, PlainShader(Material::RoofTile, 0.6f, 0.08f, 935)),
                {{{-1, 0, 1.5f}, 16.0f * -1.0f + H(42) * 1.5f - 0.0f, 10}, {{1, 0, 1.5f}, 16.0f + H(42) * 1.5f, 11}}));
        s.Add(Cylinder({16, 16, H(19)}, 1.6f, H(4), PlainShader(Material::Wood, 0.5f)));
        break;
    }
    case K::Fountain: {
        AddSlabBase(s, TileStyle::Paving);
        s.Add(Cylinder({16, 16, 0}, 14.0f, H(10), [](const Hit& h) {
            if (h.Face == kFaceCap) {
                const float r = std::hypot(h.P.X - 16, h.P.Y - 16);
                if (r < 12.0f)
                    return WaterAt(h.P.X, h.P.Y, 0.2f);
                return Sample::Lit(Material::Stone, 0.82f);
            }
            // X + Y is also the horizontal position on screen, so the random shade changes in
            // upright strips one pixel wide.
            return Sample::Lit(Material::Stone, 0.62f + 0.1f * (Random01(int(h.P.X + h.P.Y), int(h.P.Z), 1001) - 0.5f));
        }));
        s.Add(Cylinder({16, 16, H(10)}, 2.2f, H(20), StoneShader(0.7f, 1003)));
        // The negative height points the cone downwards, making the underside of the upper bowl.
        // Its radius and 26 px start match the bowl's rim above it.
        s.Add(Cone({16, 16, H(26)}, 7.0f, -H(6), StoneShader(0.7f, 1005)));
        s.Add(Cylinder({16, 16, H(26)}, 7.0f, H(2), [](const Hit& h) {
            if (h.Face == kFaceCap && std::hypot(h.P.X - 16, h.P.Y - 16) < 5.8f)
                return WaterAt(h.P.X, h.P.Y, 0.1f);
            return Sample::Lit(Material::Stone, 0.75f);
        }));
        // The jet spans 26 to 38 px around its centre, so its lower end is sunk in the upper bowl,
        // whose water lies at 28 px.
        s.Add(Ellipsoid({16, 16, H(32)}, {1.2f, 1.2f, H(6)}, GlowShader(Material::Water, 0.85f)));
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace

// Fills a scene with the piece for the job's kind and renders it; an unknown kind returns false
// and renders nothing. Each helper adds objects only for a kind it handles and then returns true,
// which stops the chain. No kind appears in two helpers, so their order doesn't matter, and a new
// kind needs a case in just one of them.
bool DrawGroundPiece(const TileJob& job)
{
    Scene s;
    const bool drawn = AddPlant(s, job) || AddBoundary(s, job) || AddRaisedGround(s, job) || AddWayside(s, job) ||
                       AddGoods(s, job) || AddMonument(s, job) || AddWaterwork(s, job);
    if (!drawn)
        return false;
    RenderObjects(job, s, 1);
    return true;
}

} // namespace artgen
