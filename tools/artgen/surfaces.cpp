// Procedural textures for the materials the sheets are drawn with.
#include "surfaces.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Works out a material and a brightness for one surface point from its coordinates, a style and
// fixed thresholds. GroundSurface, WallFace, WallTop and RoofSurface pick a pattern by style; the
// other public functions go straight to one. A masonry pattern splits the point into a row and a
// position inside it, returns early for joints, then adds small offsets to a base brightness.
// Ground patterns wrap their row and cell numbers so that opposite edges of a cell can meet.
// Nothing is stored between calls here, and layers of one pattern stay distinct through different
// seed offsets.
float Wrap(float v, float period)
{
    // std::fmod keeps the sign of v, so a negative remainder is lifted by one period: Wrap(-3, 32)
    // gives 29. The period must not be zero.
    const float r = std::fmod(v, period);
    return r < 0.0f ? r + period : r;
}

int Cell(float v, float size, int period)
{
    // Floor comes before the conversion because a plain cast rounds towards zero and would put
    // -0.5 and 0.5 in the same square.
    return WrapIndex(static_cast<int>(std::floor(v / size)), period);
}

// Gives one random value per square of the given size, constant across the square. Sizes 1 and 2
// split the 32-unit cell into 32 and 16 squares; a size that does not divide the cell has its
// count truncated and repeats at a different distance.
float Speckle(float x, float y, float size, std::uint32_t seed)
{
    const int period = static_cast<int>(kCell / size);
    return Random01(Cell(x, size, period), Cell(y, size, period), seed);
}

// Cellular stones: distance to the nearest and second-nearest jittered point on a tiling grid.
struct StoneCell {
    float Nearest;
    // Second minus Nearest shrinks to zero on the border between two stones, which is how callers
    // find cracks.
    float Second;
    // Same value over the whole stone, so a choice based on it never splits a stone.
    std::uint32_t Id;
};

// Checks the point's own grid square and its eight neighbours, since the jittered point next door
// may be closer than the one in the same square.
StoneCell Stones(float x, float y, float size, std::uint32_t seed)
{
    // Truncated: size 8 gives 4 and fills the 32-unit cell, but size 7 also gives 4, so that
    // pattern repeats after 28 units.
    const int period = static_cast<int>(kCell / size);
    const int cx = static_cast<int>(std::floor(x / size));
    const int cy = static_cast<int>(std::floor(y / size));
    StoneCell best{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx;
            const int gy = cy + dy;
            // Only the hash sees wrapped indices; the position below keeps the unwrapped ones.
            // With period 4, the neighbour at -1 borrows the jitter of stone 3 yet still lies to
            // the left of the point.
            const int wx = WrapIndex(gx, period);
            const int wy = WrapIndex(gy, period);
            const float px = (static_cast<float>(gx) + 0.15f + 0.7f * Random01(wx, wy, seed)) * size;
            const float py = (static_cast<float>(gy) + 0.15f + 0.7f * Random01(wx, wy, seed + 7)) * size;
            const float d = std::hypot(x - px, (y - py));
            if (d < best.Nearest) {
                // The old nearest must move down before it is overwritten. Distances 5, 3, 4 end
                // as Nearest 3 and Second 4; in the other order both fields would receive 3.
                best.Second = best.Nearest;
                best.Nearest = d;
                best.Id = Hash(wx, wy, seed + 3);
            } else if (d < best.Second) {
                best.Second = d;
            }
        }
    }
    return best;
}

float Unit(std::uint32_t h)
{
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1. For
    // example, 0x80000000 becomes 8388608 / 16777216 = 0.5.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

Sample Flagstones(float x, float y, Material m, float base, std::uint32_t seed)
{
    // Rows of slabs along X, each row offset; joints are dark lines.
    const float rowSize = 8.0f;
    const int row = Cell(y, rowSize, 4);
    // Rows 0 to 3 shift by 0, 6, 2 and 5 units, so vertical joints do not line up between
    // neighbouring rows.
    const float shift = (row % 2) * 5.0f + (row % 3) * 1.0f;
    const float length = (row % 2) ? 8.0f : 10.6667f;
    // Rounded, not truncated: 32 / 10.6667 falls just under 3 and a cast would give 2 slabs. Odd
    // rows get 4 slabs of 8 units.
    const int periodX = static_cast<int>(std::lround(kCell / length));
    const float sx = Wrap(x + shift, kCell);
    const int slab = Cell(sx, length, periodX);
    const float inX = std::fmod(sx, length);
    const float inY = Wrap(y, rowSize);
    const float slabShade = Random01(slab, row, seed);
    const float noise = Fractal(x, y, 4.0f, seed + 11, 8);
    if (inX < 0.9f || inY < 0.9f)
        return Sample::Lit(m, base * 0.45f);
    float v = base + 0.12f * (slabShade - 0.5f) + 0.16f * (noise - 0.5f);
    if (inY > rowSize - 1.6f || inX > length - 1.2f)
        v -= 0.08f; // lower, shadowed edge of the slab
    // Tested separately from the dark edge, so a corner that is in both bands gets -0.08 and +0.07
    // and ends almost unchanged.
    if (inY < 2.0f || inX < 1.8f)
        v += 0.07f; // worn, lit edge
    return Sample::Lit(m, v);
}

} // namespace

Sample GrassAt(float x, float y, std::uint32_t seed)
{
    const float broad = Fractal(x, y, 16.0f, 101 + seed, 2);
    const float mid = Fractal(x, y, 4.0f, 131 + seed, 8);
    // Adding 0.3 * y to x shears the one-unit squares, so the specks lean instead of standing in
    // straight columns.
    const float blade = Speckle(x + 0.3f * y, y, 1.0f, 151 + seed);
    float v = 0.52f + 0.22f * (broad - 0.5f) + 0.18f * (mid - 0.5f) + 0.22f * (blade - 0.5f);
    if (blade > 0.93f)
        v += 0.18f;
    return Sample::Lit(Material::Grass, v);
}

Sample WaterAt(float x, float y, float depth)
{
    const float n = Fractal(x, y, 8.0f, 211, 4);
    const float wave = std::sin((x - y) * 0.39269908f * 2.0f + n * 6.0f); // two crests per cell, tiling
    float v = 0.50f - 0.22f * depth + 0.10f * (n - 0.5f);
    // The crest band is narrower than the trough band, giving thin bright lines between broader,
    // slightly darker ones.
    if (wave > 0.93f)
        v += 0.22f;
    else if (wave < -0.7f)
        v -= 0.06f;
    const float glint = Speckle(x, y, 2.0f, 223);
    // Replaces the brightness instead of adding to it, so a glint is equally bright in deep and
    // shallow water.
    if (glint > 0.985f)
        v = 0.95f;
    return Sample::Glow(Material::Water, v);
}

Sample GroundSurface(TileStyle style, float x, float y, std::uint32_t seed)
{
    switch (style) {
    case TileStyle::Grass:
        return GrassAt(x, y, seed);
    case TileStyle::Dirt: {
        const float n = Fractal(x, y, 8.0f, 301 + seed, 4);
        const float fine = Speckle(x, y, 1.0f, 311 + seed);
        float v = 0.52f + 0.25f * (n - 0.5f) + 0.14f * (fine - 0.5f);
        const StoneCell s = Stones(x, y, 8.0f, 321 + seed);
        // The stone's id decides whether the pebble exists at all, so it appears whole or not at
        // all. Its brightness falls from 0.72 at the centre to 0.445 at the rim, 1.1 units out.
        if (s.Nearest < 1.1f && Unit(s.Id) < 0.35f)
            v = 0.72f - 0.25f * s.Nearest;
        return Sample::Lit(Material::Dirt, v);
    }
    case TileStyle::Sand: {
        const float n = Fractal(x, y, 8.0f, 401 + seed, 4);
        const float fine = Speckle(x, y, 1.0f, 411 + seed);
        return Sample::Lit(Material::Sand, 0.58f + 0.18f * (n - 0.5f) + 0.10f * (fine - 0.5f));
    }
    case TileStyle::Paving:
        return Flagstones(x, y, Material::Stone, 0.66f, 501 + seed);
    case TileStyle::Stone: {
        const StoneCell s = Stones(x, y, 2.0f, 601 + seed);
        // Darkening starts where the two distances differ by less than 0.5 and reaches 0.175 at
        // the border; a gap of 0.2 costs 0.35 * 0.3 = 0.105.
        return Sample::Lit(Material::Stone,
                           0.5f + 0.3f * Unit(s.Id) - 0.35f * std::max(0.0f, 0.5f - (s.Second - s.Nearest)));
    }
    case TileStyle::Brick: {
        const float rowSize = 4.0f;
        // Eight rows of 4 units fill the cell. The count must stay even, or two rows with the same
        // half-brick shift would meet at the border.
        const int row = Cell(y, rowSize, 8);
        const float sx = Wrap(x + (row % 2) * 4.0f, kCell);
        const float inX = std::fmod(sx, 8.0f);
        const float inY = Wrap(y, rowSize);
        if (inX < 0.8f || inY < 0.8f)
            return Sample::Lit(Material::Sand, 0.45f);
        const float shade = Random01(Cell(sx, 8.0f, 4), row, 701 + seed);
        return Sample::Lit(Material::Brick, 0.58f + 0.16f * (shade - 0.5f) + 0.08f * (Speckle(x, y, 1.0f, 703) - 0.5f));
    }
    case TileStyle::Mosaic: {
        const float cx = Wrap(x, 16.0f) - 8.0f;
        const float cy = Wrap(y, 16.0f) - 8.0f;
        // The sum of absolute offsets makes diamonds, not circles, around the centre of each
        // 16-unit square. At (9, 11) the offsets are 1 and 3, so the ring is 4 and the piece is
        // blue.
        const float ring = std::fabs(cx) + std::fabs(cy);
        const float grid = std::min(Wrap(x, 2.0f), Wrap(y, 2.0f));
        // Grout is tested first so that its lines cut through every coloured ring.
        if (grid < 0.35f)
            return Sample::Lit(Material::Stone, 0.4f);
        if (ring < 3.0f)
            return Sample::Lit(Material::Gold, 0.7f);
        if (ring < 5.5f)
            return Sample::Lit(Material::ClothBlue, 0.62f);
        if (ring > 7.0f && ring < 8.5f)
            return Sample::Lit(Material::Brick, 0.6f);
        return Sample::Lit(Material::Plaster, 0.78f + 0.1f * (Speckle(x, y, 2.0f, 801) - 0.5f));
    }
    case TileStyle::Planks:
    case TileStyle::Wood:
        return WoodGrain(x, y, 0.68f, 901 + seed);
    default:
        return GrassAt(x, y, seed);
    }
}

Sample WallFace(TileStyle style, float a, float z, std::uint32_t seed)
{
    switch (style) {
    case TileStyle::Plaster: {
        if (z < 9.0f) {
            // Stone plinth.
            const int row = z < 4.5f ? 0 : 1;
            // The upper plinth course is shifted by 5 units, and the shade index below uses the
            // same shift, so the shade changes exactly at a joint.
            const float inA = Wrap(a + row * 5.0f, 10.6667f);
            if (inA < 0.8f || std::fabs(z - 4.5f) < 0.5f)
                return Sample::Lit(Material::Stone, 0.32f);
            return Sample::Lit(Material::Stone,
                               0.56f +
                                   0.12f * (Random01(int(std::floor((a + row * 5.0f) / 10.6667f)), row, seed) - 0.5f));
        }
        if (z < 10.5f)
            return Sample::Lit(Material::Stone, 0.75f);
        const float n = Fractal(a, z, 6.0f, 1001 + seed);
        const float fine = Random01(int(std::floor(a)), int(std::floor(z * 1.3f)), 1003 + seed);
        float v = 0.78f + 0.10f * (n - 0.5f) + 0.05f * (fine - 0.5f);
        if (n < 0.28f)
            v -= 0.08f; // weathered patches
        return Sample::Lit(Material::Plaster, v);
    }
    case TileStyle::Brick: {
        const float rowSize = 3.2f;
        const int row = int(std::floor(z / rowSize));
        const float sa = a + (row % 2) * 4.0f;
        const float inA = Wrap(sa, 8.0f);
        const float inZ = z - row * rowSize;
        if (inA < 0.9f || inZ < 0.8f)
            return Sample::Lit(Material::Sand, 0.5f);
        const float shade = Random01(int(std::floor(sa / 8.0f)), row, 1101 + seed);
        float v = 0.62f + 0.2f * (shade - 0.5f) + 0.06f * (Random01(int(a), int(z), 1103) - 0.5f);
        if (inZ > rowSize - 0.9f)
            v -= 0.08f;
        // A brick with a shade above 0.9 changes material as a whole, because the shade is drawn
        // once per brick.
        return Sample::Lit(shade > 0.9f ? Material::RoofTile : Material::Brick, v);
    }
    case TileStyle::Stone:
    case TileStyle::StoneMoss: {
        // Coursed rubble: courses of varying height, stones of varying length.
        static constexpr float kCourses[] = {0, 6, 11, 17, 22, 28, 33, 39, 45, 50, 56, 61, 67, 73, 79, 84, 90, 96, 102};
        int course = 0;
        while (course + 1 < int(std::size(kCourses)) && z >= kCourses[course + 1])
            ++course;
        const float inZ = z - kCourses[course];
        const float height = kCourses[course + 1] - kCourses[course];
        // A random start per course keeps the vertical joints of neighbouring courses apart.
        const float offset = Random01(course, 0, 1201 + seed) * 8.0f;
        const float sa = a + offset;
        const float length = 8.0f;
        const int stone = int(std::floor(sa / length));
        const float inA = sa - stone * length;
        const float shade = Random01(stone, course, 1203 + seed);
        if (inA < 0.9f || inZ < 0.9f)
            return Sample::Lit(Material::Stone, 0.22f);
        float v = 0.55f + 0.22f * (shade - 0.5f) + 0.10f * (Fractal(a, z, 3.0f, 1205 + seed) - 0.5f);
        if (inZ > height - 1.3f || inA > length - 1.2f)
            v -= 0.1f;
        if (inZ < 2.0f)
            v += 0.06f;
        if (style == TileStyle::StoneMoss) {
            const float moss =
                Fractal(a, z, 8.0f, 1207 + seed) + (z < 20.0f ? 0.25f : 0.0f) - (z > 40.0f ? 0.2f : 0.0f);
            // The noise must exceed 0.43 below z = 20, 0.68 in the middle and 0.88 above 40, so
            // moss gathers at the foot. Joints have already returned and stay bare.
            if (moss > 0.68f)
                return Sample::Lit(Material::Grass, 0.4f + 0.3f * (Random01(int(a), int(z), 1209) - 0.3f));
        }
        return Sample::Lit(Material::Stone, v);
    }
    case TileStyle::Ashlar:
    case TileStyle::Sandstone: {
        const Material m = style == TileStyle::Ashlar ? Material::Stone : Material::Sand;
        const float base = style == TileStyle::Ashlar ? 0.74f : 0.66f;
        if (z > kStoreyHeight - 6.0f) {
            // Cornice band.
            const float inZ = z - (kStoreyHeight - 6.0f);
            if (inZ < 1.0f)
                return Sample::Lit(m, base * 0.55f);
            return Sample::Lit(m, base + (inZ > 4.0f ? 0.12f : 0.04f));
        }
        if (z < 7.0f)
            return Sample::Lit(m, base - (z > 6.0f ? 0.2f : 0.08f));
        const float rowSize = 7.4f;
        const int row = int(std::floor((z - 7.0f) / rowSize));
        const float sa = a + (row % 2) * 5.333f;
        const float inA = Wrap(sa, 10.6667f);
        const float inZ = (z - 7.0f) - row * rowSize;
        if (inA < 0.7f || inZ < 0.7f)
            return Sample::Lit(m, base * 0.62f);
        const float shade = Random01(int(std::floor(sa / 10.6667f)), row, 1301 + seed);
        return Sample::Lit(m, base + 0.08f * (shade - 0.5f) + 0.05f * (Fractal(a, z, 3.0f, 1303) - 0.5f));
    }
    case TileStyle::Timber:
    case TileStyle::TimberSand:
    case TileStyle::TimberOnStone: {
        // Only the stretch from 36 up reaches the timber code, so of the middle beam at 34 to 37.5
        // this style shows just the top 1.5 units.
        if (style == TileStyle::TimberOnStone && z < 36.0f)
            return WallFace(TileStyle::Stone, a, z, seed);
        const float beam = 2.4f;
        const float la = Wrap(a, 16.0f);
        // Half a beam at either end of the 16-unit span joins with the next span's half into one
        // post 2.4 wide, centred on multiples of 16.
        const bool post = la < beam * 0.5f || la > 16.0f - beam * 0.5f;
        const bool sill = z < 3.0f || (z > 34.0f && z < 37.5f) || z > kStoreyHeight - 3.0f;
        if (post || sill) {
            const float grain = Random01(int(a * 2.0f), int(z * 0.5f), 1401 + seed);
            return Sample::Lit(Material::Wood, 0.34f + 0.1f * (grain - 0.5f));
        }
        const Material m = style == TileStyle::TimberSand ? Material::Sand : Material::Plaster;
        return Sample::Lit(m, 0.8f + 0.06f * (Fractal(a, z, 5.0f, 1403 + seed) - 0.5f));
    }
    default:
        return Sample::Lit(Material::Stone, 0.5f);
    }
}

Sample WallTop(TileStyle style, float x, float y)
{
    switch (style) {
    case TileStyle::Brick:
        return Sample::Lit(Material::Brick, 0.55f + 0.1f * (Speckle(x, y, 2.0f, 1501) - 0.5f));
    case TileStyle::Stone:
    case TileStyle::StoneMoss:
    case TileStyle::TimberOnStone:
        return Flagstones(x, y, Material::Stone, 0.58f, 1503);
    case TileStyle::Ashlar:
        return Flagstones(x, y, Material::Stone, 0.7f, 1505);
    case TileStyle::Sandstone:
        return Flagstones(x, y, Material::Sand, 0.66f, 1507);
    case TileStyle::Timber:
    case TileStyle::TimberSand:
        return WoodGrain(x, y, 0.45f, 1509);
    default:
        return Sample::Lit(Material::Plaster, 0.7f + 0.06f * (Speckle(x, y, 2.0f, 1511) - 0.5f));
    }
}

Sample RockFace(float a, float z, std::uint32_t seed)
{
    // Scaling z by 1.4 makes the stones flatter: a grid step of 7 covers only 5 units of height.
    const StoneCell s = Stones(a, z * 1.4f, 7.0f, 1601 + seed);
    const float crack = s.Second - s.Nearest;
    float v = 0.5f + 0.2f * (Unit(s.Id) - 0.5f) + 0.12f * (Fractal(a, z, 3.0f, 1603 + seed) - 0.5f);
    // The deepest part of a crack gets a fixed dark value, so stone shade and noise do not show
    // inside it.
    if (crack < 0.7f)
        v = 0.22f;
    else if (crack < 1.6f)
        v -= 0.1f;
    return Sample::Lit(Material::Stone, v);
}

Sample EarthFace(float a, float z, std::uint32_t seed)
{
    const float n = Fractal(a, z, 5.0f, 1701 + seed);
    const StoneCell s = Stones(a, z * 1.4f, 6.0f, 1703 + seed);
    if (s.Nearest < 1.2f && Unit(s.Id) < 0.3f)
        return Sample::Lit(Material::Stone, 0.55f);
    return Sample::Lit(Material::Dirt, 0.5f + 0.25f * (n - 0.5f));
}

Sample RoofSurface(TileStyle style, const Hit& hit, float ridgeHeight)
{
    const Vec3 n = hit.N;
    const float horizontal = std::hypot(n.X, n.Y);
    // The horizontal part of the normal turned by a quarter gives the direction of constant
    // height. A flat surface has no such direction and falls back to the X axis, which also avoids
    // dividing by zero.
    const float ax = horizontal > 0.0f ? -n.Y / horizontal : 1.0f;
    const float ay = horizontal > 0.0f ? n.X / horizontal : 0.0f;
    const float across = hit.P.X * ax + hit.P.Y * ay;
    const float z = hit.P.Z;
    const float nearRidge = ridgeHeight - z;
    switch (style) {
    case TileStyle::RoofTile: {
        const float rowSize = 3.4f;
        // Rows depend on height alone, so slopes that meet at a hip have their rows at the same
        // levels.
        const int row = int(std::floor(z / rowSize));
        const float inRow = z - row * rowSize;
        const float wave = std::cos(Wrap(across + (row % 2) * 2.0f, 4.0f) * 1.5707963f);
        float v = 0.6f + 0.12f * wave + 0.06f * (Random01(int(std::floor(across / 4.0f)), row, 1801) - 0.5f);
        if (inRow < 0.9f)
            v -= 0.22f; // shadow under the next row
        // The ridge cap and the eave strip after it return fixed values and discard v; the ridge
        // wins where both would apply.
        if (nearRidge < 1.6f)
            return Sample::Lit(Material::RoofTile, 0.5f);
        if (z < 1.2f)
            return Sample::Lit(Material::RoofTile, 0.3f);
        return Sample::Lit(Material::RoofTile, v);
    }
    case TileStyle::Slate: {
        const float rowSize = 2.8f;
        const int row = int(std::floor(z / rowSize));
        const float inRow = z - row * rowSize;
        const float sa = across + (row % 2) * 2.5f;
        const float inA = Wrap(sa, 5.0f);
        float v = 0.58f + 0.14f * (Random01(int(std::floor(sa / 5.0f)), row, 1901) - 0.5f);
        if (inRow < 0.8f || inA < 0.6f)
            v -= 0.2f;
        if (nearRidge < 1.6f)
            return Sample::Lit(Material::Iron, 0.5f);
        return Sample::Lit(Material::Slate, v);
    }
    case TileStyle::Thatch: {
        const float streak = Random01(int(std::floor(across * 1.6f)), int(std::floor(z / 5.0f)), 2001);
        const float layer = Wrap(z, 9.0f);
        float v = 0.6f + 0.18f * (streak - 0.5f) + 0.08f * (Fractal(across, z, 4.0f, 2003) - 0.5f);
        if (layer < 1.2f)
            v -= 0.16f;
        if (nearRidge < 3.0f)
            return Sample::Lit(Material::Dirt, 0.55f + 0.1f * (streak - 0.5f));
        return Sample::Lit(Material::Gold, v * 0.8f);
    }
    case TileStyle::Lead: {
        const float seam = Wrap(across, 6.4f);
        float v = 0.55f + 0.05f * (Fractal(across, z, 6.0f, 2101) - 0.5f);
        // A bright strip followed by a dark one of equal width makes each seam look raised.
        if (seam < 0.8f)
            v += 0.2f;
        else if (seam < 1.6f)
            v -= 0.12f;
        return Sample::Lit(Material::Slate, v * 0.95f);
    }
    default:
        return Sample::Lit(Material::RoofTile, 0.6f);
    }
}

Sample WoodGrain(float along, float across, float albedo, std::uint32_t seed)
{
    const float boardWidth = 6.4f;
    const int board = int(std::floor(across / boardWidth));
    const float inBoard = across - board * boardWidth;
    // Five boards of 6.4 units make 32, so boards one cell apart share shade and knots. inBoard
    // keeps the unwrapped number and stays correct for negative positions.
    const int wrapped = WrapIndex(board, 5);
    const float shade = Random01(wrapped, 0, seed);
    // Noise runs eight times faster across the board than along it, which draws long fibres; the
    // shade term shifts them differently on each board.
    const float grain = ValueNoise(along * 0.15f + shade * 10.0f, inBoard * 1.2f, seed + 1, 0);
    if (inBoard < 0.8f)
        return Sample::Lit(Material::Wood, albedo * 0.45f);
    float v = albedo + 0.14f * (shade - 0.5f) + 0.12f * (grain - 0.5f);
    const float knot = Random01(int(std::floor(Wrap(along, kCell) / 8.0f)), wrapped, seed + 2);
    // Each 8-unit length of board has one chance of a knot, placed at its middle and 1.6 units
    // wide in both directions.
    if (knot > 0.8f && std::fabs(Wrap(along, 8.0f) - 4.0f) < 0.8f && std::fabs(inBoard - 3.2f) < 0.8f)
        v -= 0.2f;
    return Sample::Lit(Material::Wood, v);
}

Sample Foliage(const Hit& hit, std::uint32_t seed, float albedo)
{
    const float leaf =
        Random01(int(std::floor(hit.P.X * 0.8f)), int(std::floor(hit.P.Z * 0.9f + hit.P.Y * 0.8f)), seed);
    const float cluster = Fractal(hit.P.X + hit.P.Y, hit.P.Z, 5.0f, seed + 1);
    float v = albedo + 0.22f * (leaf - 0.5f) + 0.2f * (cluster - 0.5f);
    if (leaf > 0.92f)
        v += 0.12f;
    return Sample::Lit(Material::Foliage, v);
}

} // namespace artgen
