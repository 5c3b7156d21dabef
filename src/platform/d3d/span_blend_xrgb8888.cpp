// Blend routines for Xrgb8888 render targets.
#include "platform/d3d/span_blend_kernels.h"

namespace platform::d3d {

BlendSpanFn FindBlendSpanXrgb8888(D3DBLEND source, D3DBLEND destination)
{
    return LookUpBlendSpan<Xrgb8888>(source, destination);
}

} // namespace platform::d3d
