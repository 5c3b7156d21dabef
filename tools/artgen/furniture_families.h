// The families of furniture drawn in furniture_fittings.cpp, and the helpers both furniture files share.
#pragma once

#include "geometry.h"
#include "object_parts.h"
#include "scene.h"
#include "tile_table.h"

#include <cstdint>

namespace artgen::furniture {

constexpr float H(float pixels)
{
    return PixelsToHeight(pixels);
}

inline Shader Wood(float albedo, std::uint32_t seed)
{
    return WoodShader(albedo, seed);
}

// Each adds the piece to the scene and answers true, or adds nothing and answers false when the piece is
// not of its family.
bool AddCupboard(Scene& s, const TArtTile& art, std::uint32_t seed);
bool AddFireOrStove(Scene& s, const TArtTile& art, std::uint32_t seed);
bool AddIronwork(Scene& s, const TArtTile& art, std::uint32_t seed);

} // namespace artgen::furniture
