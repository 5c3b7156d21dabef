// What one draw call does to each pixel, resolved once from the device's states.
#pragma once

#include "platform/d3d/d3d.h"

#include <array>
#include <cstdint>

namespace platform::d3d {

// Where a pixel's colour (or alpha) comes from: the stage's operation applied to texture
// and diffuse, reduced to the three results the device supports.
enum class Term : std::uint8_t { Texture, Diffuse, Product };

enum class Filter : std::uint8_t { Point, Linear };

struct Pipeline {
    Term colour = Term::Product;
    Term alpha = Term::Texture;
    bool gouraud = true;
    Filter magnify = Filter::Point;
    Filter minify = Filter::Point;
    D3DBLEND source = D3DBLEND_ONE;
    D3DBLEND destination = D3DBLEND_ZERO;
    // Only when the alpha test can reject a pixel: which 8-bit alphas pass.
    bool alphaTest = false;
    std::array<bool, 256> alphaPasses{};
};

// Whether `value` passes `func` against `reference` (both 0..255).
bool AlphaComparePasses(D3DCMPFUNC func, int value, int reference);

} // namespace platform::d3d
