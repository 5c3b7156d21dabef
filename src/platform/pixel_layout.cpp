// Reference pixel conversions: one pixel at a time, any layout, never clever.
#include "platform/pixel_layout.h"

#include "platform/channel_width.h"

#include <bit>
#include <cstring>

namespace platform {
namespace {

// Converts single pixels between memory, raw integers and 0x00RRGGBB. ReadRaw and WriteRaw move
// the bytes, RawToRgb and RgbToRaw translate the value through channel masks or the palette, and
// the header's ReadRgb and WriteRgb chain the two steps. Coordinates outside the view read as 0
// and are ignored on writing.
std::uint32_t ExtractChannel(std::uint32_t raw, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    return WidenTo8((raw & mask) >> shift, width);
}

std::uint32_t PlaceChannel(std::uint32_t value8, std::uint32_t mask)
{
    // An absent channel has no lowest set bit to shift to, so it contributes nothing. For the mask
    // 0x07E0 the shift is 5 and the width 6; the width describes the field only while the mask's
    // bits are contiguous.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    return (NarrowFrom8(value8, width) << shift) & mask;
}

int NearestPaletteIndex(const std::uint32_t* palette, std::uint32_t rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so entry 0 is taken at first.
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = int((palette[i] >> 16) & 0xFF) - r;
        const int dg = int((palette[i] >> 8) & 0xFF) - g;
        const int db = int(palette[i] & 0xFF) - b;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when several entries are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool Inside(const PixelView& view, int x, int y)
{
    return view.rows && x >= 0 && y >= 0 && x < view.width && y < view.height;
}

} // namespace

std::uint32_t ReadRaw(const PixelView& view, int x, int y)
{
    if (!Inside(view, x, y))
        return 0;
    const std::uint8_t* p = view.At(x, y);
    std::uint32_t raw = 0;
    // Pixels are little-endian words: the first byte holds the lowest bits.
    for (int i = view.layout.BytesPerPixel() - 1; i >= 0; --i)
        raw = (raw << 8) | p[i];
    return raw;
}

void WriteRaw(const PixelView& view, int x, int y, std::uint32_t raw)
{
    if (!Inside(view, x, y))
        return;
    // Lowest byte first, matching ReadRaw: a 24-bit 0x123456 is stored as 56 34 12, and bits above
    // the pixel size are dropped.
    std::uint8_t* p = view.At(x, y);
    for (int i = 0; i < view.layout.BytesPerPixel(); ++i, raw >>= 8)
        p[i] = std::uint8_t(raw & 0xFF);
}

std::uint32_t RawToRgb(const PixelLayout& layout, const std::uint32_t* palette, std::uint32_t raw)
{
    // Masking the index keeps it within the 256 entries; without a palette every index reads as
    // black.
    if (layout.IsPalettised())
        return palette ? palette[raw & 0xFF] & 0xFFFFFF : 0;
    return (ExtractChannel(raw, layout.redMask) << 16) | (ExtractChannel(raw, layout.greenMask) << 8) |
           ExtractChannel(raw, layout.blueMask);
}

std::uint32_t RgbToRaw(const PixelLayout& layout, const std::uint32_t* palette, std::uint32_t rgb)
{
    if (layout.IsPalettised())
        return palette ? std::uint32_t(NearestPaletteIndex(palette, rgb)) : 0;
    // Drawing makes pixels opaque: every alpha bit is set.
    return PlaceChannel((rgb >> 16) & 0xFF, layout.redMask) | PlaceChannel((rgb >> 8) & 0xFF, layout.greenMask) |
           PlaceChannel(rgb & 0xFF, layout.blueMask) | layout.alphaMask;
}

} // namespace platform
