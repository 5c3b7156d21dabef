// Material colour ramps and the 256-entry colour table shared by all tile sheets.
#pragma once

#include <array>
#include <cstdint>

namespace artgen {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Each material owns one ramp of shades from dark to light; art is drawn as (material, brightness).
enum class Material : std::uint8_t {
    Grass,
    Foliage,
    Dirt,
    Sand,
    Stone,
    Water,
    Plaster,
    Wood,
    RoofTile,
    Slate,
    Brick,
    Fire,
    Iron,
    ClothRed,
    ClothBlue,
    Gold,
    Count
};

inline constexpr int kMaterialCount = static_cast<int>(Material::Count);
inline constexpr std::uint8_t kTransparent = 0;

// Fixed single colours outside the ramps.
enum class Special : std::uint8_t { White, Outline, WindowGlow, WindowGlowBright, Marker, MarkerLight, MarkerDark };

struct RampInfo {
    std::uint8_t First; // palette index of the darkest shade
    std::uint8_t Count;
};

RampInfo Ramp(Material material);
std::uint8_t SpecialIndex(Special colour);

// Index of a brightness in [0, 1] on a material's ramp, dithered by an ordered threshold in [0, 1).
std::uint8_t ShadeIndex(Material material, float brightness, float threshold);

const std::array<Rgb, 256>& Palette();

// The material a palette index belongs to, or Material::Count for index 0 and the special colours.
Material MaterialOf(std::uint8_t index);

} // namespace artgen
