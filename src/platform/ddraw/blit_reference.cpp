// The slow blitters: one pixel at a time through the reference conversions, never wrong.
#include "platform/ddraw/blit_reference.h"

#include <cstring>
#include <vector>

namespace platform::ddraw {

// Works backwards from the destination: each pixel of the clip looks up the source pixel it shows.
// Scale and phase come from the full `destRect`, so a smaller clip cuts the picture without
// shifting it.
void ReferenceStretch(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                      const RECT& sourceRect, const SourceKey* key)
{
    // A blit within one surface reads the picture as it was before the blit began.
    std::vector<std::uint8_t> snapshot;
    PixelView from = source;
    // Equal row pointers are the test for a shared surface. The whole surface is copied, not just
    // `sourceRect`, so the same coordinates and pitch still address the snapshot.
    if (source.rows == dest.rows && source.height > 0) {
        const std::size_t bytes = std::size_t(source.pitch) * std::size_t(source.height);
        snapshot.assign(source.rows, source.rows + bytes);
        from.rows = snapshot.data();
    }
    const bool sameLayout = from.layout == dest.layout;
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    const int dw = destRect.Width(), dh = destRect.Height();
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Two source rows onto four destination rows sample 0, 0, 1, 1: offset 2 gives (5 * 2) / 8
        // = 1.
        const int sy = sourceRect.top + NearestSource(y - destRect.top, sh, dh);
        for (int x = clip.left; x < clip.right; ++x) {
            const int sx = sourceRect.left + NearestSource(x - destRect.left, sw, dw);
            const std::uint32_t raw = ReadRaw(from, sx, sy);
            // Tested before any conversion, because the key is expressed in the source layout's
            // raw bits.
            if (key && (raw & key->mask) == key->value)
                continue;
            if (sameLayout)
                WriteRaw(dest, x, y, raw);
            else
                WriteRgb(dest, x, y, RawToRgb(from.layout, from.palette, raw));
        }
    }
}

void ReferenceCopy(const PixelView& dest, int x, int y, const PixelView& source, const RECT& sourceRect,
                   const SourceKey* key)
{
    // With equal sizes NearestSource returns `d` itself, making the stretch one to one. At x = -3
    // the clip starts at column 0, which samples source offset 3.
    const RECT destRect{x, y, x + sourceRect.Width(), y + sourceRect.Height()};
    ReferenceStretch(dest, destRect, Intersect(destRect, WholeOf(dest)), source, sourceRect, key);
}

void ReferenceFill(const PixelView& dest, const RECT& rect, std::uint32_t raw)
{
    // Trimming first keeps every WriteRaw inside the surface.
    const RECT r = Intersect(rect, WholeOf(dest));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            WriteRaw(dest, x, y, raw);
}

} // namespace platform::ddraw
