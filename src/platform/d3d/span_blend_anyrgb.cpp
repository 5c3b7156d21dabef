// Blend routines for render targets of any other RGB layout.
#include "platform/d3d/span_blend_kernels.h"

namespace platform::d3d {

BlendSpanFn FindBlendSpanAnyRgb(D3DBLEND source, D3DBLEND destination)
{
    return LookUpBlendSpan<AnyRgb>(source, destination);
}

} // namespace platform::d3d
