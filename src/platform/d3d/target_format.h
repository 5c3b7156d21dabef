// Render-target pixel formats the blender reads and writes: fast 5-6-5, 5-5-5 and
// XRGB 8888, and any other 16/24/32-bit RGB layout through masks.
#pragma once

#include "platform/channel_width.h"
#include "platform/d3d/vec4.h"
#include "platform/pixel_layout.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace platform::d3d {

// One colour channel of a generic layout.
struct ChannelBits {
    // Position of the lowest bit and number of bits; width 0 means the layout lacks the channel.
    int shift = 0;
    int width = 0;

    static ChannelBits Of(std::uint32_t mask)
    {
        // 0x07E0 gives shift 5 and width 6. An empty mask is kept apart because countr_zero would
        // answer 32, too far to shift a 32-bit value. The set bits must be adjacent, as the width
        // is only their count.
        return mask ? ChannelBits{std::countr_zero(mask), std::popcount(mask)} : ChannelBits{};
    }
    // The channel widened to 0..255 by repeating its bit pattern.
    int Read(std::uint32_t raw) const { return int(WidenTo8((raw >> shift) & ((1u << width) - 1), width)); }
    // An 8-bit value narrowed to the channel and moved into place.
    std::uint32_t Place(std::uint32_t value8) const { return NarrowFrom8(value8, width) << shift; }
};

// What the generic format needs to know; the fast formats ignore it.
struct TargetFormat {
    // Also the step from pixel to pixel in BlendPixels when the format has no fixed size.
    int bytesPerPixel = 0;
    ChannelBits red, green, blue, alpha;

    static TargetFormat Of(const PixelLayout& layout)
    {
        return {layout.BytesPerPixel(), ChannelBits::Of(layout.redMask), ChannelBits::Of(layout.greenMask),
                ChannelBits::Of(layout.blueMask), ChannelBits::Of(layout.alphaMask)};
    }
};

inline std::uint16_t Load16(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(std::uint8_t* p, std::uint16_t v)
{
    std::memcpy(p, &v, 2);
}

// Policies: Read gives b, g, r, a in 0..255 (a = 255 without an alpha channel); Write
// takes 0xAARRGGBB. Bits outside the channels are written as zero.
#if defined(__SSE2__)
// Four 16-bit pixels widened to 32-bit lanes, and 32-bit lanes (each below 0x10000)
// narrowed back; the bias keeps the signed saturating pack from clipping the top bit.
inline __m128i Load4x16(const std::uint8_t* p)
{
    // Loads exactly 8 bytes; interleaving with zero clears the upper half of each lane, which the
    // unmasked shift in Rgb565::Read4 relies on.
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
inline void Store4x16(std::uint8_t* p, __m128i v)
{
    // 0xF800 becomes 0x7800, which fits a signed 16-bit lane, and adding 0x8000 back modulo
    // 0x10000 restores it. Unbiased it would saturate to 0x7FFF.
    const __m128i biased = _mm_sub_epi32(v, _mm_set1_epi32(0x8000));
    const __m128i packed = _mm_add_epi16(_mm_packs_epi32(biased, biased), _mm_set1_epi16(-0x8000));
    // The pack holds the four pixels twice; only the low half, 8 bytes, is stored.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), packed);
}
inline __m128i Bits(__m128i v, int shiftRight, int mask)
{
    return _mm_and_si128(_mm_srli_epi32(v, shiftRight), _mm_set1_epi32(mask));
}
#endif

// Red is in bits 11 to 15, green in 5 to 10, blue in 0 to 4. The four-pixel and single-pixel
// versions must agree bit for bit, since one span can use both.
struct Rgb565 {
    static constexpr int kBytes = 2;
#if defined(__SSE2__)
    static Quad Read4(const std::uint8_t* p)
    {
        const __m128i v = Load4x16(p);
        // Bits 13 to 15 are the top of red and nothing lies above them, so the second shift needs
        // no mask.
        const __m128i r = _mm_or_si128(Bits(v, 8, 0xF8), _mm_srli_epi32(v, 13));
        const __m128i g = _mm_or_si128(Bits(v, 3, 0xFC), Bits(v, 9, 0x03));
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi32(v, 3), _mm_set1_epi32(0xF8)), Bits(v, 2, 0x07));
        return {_mm_cvtepi32_ps(b), _mm_cvtepi32_ps(g), _mm_cvtepi32_ps(r), _mm_set1_ps(255.0f)};
    }
    static void Write4(std::uint8_t* p, const Quad::Ints& c)
    {
        // Low bits are cut off, not rounded. Blue goes unmasked because its shift drops the low
        // bits; a value above 255 would run into green.
        const __m128i r = _mm_slli_epi32(_mm_and_si128(c.r, _mm_set1_epi32(0xF8)), 8);
        const __m128i g = _mm_slli_epi32(_mm_and_si128(c.g, _mm_set1_epi32(0xFC)), 3);
        const __m128i b = _mm_srli_epi32(c.b, 3);
        Store4x16(p, _mm_or_si128(_mm_or_si128(r, g), b));
    }
#endif
    static Vec4 Read(const std::uint8_t* p, const TargetFormat&)
    {
        const std::uint32_t v = Load16(p);
        // Each channel fills its upper bits and repeats its top bits below, so full scale reaches
        // 255: red 16 gives 0x80 | 0x04 = 132, and red 31 gives 255.
        const int r = int(((v >> 8) & 0xF8) | (v >> 13));
        const int g = int(((v >> 3) & 0xFC) | ((v >> 9) & 0x03));
        const int b = int(((v << 3) & 0xF8) | ((v >> 2) & 0x07));
        return Vec4::FromInts(b, g, r, 255);
    }
    static void Write(std::uint8_t* p, std::uint32_t bgra, const TargetFormat&)
    {
        // 0xFF8040C0 becomes 0x8000 | 0x0200 | 0x0018 = 0x8218; alpha falls outside the masks.
        Store16(p, std::uint16_t(((bgra >> 8) & 0xF800) | ((bgra >> 5) & 0x07E0) | ((bgra >> 3) & 0x001F)));
    }
};

// Each channel has five bits, with red starting at bit 10; bit 15 belongs to none.
struct Rgb555 {
    static constexpr int kBytes = 2;
#if defined(__SSE2__)
    static Quad Read4(const std::uint8_t* p)
    {
        const __m128i v = Load4x16(p);
        // Bit 15 can hold anything, so unlike in Rgb565 the shift that fetches red's top bits has
        // to be masked.
        const __m128i r = _mm_or_si128(Bits(v, 7, 0xF8), Bits(v, 12, 0x07));
        const __m128i g = _mm_or_si128(Bits(v, 2, 0xF8), Bits(v, 7, 0x07));
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi32(v, 3), _mm_set1_epi32(0xF8)), Bits(v, 2, 0x07));
        return {_mm_cvtepi32_ps(b), _mm_cvtepi32_ps(g), _mm_cvtepi32_ps(r), _mm_set1_ps(255.0f)};
    }
    static void Write4(std::uint8_t* p, const Quad::Ints& c)
    {
        const __m128i r = _mm_slli_epi32(_mm_and_si128(c.r, _mm_set1_epi32(0xF8)), 7);
        const __m128i g = _mm_slli_epi32(_mm_and_si128(c.g, _mm_set1_epi32(0xF8)), 2);
        const __m128i b = _mm_srli_epi32(c.b, 3);
        Store4x16(p, _mm_or_si128(_mm_or_si128(r, g), b));
    }
#endif
    static Vec4 Read(const std::uint8_t* p, const TargetFormat&)
    {
        const std::uint32_t v = Load16(p);
        const int r = int(((v >> 7) & 0xF8) | ((v >> 12) & 0x07));
        const int g = int(((v >> 2) & 0xF8) | ((v >> 7) & 0x07));
        const int b = int(((v << 3) & 0xF8) | ((v >> 2) & 0x07));
        return Vec4::FromInts(b, g, r, 255);
    }
    static void Write(std::uint8_t* p, std::uint32_t bgra, const TargetFormat&)
    {
        Store16(p, std::uint16_t(((bgra >> 9) & 0x7C00) | ((bgra >> 6) & 0x03E0) | ((bgra >> 3) & 0x001F)));
    }
};

struct Xrgb8888 {
    static constexpr int kBytes = 4;
#if defined(__SSE2__)
    static Quad Read4(const std::uint8_t* p)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i byte = _mm_set1_epi32(0xFF);
        // The top byte is ignored and alpha is given as 255, so a DESTALPHA factor is 1 whatever
        // memory holds.
        return {_mm_cvtepi32_ps(_mm_and_si128(v, byte)), _mm_cvtepi32_ps(Bits(v, 8, 0xFF)),
                _mm_cvtepi32_ps(Bits(v, 16, 0xFF)), _mm_set1_ps(255.0f)};
    }
    static void Write4(std::uint8_t* p, const Quad::Ints& c)
    {
        // There are no masks here: a channel above 255 would corrupt its neighbour.
        const __m128i v = _mm_or_si128(_mm_or_si128(c.b, _mm_slli_epi32(c.g, 8)), _mm_slli_epi32(c.r, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
#endif
    static Vec4 Read(const std::uint8_t* p, const TargetFormat&)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        // Forces alpha to 255, to match Read4.
        return Vec4::FromBgra(v | 0xFF000000u);
    }
    static void Write(std::uint8_t* p, std::uint32_t bgra, const TargetFormat&)
    {
        const std::uint32_t v = bgra & 0x00FFFFFFu;
        std::memcpy(p, &v, 4);
    }
};

struct AnyRgb {
    static constexpr int kBytes = 0; // from the TargetFormat
    static std::uint32_t Raw(const std::uint8_t* p, int bytes)
    {
        // Cleared first because a 2- or 3-byte pixel fills only the low bytes; `bytes` must not
        // exceed 4.
        std::uint32_t v = 0;
        std::memcpy(&v, p, std::size_t(bytes)); // little-endian pixels
        return v;
    }
    static Vec4 Read(const std::uint8_t* p, const TargetFormat& f)
    {
        const std::uint32_t v = Raw(p, f.bytesPerPixel);
        return Vec4::FromInts(f.blue.Read(v), f.green.Read(v), f.red.Read(v), f.alpha.width ? f.alpha.Read(v) : 255);
    }
    static void Write(std::uint8_t* p, std::uint32_t bgra, const TargetFormat& f)
    {
        const std::uint32_t v = f.blue.Place(bgra & 0xFF) | f.green.Place((bgra >> 8) & 0xFF) |
                                f.red.Place((bgra >> 16) & 0xFF) | f.alpha.Place(bgra >> 24);
        // Copies just the pixel's own bytes: with 24-bit pixels a 4-byte store would overwrite the
        // first byte of the next one.
        std::memcpy(p, &v, std::size_t(f.bytesPerPixel));
    }
};

} // namespace platform::d3d
