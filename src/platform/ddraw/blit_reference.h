// The slow blitters: one pixel at a time through the reference conversions, never wrong.
#pragma once

#include "platform/ddraw/blit_geometry.h"

namespace platform::ddraw {

// Stretches `sourceRect` of `source` onto `destRect` of `dest` (nearest neighbour), writing
// only pixels inside `clip` (already within the destination). Same layouts copy raw values;
// different layouts convert through RGB. With a key, keyed source pixels leave the
// destination as it was. Source and destination may be the same pixels.
void ReferenceStretch(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                      const RECT& sourceRect, const SourceKey* key);

// A one-to-one copy of `sourceRect` with its top-left at (x, y).
void ReferenceCopy(const PixelView& dest, int x, int y, const PixelView& source, const RECT& sourceRect,
                   const SourceKey* key);

void ReferenceFill(const PixelView& dest, const RECT& rect, std::uint32_t raw);

} // namespace platform::ddraw
