// Builds the material ramps: hue-shifted gradients through three key colours per material.
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Expands three key colours per material into one 256-entry colour table, with lookups in both
// directions between materials and indexes. BuildTables fills the table in a fixed order, ramps
// first, then the special colours, then filler. TheTables keeps the single result, which the
// public functions read, and ShadeIndex uses it to turn a brightness into a palette index.
struct RampKeys {
    Rgb Dark;
    Rgb Mid;
    Rgb Light;
    int Count;
};

// Order follows the Material enum.
constexpr std::array<RampKeys, kMaterialCount> kRampKeys{{
    {{22, 38, 18}, {74, 122, 42}, {178, 206, 96}, 16},    // Grass
    {{14, 32, 24}, {42, 94, 44}, {150, 196, 84}, 16},     // Foliage
    {{42, 28, 18}, {116, 80, 46}, {200, 160, 108}, 16},   // Dirt
    {{74, 58, 38}, {176, 150, 102}, {240, 226, 178}, 16}, // Sand
    {{30, 31, 38}, {112, 110, 112}, {222, 220, 210}, 16}, // Stone
    {{14, 26, 56}, {40, 96, 156}, {170, 220, 244}, 16},   // Water
    {{72, 62, 52}, {204, 186, 150}, {252, 246, 228}, 16}, // Plaster
    {{38, 22, 14}, {124, 78, 42}, {214, 166, 104}, 16},   // Wood
    {{54, 18, 14}, {166, 64, 40}, {244, 156, 104}, 16},   // RoofTile
    {{22, 26, 40}, {72, 84, 106}, {168, 184, 204}, 16},   // Slate
    {{48, 22, 18}, {146, 68, 48}, {216, 140, 108}, 16},   // Brick
    {{96, 16, 8}, {236, 112, 24}, {255, 250, 206}, 14},   // Fire
    {{20, 20, 26}, {74, 76, 86}, {206, 212, 222}, 14},    // Iron
    {{54, 10, 20}, {164, 32, 44}, {244, 140, 140}, 12},   // ClothRed
    {{16, 22, 54}, {54, 74, 156}, {166, 186, 244}, 12},   // ClothBlue
    {{64, 42, 12}, {196, 154, 44}, {255, 244, 160}, 12},  // Gold
}};

constexpr std::array<Rgb, 7> kSpecials{{
    {255, 255, 255}, // White
    {24, 18, 16},    // Outline
    {236, 190, 92},  // WindowGlow
    {255, 236, 160}, // WindowGlowBright
    {220, 28, 30},   // Marker
    {255, 120, 110}, // MarkerLight
    {120, 12, 16},   // MarkerDark
}};

std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t)
{
    // The difference is taken as int, so a falling channel works too; with t in 0 to 1 the rounded
    // result stays between a and b.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {Lerp(a.R, b.R, t), Lerp(a.G, b.G, t), Lerp(a.B, b.B, t)};
}

// Nothing visible may collapse to the colour key, not even in a 5-6-5 display.
Rgb KeepOffBlack(Rgb c)
{
    // A 5-6-5 display drops the low three or two bits: 12 still leaves 1 in red and blue and 3 in
    // green.
    c.R = std::max<std::uint8_t>(c.R, 12);
    c.G = std::max<std::uint8_t>(c.G, 12);
    c.B = std::max<std::uint8_t>(c.B, 12);
    return c;
}

struct Tables {
    std::array<Rgb, 256> Colours{};
    std::array<RampInfo, kMaterialCount> Ramps{};
    std::array<std::uint8_t, kSpecials.size()> Specials{};
    std::array<Material, 256> Owner{};
};

Tables BuildTables()
{
    Tables t;
    t.Owner.fill(Material::Count);
    // Index 0 is kTransparent and stays black. The ramps take 1 to 240, the specials 241 to 247,
    // and filler the rest up to 255.
    int next = 1;
    for (int m = 0; m < kMaterialCount; ++m) {
        const RampKeys& keys = kRampKeys[m];
        t.Ramps[m] = {static_cast<std::uint8_t>(next), static_cast<std::uint8_t>(keys.Count)};
        for (int i = 0; i < keys.Count; ++i) {
            // Needs a Count of at least 2, or this divides by zero. With 16 shades, step 7 gives
            // 0.467 and step 8 gives 0.533, so they fall on either side of the middle key.
            const float f = static_cast<float>(i) / static_cast<float>(keys.Count - 1);
            const Rgb c = f < 0.5f ? Mix(keys.Dark, keys.Mid, f * 2.0f) : Mix(keys.Mid, keys.Light, (f - 0.5f) * 2.0f);
            t.Colours[next] = KeepOffBlack(c);
            t.Owner[next] = static_cast<Material>(m);
            ++next;
        }
    }
    for (std::size_t s = 0; s < kSpecials.size(); ++s) {
        // Owner is left at Material::Count here, which is how MaterialOf tells specials from ramp
        // shades.
        t.Specials[s] = static_cast<std::uint8_t>(next);
        t.Colours[next] = KeepOffBlack(kSpecials[s]);
        ++next;
    }
    // Unused entries repeat a visible colour so a stray index never turns transparent.
    for (; next < 256; ++next)
        t.Colours[next] = kSpecials[1];
    return t;
}

const Tables& TheTables()
{
    // Built on the first call and shared afterwards, so references handed out by Palette stay
    // valid.
    static const Tables tables = BuildTables();
    return tables;
}

} // namespace

RampInfo Ramp(Material material)
{
    return TheTables().Ramps[static_cast<int>(material)];
}

std::uint8_t SpecialIndex(Special colour)
{
    return TheTables().Specials[static_cast<int>(colour)];
}

std::uint8_t ShadeIndex(Material material, float brightness, float threshold)
{
    const RampInfo ramp = Ramp(material);
    // On a 16-shade ramp brightness 0.5 scales to 7.5: a threshold of 0.25 rounds it up to step 8,
    // one of 0.75 leaves step 7.
    const float scaled = std::clamp(brightness, 0.0f, 1.0f) * static_cast<float>(ramp.Count - 1);
    int step = static_cast<int>(std::floor(scaled));
    if (scaled - static_cast<float>(step) > threshold)
        ++step;
    // Keeps the index inside this material's ramp even if a threshold below 0 pushes full
    // brightness one step too far.
    step = std::clamp(step, 0, ramp.Count - 1);
    return static_cast<std::uint8_t>(ramp.First + step);
}

const std::array<Rgb, 256>& Palette()
{
    return TheTables().Colours;
}

Material MaterialOf(std::uint8_t index)
{
    return TheTables().Owner[index];
}

} // namespace artgen
