// Blend routines for Rgb565 render targets.
#include "platform/d3d/span_blend_kernels.h"

namespace platform::d3d {

BlendSpanFn FindBlendSpanRgb565(D3DBLEND source, D3DBLEND destination)
{
    return LookUpBlendSpan<Rgb565>(source, destination);
}

} // namespace platform::d3d
