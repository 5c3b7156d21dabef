// Heavier furniture: shelves, wardrobes and clocks against a wall, fireplaces, braziers and stoves with
// their fires, and the ironwork of the smithy and the armoury.
#include "furniture_families.h"
#include "noise.h"
#include "object_parts.h"
#include "surfaces.h"

#include <algorithm>
#include <cmath>

namespace artgen::furniture {
namespace {

using K = TileKind;
using F = Facing;

// Flame tongues: emissive, shaped by noise that differs between the two images of a fire.
Sample FlameAt(float a, float z, float width, float height, int frame, std::uint32_t seed)
{
    const float u = a / width; // -1 .. 1 across the fire
    // Points beside or below the fire give None, which the caller takes as a sign to paint what
    // lies behind.
    if (std::fabs(u) > 1.0f || z < 0.0f)
        return Sample::None();
    // The frame number shifts the place where the noise is read, so each image gets its own
    // outline from the same seed.
    const float tongue = ValueNoise(a * 0.55f + frame * 3.7f, frame * 1.3f, seed, 0);
    // Height of the flame in this column, lower towards the sides. With height 17 and noise 0 to
    // 1, it is 7.65 to 17 in the middle and 45 percent of that at the edge, so the division below
    // never meets zero.
    const float reach = height * (0.45f + 0.55f * tongue) * (1.0f - 0.55f * u * u);
    const float wobble = 1.5f * (ValueNoise(z * 0.3f + frame * 5.0f, a * 0.2f, seed + 1, 0) - 0.5f);
    // Share of the way up the flame: 0 near the base, 1 at the tip. The wobble moves it by up to
    // 0.75 units, so it can fall slightly below 0 at the foot.
    const float t = (z + wobble) / reach;
    if (t > 1.0f)
        return Sample::None();
    // Brightest low in the middle. At t = 0 the glow is 1.05 in the centre and 0.57 at the side,
    // and it falls to 0.25 at the tip.
    const float core = (1.0f - t) * (1.0f - 0.6f * std::fabs(u));
    return Sample::Glow(Material::Fire, 0.25f + 0.8f * core);
}

// One block carries the whole fireplace: the opening, logs and flames are painted on its high-Y
// face, not modelled. The lambda copies its arguments, since it is called after this function has
// returned.
void Fireplace(Scene& s, bool burning, int frame, std::uint32_t seed)
{
    // Chimney breast against the back of the cell, hearth opening facing the lower right.
    const float top = kStoreyHeight;
    s.Add(Box({2, 2, 0}, {30, 16, top}, [=](const Hit& h) {
        if (h.Face == kFaceTop)
            return Sample::Lit(Material::Stone, 0.6f);
        const float a = h.Face == kFaceHighY ? h.P.X : h.P.Y;
        const float z = h.P.Z;
        if (h.Face == kFaceHighY) {
            const float da = std::fabs(a - 16.0f);
            if (z > 27.0f && z < 31.0f && a > 3 && a < 29)
                return Sample::Lit(Material::Wood, z > 30.0f ? 0.75f : 0.5f); // mantel
            // Opening from X 7 to 25, up to Z 24. The tests inside go from front to back: dark
            // surround, flame, logs, then the rear wall, and the first that matches wins.
            if (da < 9.0f && z < 24.0f) {
                if (da > 7.8f || z > 22.8f)
                    return Sample::Lit(Material::Stone, 0.3f);
                if (burning) {
                    // The fire starts at Z 3, on top of the logs, and spans X 9.5 to 22.5. Its
                    // greatest height of 17 keeps it below the surround at 22.8.
                    const Sample flame = FlameAt(a - 16.0f, z - 3.0f, 6.5f, 17.0f, frame, seed);
                    if (flame.How != Sample::Kind::Discard)
                        return flame;
                }
                if (z < 3.0f) {
                    // Logs on the fire dogs.
                    return burning ? Sample::Glow(Material::Fire, 0.3f + 0.2f * Random01(int(a), frame, seed))
                                   : Sample::Lit(Material::Wood, 0.35f);
                }
                const float glow = burning ? 0.22f * (1.0f - z / 24.0f) : 0.0f;
                // Rear wall of the hearth. When burning, the glow fades upwards from 0.27 at the
                // floor to 0.16 at Z 12 and 0.05 at the top; when cold it is one dark tone
                // whatever the light.
                return Sample::Glow(burning ? Material::Fire : Material::Stone, burning ? 0.05f + glow : 0.07f);
            }
        }
        return WallFace(TileStyle::Stone, a, z, seed);
    }));
    // Hearth stone in front.
    s.Add(Box({4, 16, 0}, {28, 22, H(2)}, PlainShader(Material::Stone, 0.72f, 0.05f, seed)));
}

void Brazier(Scene& s, int frame, std::uint32_t seed)
{
    const Shader iron = PlainShader(Material::Iron, 0.45f, 0.05f, seed);
    for (float angle : {0.5f, 2.6f, 4.7f})
        s.Add(Cylinder({16 + std::cos(angle) * 6.0f, 16 + std::sin(angle) * 6.0f, 0}, 0.9f, H(22), iron));
    Solid bowl = Ellipsoid({16, 16, H(28)}, {9, 9, H(9)}, [seed](const Hit& h) {
        // The bowl keeps only its lower half, whose sides face outwards or down, so an upward
        // normal can only be the flat cut. The embers do not use the frame and stay the same in
        // both images.
        if (h.N.Z > 0.95f)
            return Sample::Glow(Material::Fire, 0.35f + 0.3f * Random01(int(h.P.X), int(h.P.Y), seed));
        return Sample::Lit(Material::Iron, 0.5f);
    });
    bowl.Clip = {{{0, 0, 1}, H(28), kFaceTop}};
    s.Add(bowl);
    // Flame tongues: a few emissive ellipsoids whose heights change between images.
    for (int i = 0; i < 7; ++i) {
        // Each frame turns the ring by 0.45, half the step between tongues, so the second image
        // has flames where the first had gaps. Tongue 0 stays in the middle and changes only in
        // height.
        const float angle = float(i) * 0.9f + frame * 0.45f;
        const float r = i == 0 ? 0.0f : 4.0f;
        const float height = H(16.0f + 22.0f * Random01(i, frame, seed + 3));
        const Vec3 c{16 + std::cos(angle) * r, 16 + std::sin(angle) * r, H(28)};
        // Centre and height are copied because both end with the loop pass. The glow runs from
        // 0.98 at the bowl to 0.38 at the tip.
        Solid tongue = Ellipsoid(c, {3.2f, 3.2f, height}, [c, height](const Hit& h) {
            const float t = (h.P.Z - c.Z) / height;
            return Sample::Glow(Material::Fire, 0.98f - 0.6f * std::max(0.0f, t));
        });
        tongue.Clip = {{{0, 0, -1}, -c.Z, kFaceBottom}}; // flames rise out of the bowl only
        s.Add(tongue);
    }
}

void Shelves(Scene& s, Facing facing, std::uint32_t seed, bool books, bool plates)
{
    // Facings other than SE give the second placement, along the high-X side with its front
    // towards low X.
    const bool right = facing == F::SE; // open side towards the lower right, standing on the upper-left edge
    const Vec3 lo = right ? Vec3{2, 2, 0} : Vec3{20, 2, 0};
    const Vec3 hi = right ? Vec3{30, 12, kStoreyHeight * 0.9f} : Vec3{30, 30, kStoreyHeight * 0.9f};
    s.Add(Box(lo, hi, [=](const Hit& h) {
        const bool front = right ? h.Face == kFaceHighY : h.Face == kFaceLowX;
        if (!front)
            return WoodShader(0.5f, seed)(h);
        const float a = right ? h.P.X : h.P.Y;
        const float span0 = right ? lo.X : lo.Y;
        const float span1 = right ? hi.X : hi.Y;
        if (a < span0 + 1.5f || a > span1 - 1.5f)
            return Sample::Lit(Material::Wood, 0.55f);
        // Height within a bay of 14 units. The lowest 1.6 of each bay is the board, and the top 2
        // units of the case are wood as well.
        const float shelf = std::fmod(h.P.Z, 14.0f);
        if (shelf < 1.6f || h.P.Z > hi.Z - 2.0f)
            return Sample::Lit(Material::Wood, 0.62f);
        if (books) {
            // Books are 1.5 wide. Slot and bay number together give one random value, which sets
            // height, colour and brightness, so a book looks the same over its whole spine.
            const int slot = int(a / 1.5f);
            const float pick = Random01(slot, int(h.P.Z / 14.0f), seed);
            // Book tops lie between 8.4 and 12 in a bay of 14, leaving a dark gap above. A pick of
            // 0.5 gives a blue book up to 10.2.
            if (shelf < 3.0f + 9.0f * (0.6f + 0.4f * pick)) {
                const Material m = pick < 0.3f    ? Material::ClothRed
                                   : pick < 0.55f ? Material::ClothBlue
                                   : pick < 0.75f ? Material::Foliage
                                                  : Material::Wood;
                return Sample::Lit(m, 0.45f + 0.25f * pick);
            }
        }
        if (plates) {
            // Repeats a plate every 6 units along the shelf, measured from its own centre 6.5 up
            // the bay. It darkens from 0.85 in the middle to 0.59 at the edge.
            const float cx = std::fmod(a, 6.0f) - 3.0f;
            const float cz = shelf - 6.5f;
            if (std::hypot(cx, cz) < 2.6f)
                return Sample::Lit(Material::Plaster, 0.85f - 0.1f * std::hypot(cx, cz));
        }
        return Sample::Lit(Material::Wood, 0.22f);
    }));
}

void Wardrobe(Scene& s, Facing facing, std::uint32_t seed, bool clock)
{
    const bool right = facing == F::SE;
    const Vec3 lo = right ? Vec3{4, 3, 0} : Vec3{20, 4, 0};
    const Vec3 hi = right ? Vec3{28, 14, kStoreyHeight * (clock ? 0.92f : 0.95f)}
                          : Vec3{30, 28, kStoreyHeight * (clock ? 0.92f : 0.95f)};
    // The clock has a narrower case of its own and takes only its height from hi. It returns here,
    // so the door painting below is for the wardrobe alone.
    if (clock) {
        const Vec3 l2 = right ? Vec3{11, 4, 0} : Vec3{21, 11, 0};
        const Vec3 h2 = right ? Vec3{21, 12, hi.Z} : Vec3{29, 21, hi.Z};
        s.Add(Box(l2, h2, [=](const Hit& h) {
            const bool front = right ? h.Face == kFaceHighY : h.Face == kFaceLowX;
            if (!front)
                return WoodShader(0.5f, seed)(h);
            // Both placements of the case run from 11 to 21 along the front, so 16 is the middle
            // in either. The dial is centred 9 below the top.
            const float a = (right ? h.P.X : h.P.Y) - 16.0f;
            const float z = h.P.Z - (hi.Z - 9.0f);
            if (std::hypot(a, z) < 3.6f) {
                if (std::hypot(a, z) > 3.0f)
                    return Sample::Lit(Material::Gold, 0.75f);
                // The hands start at the centre: the long one goes up 2.6, the short one sideways
                // 1.8. They come before the white face, which would otherwise cover them.
                if ((std::fabs(a) < 0.4f && z > 0 && z < 2.6f) || (std::fabs(z) < 0.4f && a > 0 && a < 1.8f))
                    return Sample::Lit(Material::Iron, 0.2f);
                return Sample::Lit(Material::Plaster, 0.9f);
            }
            if (std::fabs(a) < 2.0f && h.P.Z > 10 && h.P.Z < 40) {
                // A fixed value of about 2.77, so the pendulum hangs still. Its rod reaches from
                // the bob at 16 up to 38.2, just short of the window's top at 40.
                const float swing = 2.0f + 1.2f * std::sin(0.7f);
                if (std::hypot(a - 0.0f, h.P.Z - 16.0f) < 1.6f ||
                    (std::fabs(a) < 0.3f && h.P.Z > 16 && h.P.Z < 16 + swing * 8))
                    return Sample::Lit(Material::Gold, 0.8f);
                return Sample::Lit(Material::Wood, 0.2f);
            }
            return WoodShader(0.52f, seed)(h);
        }));
        return;
    }
    s.Add(Box(lo, hi, [=](const Hit& h) {
        const bool front = right ? h.Face == kFaceHighY : h.Face == kFaceLowX;
        if (!front)
            return WoodShader(0.5f, seed)(h);
        const float a = right ? h.P.X : h.P.Y;
        const float mid = right ? (lo.X + hi.X) * 0.5f : (lo.Y + hi.Y) * 0.5f;
        if (std::fabs(a - mid) < 0.5f || h.P.Z > hi.Z - 4.0f || h.P.Z < 4.0f)
            return Sample::Lit(Material::Wood, 0.38f);
        // The nested fabs mirrors one handle to both sides of the seam, 2 units away. It is tested
        // before the door frame, which would otherwise hide part of it.
        if (std::fabs(std::fabs(a - mid) - 2.0f) < 0.6f && std::fabs(h.P.Z - 36.0f) < 2.0f)
            return Sample::Lit(Material::Gold, 0.8f);
        // Distance to the nearer of two lines, the seam and one 11 units out. Below 1.8 is frame,
        // so each door's panel lies between 1.8 and 9.2 from the seam.
        const float inset = std::min(std::fabs(a - mid), std::fabs(std::fabs(a - mid) - 11.0f));
        if (inset < 1.8f)
            return Sample::Lit(Material::Wood, 0.58f);
        // The coordinates are passed the other way round from the crate's, which turns the grain
        // by a quarter.
        return WoodGrain(h.P.Z, a, 0.5f, seed);
    }));
}

} // namespace

// Furniture against a wall: shelves, dressers, wardrobes, clocks and the sideboard.
bool AddCupboard(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Bookshelf:
        Shelves(s, art.Face, seed, true, false);
        break;
    case K::Dresser:
        Shelves(s, art.Face, seed, false, true);
        break;
    case K::Wardrobe:
        Wardrobe(s, art.Face, seed, false);
        break;
    case K::Clock:
        Wardrobe(s, art.Face, seed, true);
        break;
    case K::Sideboard:
        s.Add(Box({3, 4, 0}, {29, 14, H(30)}, [seed](const Hit& h) {
            if (h.Face != kFaceHighY)
                return WoodShader(0.55f, seed)(h);
            // The front is 26 wide, and 8.67 is just over a third of that, so it splits into three
            // doors without starting a fourth at the far edge. Knobs sit near the middle of each.
            const float a = std::fmod(h.P.X - 3.0f, 8.67f);
            if (a < 0.7f || h.P.Z < 2.0f || h.P.Z > H(26))
                return Sample::Lit(Material::Wood, 0.38f);
            if (std::fabs(a - 4.3f) < 0.8f && std::fabs(h.P.Z - H(20)) < 0.8f)
                return Sample::Lit(Material::Gold, 0.8f);
            return WoodGrain(h.P.Z, h.P.X, 0.56f, seed);
        }));
        s.Add(Cylinder({10, 9, H(30)}, 2.0f, H(8), PlainShader(Material::ClothBlue, 0.7f, 0.04f)));
        s.Add(Cylinder({21, 9, H(30)}, 1.4f, H(10), PlainShader(Material::Foliage, 0.6f, 0.04f)));
        break;
    default:
        return false;
    }
    return true;
}

// Things that burn or heat: fireplaces, the brazier, the candle stand, the stove and the cauldron.
bool AddFireOrStove(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Fireplace:
        // A constant replaces the tile's seed, which depends on its index, so the stonework
        // matches in every image. The cold fireplace uses the same number and keeps the same
        // stones when the fire is out.
        Fireplace(s, true, art.Frame, 11111);
        break; // frames share all but the flames
    case K::FireplaceCold:
        Fireplace(s, false, 0, 11111);
        break;
    case K::Brazier:
        Brazier(s, art.Frame, 11113);
        break;
    case K::Candlestand: {
        const Shader iron = PlainShader(Material::Iron, 0.45f, 0.04f, seed);
        s.Add(Cylinder({16, 16, 0}, 4.0f, H(2), iron));
        s.Add(Cylinder({16, 16, 0}, 0.8f, H(36), iron));
        s.Add(Cylinder({16, 16, H(36)}, 2.6f, H(1.5f), iron));
        // Starts inside the drip dish, which spans H(36) to H(37.5), so the candle never appears
        // to float.
        s.Add(Cylinder({16, 16, H(37)}, 1.2f, H(8), PlainShader(Material::Plaster, 0.9f, 0.02f)));
        s.Add(Ellipsoid({16, 16, H(48)}, {0.9f, 0.9f, H(3.5f)}, GlowShader(Material::Fire, 0.95f)));
        break;
    }
    case K::Stove:
        s.Add(Box({7, 7, 0}, {25, 25, H(30)}, [](const Hit& h) {
            // The fire door is painted on the high-Y face. Its hash seed is fixed, so stoves share
            // one ember pattern.
            if (h.Face == kFaceHighY && std::fabs(h.P.X - 16) < 5 && h.P.Z > H(6) && h.P.Z < H(16))
                return Sample::Glow(Material::Fire, 0.5f + 0.3f * Random01(int(h.P.X), int(h.P.Z), 3));
            return Sample::Lit(Material::Iron, 0.42f);
        }));
        s.Add(Cylinder({20, 12, H(30)}, 2.2f, H(40), PlainShader(Material::Iron, 0.4f)));
        break;
    case K::Cauldron: {
        for (float angle : {0.5f, 2.6f, 4.7f})
            s.Add(Cylinder({16 + std::cos(angle) * 7.0f, 16 + std::sin(angle) * 7.0f, 0}, 0.9f, H(10),
                           PlainShader(Material::Iron, 0.4f)));
        Solid pot = Ellipsoid({16, 16, H(20)}, {11, 11, H(14)}, [](const Hit& h) {
            if (h.N.Z > 0.95f)
                return Sample::Glow(Material::Grass, 0.45f + 0.3f * Random01(int(h.P.X), int(h.P.Y), 5));
            return Sample::Lit(Material::Iron, 0.42f);
        });
        // Cut above the widest point, which is at H(20), so the pot narrows again towards its
        // mouth. The flat cut is what the normal test above paints as the brew.
        pot.Clip = {{{0, 0, 1}, H(28), kFaceTop}};
        s.Add(pot);
        break;
    }
    default:
        return false;
    }
    return true;
}

// The smithy and the armoury: anvil, weapon rack and a suit of armour.
bool AddIronwork(Scene& s, const TArtTile& art, std::uint32_t seed)
{
    switch (art.Kind) {
    case K::Anvil: {
        const Shader iron = PlainShader(Material::Iron, 0.5f, 0.04f, seed);
        s.Add(Box({11, 11, 0}, {21, 21, H(12)}, WoodShader(0.5f, seed)));
        s.Add(Box({13, 13.5f, H(12)}, {19, 18.5f, H(17)}, iron));
        s.Add(Box({8, 12, H(17)}, {24, 20, H(23)}, iron));
        // Keeps the points where X - Z <= 24 - H(18), which slopes the underside of the horn up at
        // 45 degrees. At X 24 it starts at H(18), at X 26 two units higher. The normal is not of
        // unit length, so the offset is on the same scale.
        s.Add(Cut(Box({24, 12, H(18)}, {29, 20, H(23)}, iron), {{{1, 0, -1}, 24 - H(18) + 0.0f, 10}}));
        break;
    }
    case K::WeaponRack: {
        const Shader wood = Wood(0.5f, seed);
        s.Add(Box({4, 6, 0}, {28, 10, H(8)}, wood));
        s.Add(Box({4, 6, H(44)}, {28, 10, H(48)}, wood));
        for (int i = 0; i < 5; ++i) {
            // Shafts stand at X 7 to 25 in steps of 4.5, within the rails' 4 to 28, and pass
            // through the middle of both rails at Y 8.
            const float x = 7.0f + i * 4.5f;
            s.Add(Cylinder({x, 8, 0}, 0.6f, H(72), wood));
            s.Add(Cone({x, 8, H(72)}, 1.4f, H(8), PlainShader(Material::Iron, 0.75f, 0.05f)));
        }
        break;
    }
    case K::ArmourStand: {
        const Shader steel = [](const Hit& h) {
            // A high power keeps the highlight small: a dot product of 0.9 leaves only 0.28. The
            // max is needed because an even power of a negative number is positive, which would
            // put a second highlight on the side away from the light.
            const float gloss = std::pow(std::max(0.0f, Dot(h.N, LightDirection())), 12.0f);
            return Sample::Lit(Material::Iron, 0.62f + 0.5f * gloss);
        };
        s.Add(Box({10, 10, 0}, {22, 22, H(3)}, Wood(0.5f, seed)));
        s.Add(Cylinder({13, 16, H(3)}, 1.8f, H(30), steel));
        s.Add(Cylinder({19, 16, H(3)}, 1.8f, H(30), steel));
        s.Add(Ellipsoid({16, 16, H(46)}, {5.0f, 3.8f, H(16)}, steel));
        s.Add(Sphere({16, 16, H(64)}, 3.2f, steel));
        s.Add(Cylinder({10, 16, H(38)}, 1.4f, H(20), steel));
        s.Add(Cylinder({22, 16, H(38)}, 1.4f, H(20), steel));
        s.Add(Ellipsoid({16, 16, H(69)}, {0.8f, 2.4f, H(4)}, PlainShader(Material::ClothRed, 0.7f)));
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace artgen::furniture
