// The cast: the player's look and the townsfolk who fill the other image sets.
#include "outfit.h"

namespace chargen {

Rgb BaseColour(const Outfit& outfit, Material material)
{
    switch (material) {
    case Material::Skin:
        return outfit.Skin;
    case Material::Hair:
        return outfit.Hair;
    case Material::Eye:
        return {30, 22, 28};
    case Material::Shirt:
        return outfit.Shirt;
    case Material::Trim:
        return outfit.Trim;
    case Material::Belt:
        return outfit.Belt;
    case Material::Legwear:
        return outfit.Legwear;
    case Material::Shoes:
        return outfit.Shoes;
    case Material::Hat:
        return outfit.Hat;
    case Material::Outline:
        return {24, 18, 22};
    case Material::None:
        break;
    }
    return {};
}

const std::array<Outfit, kImageSetCount>& Cast()
{
    constexpr Rgb fair{236, 188, 150}, tan{206, 150, 104}, brown{150, 98, 64}, deep{104, 66, 44};
    static const std::array<Outfit, kImageSetCount> cast{{
        // 0: a farmer in a straw cap.
        {fair,
         {120, 80, 40},
         {96, 150, 64},
         {70, 110, 48},
         {110, 74, 40},
         {120, 88, 56},
         {84, 56, 36},
         {222, 196, 112},
         HairStyle::Cap,
         Garment::Tunic,
         false,
         1.0,
         1.05},
        // 1: a woman in a red dress with long fair hair.
        {fair,
         {232, 200, 110},
         {196, 52, 56},
         {238, 226, 200},
         {120, 40, 44},
         {236, 200, 170},
         {96, 48, 40},
         {},
         HairStyle::Long,
         Garment::Dress,
         false,
         0.96,
         0.92},
        // 2: a town guard in a helmet.
        {tan,
         {60, 44, 34},
         {150, 150, 160},
         {200, 170, 60},
         {80, 56, 40},
         {54, 70, 130},
         {60, 46, 38},
         {176, 184, 196},
         HairStyle::Helmet,
         Garment::Tunic,
         true,
         1.02,
         1.1},
        // 3: the player: brown hair, blue tunic with gold trim, dark trousers, brown boots.
        {fair,
         {126, 72, 34},
         {44, 96, 196},
         {236, 196, 76},
         {140, 90, 46},
         {58, 52, 72},
         {118, 70, 38},
         {},
         HairStyle::Short,
         Garment::Tunic,
         true,
         1.0,
         1.0},
        // 4: an old man in a purple robe.
        {fair,
         {214, 214, 220},
         {120, 72, 150},
         {230, 200, 90},
         {200, 170, 70},
         {96, 60, 110},
         {70, 50, 44},
         {},
         HairStyle::Short,
         Garment::Robe,
         true,
         0.97,
         1.0},
        // 5: a merchant with a ponytail and an orange tunic.
        {tan,
         {40, 30, 28},
         {226, 132, 44},
         {110, 60, 30},
         {90, 52, 30},
         {92, 84, 60},
         {70, 44, 30},
         {},
         HairStyle::Ponytail,
         Garment::Tunic,
         false,
         0.98,
         1.0},
        // 6: a girl in a green dress with a dark ponytail.
        {brown,
         {52, 34, 28},
         {60, 160, 110},
         {240, 236, 220},
         {40, 100, 70},
         {210, 150, 110},
         {110, 60, 40},
         {},
         HairStyle::Ponytail,
         Garment::Dress,
         true,
         0.92,
         0.9},
        // 7: a labourer in a white shirt and red trousers.
        {deep,
         {26, 20, 20},
         {255, 255, 255},
         {200, 200, 200},
         {60, 40, 30},
         {170, 50, 44},
         {50, 36, 30},
         {},
         HairStyle::Short,
         Garment::Tunic,
         false,
         1.03,
         1.08},
        // 8: a monk in a saffron robe.
        {tan,
         {40, 30, 28},
         {232, 150, 40},
         {180, 80, 30},
         {150, 70, 30},
         {200, 110, 36},
         {110, 80, 50},
         {},
         HairStyle::Bald,
         Garment::Robe,
         true,
         1.0,
         1.02},
    }};
    return cast;
}

} // namespace chargen
