// Text output: glyph coverage blended into pixels of any layout, over an optional cell fill.
#include "platform/gdi/text_renderer.h"

#include "platform/gdi/pixel_codec.h"

#include <algorithm>

namespace platform::text {
namespace {

// Turns a line of UTF-8 into pixels. DrawText decodes the bytes and picks the pixel size once;
// DrawCharacters then lays the background with FillCell and hands the glyphs to BlendGlyph from
// left to right. Colours travel as 0x00RRGGBB and become raw pixels through one PixelCodec per
// call, so partial coverage is mixed in eight-bit channels whatever the layout. MeasureText and
// the background fill sum the same advances, so the measured width is the filled width before
// clipping.
std::uint32_t RgbOf(TColor colour)
{
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t coverage)
{
    // Coverage must stay within 0 to 255, or 255 - coverage would wrap. Adding 127 rounds to the
    // nearest value: under 0, over 2 and coverage 200 give (400 + 127) / 255 = 2, where plain
    // division would give 1.
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return out;
}

template <int Bytes> void FillCell(const PixelView& pixels, std::uint32_t raw, int left, int top, int right, int bottom)
{
    // A cell that misses the pixels ends with left >= right or top >= bottom, so the loops store
    // nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pixels.width);
    bottom = std::min(bottom, pixels.height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* out = pixels.At(left, y);
        for (int x = left; x < right; ++x, out += Bytes)
            gdi::StorePixel<Bytes>(out, raw);
    }
}

// Most glyph pixels are empty or fully covered; only the anti-aliased edge pays for a blend.
template <int Bytes>
void BlendGlyph(const PixelView& pixels, gdi::PixelCodec& codec, const Glyph& glyph, int originX, int originY,
                std::uint32_t rgb, std::uint32_t solidRaw)
{
    // Clipping moves only the loop bounds; coverage is still indexed from the unclipped origin.
    // With originX = -3 the loop starts at x = 0 and reads column 3 of the glyph.
    const int x0 = std::max(originX, 0), x1 = std::min(originX + glyph.width, pixels.width);
    const int y0 = std::max(originY, 0), y1 = std::min(originY + glyph.height, pixels.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(y - originY) * std::size_t(glyph.width);
        std::uint8_t* out = pixels.At(x0, y);
        for (int x = x0; x < x1; ++x, out += Bytes) {
            const std::uint32_t a = coverage[x - originX];
            if (a == 0)
                continue;
            // At 255 the blend would return the text colour exactly, so the ready-made raw value
            // is stored without reading the pixel below.
            if (a == 255) {
                gdi::StorePixel<Bytes>(out, solidRaw);
                continue;
            }
            const std::uint32_t under = codec.ToRgb(gdi::LoadPixel<Bytes>(out));
            gdi::StorePixel<Bytes>(out, codec.FromRgb(Mix(under, rgb, a)));
        }
    }
}

template <int Bytes>
void DrawCharacters(const PixelView& pixels, int x, int y, const std::u32string& characters, FontFace& face,
                    TColor colour, const TBrush& brush)
{
    // Rows wholly above or below the pixels: nothing to draw, and y stays far from overflow.
    if (y >= pixels.height || std::int64_t(y) + face.Height() <= 0 || x >= pixels.width)
        return;
    gdi::PixelCodec codec(pixels.layout, pixels.palette);
    // The fill must come before the glyphs, because their edges blend with whatever the pixels
    // already hold.
    if (brush.Style == TBrushStyle::Solid) {
        std::int64_t width = 0;
        for (char32_t c : characters)
            width += face.GlyphFor(c).advance;
        // The sum is made in 64 bits and cut to the pixel width before it is narrowed to int, so a
        // long line cannot overflow.
        const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, pixels.width);
        FillCell<Bytes>(pixels, codec.FromRgb(RgbOf(brush.Color)), x, y, int(right), y + face.Height());
    }
    const std::uint32_t rgb = RgbOf(colour);
    const std::uint32_t solidRaw = codec.FromRgb(rgb);
    std::int64_t pen = x;
    for (char32_t c : characters) {
        if (pen >= pixels.width)
            break;
        const Glyph& glyph = face.GlyphFor(c);
        // A glyph that ends left of column 0 is skipped but still moves the pen. From x = -20 with
        // advances of 8, a glyph 7 wide with left 0 is first drawn at pen -4, where -4 + 7 > 0.
        if (pen + glyph.left + glyph.width > 0)
            BlendGlyph<Bytes>(pixels, codec, glyph, int(pen + glyph.left), y, rgb, solidRaw);
        pen += glyph.advance;
    }
}

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each pass consumes at least one byte and adds one character, so the byte count is enough
    // room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The whole sequence must fit in the text before its continuation bytes are read.
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = std::uint8_t(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            value = (value << 6) | (next & 0x3F);
        }
        if (valid) {
            out.push_back(value);
            i += std::size_t(length);
        } else {
            // Only the lead byte is consumed, so decoding resumes at the very next byte: C3 41
            // gives U+00C3 and then the letter A.
            out.push_back(lead);
            ++i;
        }
    }
    return out;
}

SIZE MeasureText(FontFace& face, std::string_view text)
{
    // Empty text keeps the full height and has zero width.
    SIZE size{0, face.Height()};
    for (char32_t c : DecodeUtf8(text))
        size.cx += face.GlyphFor(c).advance;
    return size;
}

void DrawText(const PixelView& pixels, int x, int y, std::string_view text, FontFace& face, TColor colour,
              const TBrush& brush)
{
    if (!pixels.rows || pixels.layout.bitsPerPixel < 8 || pixels.layout.bitsPerPixel > 32)
        return;
    const std::u32string characters = DecodeUtf8(text);
    // Choosing the size here makes it a compile-time constant in the pixel loops. The depth check
    // above leaves 25 to 32 bits for the default case.
    switch (pixels.layout.BytesPerPixel()) {
    case 1:
        return DrawCharacters<1>(pixels, x, y, characters, face, colour, brush);
    case 2:
        return DrawCharacters<2>(pixels, x, y, characters, face, colour, brush);
    case 3:
        return DrawCharacters<3>(pixels, x, y, characters, face, colour, brush);
    default:
        return DrawCharacters<4>(pixels, x, y, characters, face, colour, brush);
    }
}

} // namespace platform::text
