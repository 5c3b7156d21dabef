// Choosing the blend routine for a target layout and factor pair.
#include "platform/d3d/span_blend.h"

namespace platform::d3d {

// Sorts a target's pixel layout into one of four kinds, then hands the factor pair to that kind's
// own lookup, so both choices are settled before any pixel is blended.
TargetKind KindOf(const PixelLayout& layout)
{
    if (layout == PixelLayout::Rgb565())
        return TargetKind::Rgb565;
    if (layout == PixelLayout::Rgb555())
        return TargetKind::Rgb555;
    if (layout == PixelLayout::Xrgb8888())
        return TargetKind::Xrgb8888;
    return TargetKind::AnyRgb;
}

BlendSpanFn FindBlendSpan(TargetKind kind, D3DBLEND source, D3DBLEND destination)
{
    switch (kind) {
    case TargetKind::Rgb565:
        return FindBlendSpanRgb565(source, destination);
    case TargetKind::Rgb555:
        return FindBlendSpanRgb555(source, destination);
    case TargetKind::Xrgb8888:
        return FindBlendSpanXrgb8888(source, destination);
    // AnyRgb leaves the switch to share the final return, which also catches a value outside the
    // enum.
    case TargetKind::AnyRgb:
        break;
    }
    return FindBlendSpanAnyRgb(source, destination);
}

} // namespace platform::d3d
