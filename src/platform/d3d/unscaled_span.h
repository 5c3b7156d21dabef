// The integer path for a span that copies texels one for one: a quad drawn at its
// texture's size on whole pixels, flat shaded, texture scaled per lane.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/d3d/span_blend.h"

#include <cstdint>

namespace platform::d3d {

// Per-lane multipliers (b, g, r, a) in 0.16 fixed point, 0..65535 (65535 stands for one):
// the shaded colour of a texel is about texel x scale / 65536.
struct TexelScale {
    std::uint32_t lane[4] = {};
};

// Blends `count` texels (0xAARRGGBB) scaled by `scale` into the row at `target`.
using UnscaledSpanFn = void (*)(std::uint8_t* target, const std::uint32_t* texels, int count, const TexelScale& scale);

// Null when the target or the factor pair has no integer routine; the float path then
// draws the span.
UnscaledSpanFn FindUnscaledSpan(TargetKind kind, D3DBLEND source, D3DBLEND destination);

} // namespace platform::d3d
