// Blend routines for Rgb555 render targets.
#include "platform/d3d/span_blend_kernels.h"

namespace platform::d3d {

BlendSpanFn FindBlendSpanRgb555(D3DBLEND source, D3DBLEND destination)
{
    return LookUpBlendSpan<Rgb555>(source, destination);
}

} // namespace platform::d3d
