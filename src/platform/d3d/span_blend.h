// Blending a span of shaded pixels into the render target, one routine per target format
// and pair of blend factors.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/d3d/target_format.h"

namespace platform::d3d {

// Blends `count` pixels of `source` (b, g, r, a floats in 0..255, four per pixel) into
// the row at `target`.
using BlendSpanFn = void (*)(std::uint8_t* target, const float* source, int count, const TargetFormat& format);

enum class TargetKind { Rgb565, Rgb555, Xrgb8888, AnyRgb };
TargetKind KindOf(const PixelLayout& layout);

// Null for factors outside D3DBLEND_ZERO..D3DBLEND_SRCALPHASAT.
BlendSpanFn FindBlendSpan(TargetKind kind, D3DBLEND source, D3DBLEND destination);

// One table per format, each in its own file.
BlendSpanFn FindBlendSpanRgb565(D3DBLEND source, D3DBLEND destination);
BlendSpanFn FindBlendSpanRgb555(D3DBLEND source, D3DBLEND destination);
BlendSpanFn FindBlendSpanXrgb8888(D3DBLEND source, D3DBLEND destination);
BlendSpanFn FindBlendSpanAnyRgb(D3DBLEND source, D3DBLEND destination);

} // namespace platform::d3d
