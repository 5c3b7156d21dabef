// Rectangles and sampling shared by every blitter, fast or slow.
#pragma once

#include "platform/pixel_layout.h"
#include "platform/rect_ops.h"
#include "platform/types.h"

#include <cstdint>

namespace platform::ddraw {

// A source colour key: pixels whose significant bits equal `value` are not copied.
struct SourceKey {
    std::uint32_t value = 0;
    std::uint32_t mask = 0; // significant bits of the source layout; value is pre-masked
};

// The source column (or row) that destination offset `d` of a stretch from `sourceLength`
// onto `destLength` samples: nearest neighbour at pixel centres, so equal lengths copy
// one to one and shrinking keeps the middle of each group.
constexpr int NearestSource(int d, int sourceLength, int destLength)
{
    return int(((2LL * d + 1) * sourceLength) / (2LL * destLength));
}

// True when `r` is a non-empty rectangle wholly inside a width x height surface.
constexpr bool FitsInside(const RECT& r, int width, int height)
{
    return !IsEmptyOrInverted(r) && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

constexpr RECT WholeOf(const PixelView& v)
{
    return {0, 0, LONG(v.width), LONG(v.height)};
}

} // namespace platform::ddraw
