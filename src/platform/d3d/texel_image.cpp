// Texture conversion for the rasteriser: any layout to padded float texels.
#include "platform/d3d/texel_image.h"

#include "platform/channel_width.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform::d3d {
namespace {

// Channel bits widened to 0..255 by repeating the pattern (so all ones stay 255).
float Widen(std::uint32_t raw, std::uint32_t mask)
{
    // A zero mask has to leave here: countr_zero(0) is 32, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0)
        return 0.0f;
    // The mask's lowest set bit gives the shift and its bit count the width, so the mask must be
    // one unbroken run. With mask 0xF800 and raw 0x8000 the shift is 11 and the field is 16 in
    // five bits, which repeats as 10000100, or 132.
    return float(WidenTo8((raw & mask) >> std::countr_zero(mask), std::popcount(mask)));
}

// One byte of A4R4G4B4 (two nibbles) as two floats: nibble x 17.
struct NibblePair {
    float low, high;
};
// Built on the first call and shared by later ones; static initialisation keeps two threads from
// building it at once.
const std::array<NibblePair, 256>& NibbleTable()
{
    static const std::array<NibblePair, 256> table = [] {
        std::array<NibblePair, 256> t{};
        // Multiplying by 17 repeats the nibble in both halves of a byte, so 15 becomes 255. Byte
        // 0xA3 gives low 3 x 17 = 51 and high 10 x 17 = 170.
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = {float((i & 15) * 17), float((i >> 4) * 17)};
        return t;
    }();
    return table;
}

} // namespace

bool TexelImage::SameAsConverted(const PixelView& texture) const
{
    // Size and layout are compared before any bytes, because the row length below and the size of
    // the stored copy are only right for this texture once they match.
    if (texture.width != width_ || texture.height != height_ || !(texture.layout == layout_) ||
        texture.palette != palette_)
        return false;
    const std::size_t rowBytes = std::size_t(width_) * std::size_t(layout_.BytesPerPixel());
    for (int y = 0; y < height_; ++y)
        if (std::memcmp(texture.Row(y), sourceBytes_.data() + std::size_t(y) * rowBytes, rowBytes) != 0)
            return false;
    return true;
}

// Stores the rows back to back, whatever their spacing in the source, which is the form
// SameAsConverted compares against.
void TexelImage::RememberSource(const PixelView& texture)
{
    layout_ = texture.layout;
    // A palette can change without the texels changing: palettised textures are
    // converted every time.
    palette_ = texture.palette;
    // The sizes come from the texture, not from width_ and height_: Convert calls this before it
    // updates those.
    const std::size_t rowBytes = std::size_t(texture.width) * std::size_t(texture.layout.BytesPerPixel());
    sourceBytes_.resize(rowBytes * std::size_t(texture.height));
    for (int y = 0; y < texture.height; ++y)
        std::memcpy(sourceBytes_.data() + std::size_t(y) * rowBytes, texture.Row(y), rowBytes);
}

void TexelImage::Convert(const PixelView& texture)
{
    // texels_ is empty until the first conversion, so a new object cannot take this shortcut.
    if (!texture.layout.IsPalettised() && !texels_.empty() && SameAsConverted(texture))
        return;
    RememberSource(texture);
    width_ = texture.width;
    height_ = texture.height;
    // Two extra columns and rows hold the border, at four floats a texel: 8 x 8 texels need 10 x
    // 10 x 4 = 400 floats. The size members must be set by now, since MutableAt computes its
    // offsets from them.
    texels_.resize(std::size_t(width_ + 2) * std::size_t(height_ + 2) * 4);
    // With no texels there is no opposite edge to copy, so the border step must not run.
    if (width_ <= 0 || height_ <= 0)
        return;
    // Both routes give the same floats for this layout, since widening four bits by repetition is
    // also a multiplication by 17. The first just replaces the mask work with two table reads per
    // texel.
    if (texture.layout == PixelLayout::Argb4444())
        ConvertArgb4444(texture);
    else
        ConvertAny(texture);
    // Needs the finished interior, as it copies from the edges. Pack reads the interior alone.
    WrapBorder();
    Pack();
}

void TexelImage::Pack()
{
    packed_.resize(std::size_t(width_) * std::size_t(height_));
    std::uint32_t* out = packed_.data();
    for (int y = 0; y < height_; ++y) {
        const float* in = At(0, y);
        // Each float is a whole number in 0..255 here, so the casts lose nothing and the shifted
        // bytes cannot overlap.
        for (int x = 0; x < width_; ++x, in += 4)
            *out++ = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
                     std::uint32_t(in[3]) << 24;
    }
}

void TexelImage::ConvertArgb4444(const PixelView& texture)
{
    // The low byte holds green and blue, the high byte alpha and red: with lanes in b, g,
    // r, a order each byte maps to two adjacent floats.
    const auto& table = NibbleTable();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = texture.Row(y);
        float* out = MutableAt(0, y);
        for (int x = 0; x < width_; ++x, src += 2, out += 4) {
            // Texel 0xF84C is stored as bytes 0x4C, 0xF8: blue 12 x 17 = 204, green 4 x 17 = 68,
            // red 8 x 17 = 136, alpha 255.
            const NibblePair gb = table[src[0]];
            const NibblePair ar = table[src[1]];
            out[0] = gb.low;
            out[1] = gb.high;
            out[2] = ar.low;
            out[3] = ar.high;
        }
    }
}

void TexelImage::ConvertAny(const PixelView& texture)
{
    const PixelLayout& l = texture.layout;
    for (int y = 0; y < height_; ++y) {
        float* out = MutableAt(0, y);
        for (int x = 0; x < width_; ++x, out += 4) {
            const std::uint32_t raw = ReadRaw(texture, x, y);
            if (l.IsPalettised()) {
                const std::uint32_t rgb = RawToRgb(l, texture.palette, raw);
                out[0] = float(rgb & 0xFF);
                out[1] = float((rgb >> 8) & 0xFF);
                out[2] = float((rgb >> 16) & 0xFF);
                out[3] = 255.0f;
                continue;
            }
            out[0] = Widen(raw, l.blueMask);
            out[1] = Widen(raw, l.greenMask);
            out[2] = Widen(raw, l.redMask);
            // Without the test a missing alpha mask would widen to 0, making the texel transparent
            // instead of opaque.
            out[3] = l.alphaMask ? Widen(raw, l.alphaMask) : 255.0f;
        }
    }
}

void TexelImage::WrapBorder()
{
    // The side columns come first because the row copies below take whole stored rows, side
    // borders included. That is how the corners get filled: (-1, -1) ends up with the texel at
    // (width - 1, height - 1).
    for (int y = 0; y < height_; ++y) {
        std::memcpy(MutableAt(-1, y), At(width_ - 1, y), 4 * sizeof(float));
        std::memcpy(MutableAt(width_, y), At(0, y), 4 * sizeof(float));
    }
    const std::size_t rowBytes = std::size_t(RowFloats()) * sizeof(float);
    std::memcpy(MutableAt(-1, -1), At(-1, height_ - 1), rowBytes);
    std::memcpy(MutableAt(-1, height_), At(-1, 0), rowBytes);
}

} // namespace platform::d3d
