// Texturing and shading a span: texture samples combined with the interpolated diffuse.
#pragma once

#include "platform/d3d/pipeline.h"
#include "platform/d3d/texel_image.h"
#include "platform/d3d/vec4.h"

#include <cstdint>

namespace platform::d3d {

inline constexpr int kCoordinateFractionBits = 16;

// A span's interpolants at its first pixel and their step to the next pixel. s and t are
// texel coordinates (texel centres at whole numbers) in 16.16 fixed point; the shaded
// colour is texel x m + k per lane.
struct SpanShading {
    std::int64_t s = 0, t = 0, ds = 0, dt = 0;
    Vec4 m = Vec4::Splat(0.0f), k = Vec4::Splat(0.0f);
    Vec4 dm = Vec4::Splat(0.0f), dk = Vec4::Splat(0.0f);
};

// Writes `count` shaded pixels (b, g, r, a floats) to `out`. `texture` is null when
// untextured: the texel is then opaque white.
using SampleSpanFn = void (*)(const TexelImage* texture, const SpanShading& span, int count, float* out);

// `wrap` is needed when texture coordinates may leave 0..1; without it the samples must
// stay within half a texel of the texture.
SampleSpanFn FindSampler(bool textured, Filter filter, bool wrap);

} // namespace platform::d3d
