// What each character wears: the materials a figure is painted with and their colours.
#pragma once

#include "colour.h"

#include <array>
#include <cstdint>

namespace chargen {

// What a pixel of a figure shows; each material takes its colour from the outfit.
enum class Material : std::uint8_t {
    None,
    Skin,
    Hair,
    Eye,
    Shirt,
    Trim,
    Belt,
    Legwear,
    Shoes,
    Hat,
    Outline, // the dark rim drawn around the silhouette
};
inline constexpr int kMaterialCount = 11;

enum class HairStyle : std::uint8_t { Short, Long, Ponytail, Cap, Helmet, Bald };

// Tunic: shirt to the hips over trousers. Dress: a skirt to the knees. Robe: to the ankles.
enum class Garment : std::uint8_t { Tunic, Dress, Robe };

struct Outfit {
    Rgb Skin;
    Rgb Hair;
    Rgb Shirt;
    Rgb Trim; // collar and hem bands
    Rgb Belt;
    Rgb Legwear;
    Rgb Shoes;
    Rgb Hat;
    HairStyle Style = HairStyle::Short;
    Garment Clothes = Garment::Tunic;
    bool LongSleeves = true;
    double Height = 1.0; // scale of the whole figure
    double Build = 1.0;  // scale of its widths
};

// The base colour of a material in this outfit.
Rgb BaseColour(const Outfit& outfit, Material material);

// One outfit per image set of the archive; the walking player is image set 3.
inline constexpr int kImageSetCount = 9;
inline constexpr int kPlayerImageSet = 3;
const std::array<Outfit, kImageSetCount>& Cast();

} // namespace chargen
