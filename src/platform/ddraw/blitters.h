// The fast blitters, one set per pixel size, chosen once when a surface is made.
#pragma once

#include "platform/ddraw/blit_geometry.h"

namespace platform::ddraw {

// Every routine expects checked arguments: rectangles inside their surfaces, destination
// room for the copy, equal layouts on both sides and no overlap between the two.
struct Blitters {
    void (*copy)(const PixelView& dest, int x, int y, const PixelView& source, const RECT& sourceRect);
    // Compares every pixel with the key: for sources that change between blits.
    void (*keyedCopy)(const PixelView& dest, int x, int y, const PixelView& source, const RECT& sourceRect,
                      const SourceKey& key);
    // Copies the opaque runs listed by KeyRunTable::RunsOf: for sources blitted from again
    // and again.
    void (*keyedRunCopy)(const PixelView& dest, int x, int y, const PixelView& source, const RECT& sourceRect,
                         const std::uint16_t* runs);
    void (*stretch)(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                    const RECT& sourceRect);
    void (*keyedStretch)(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                         const RECT& sourceRect, const SourceKey& key);
    void (*fill)(const PixelView& dest, const RECT& rect, std::uint32_t raw);
};

// The set for 1, 2, 3 or 4 bytes per pixel; null for any other size.
const Blitters* BlittersFor(int bytesPerPixel);

} // namespace platform::ddraw
