// Rectangle clipping shared by the blitters, the rasteriser and GDI fills.
#pragma once

#include "platform/types.h"

#include <algorithm>

namespace platform {

// True when `r` covers no pixel: zero width or height, or right/bottom before left/top.
constexpr bool IsEmptyOrInverted(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The pixels `a` and `b` both cover. Without any, the result is empty yet never inverted
// (right == left or bottom == top at the larger left and top), so its Width() and Height()
// can size a buffer or count pixels without a check for negatives.
constexpr RECT Intersect(const RECT& a, const RECT& b)
{
    const LONG left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    return {left, top, std::max(left, std::min(a.right, b.right)), std::max(top, std::min(a.bottom, b.bottom))};
}

} // namespace platform
