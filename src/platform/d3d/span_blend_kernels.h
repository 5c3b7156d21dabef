// The blend loop, instantiated per target format and factor pair so that no choice is
// made per pixel.
#pragma once

#include "platform/d3d/span_blend.h"

#include <array>
#include <utility>

namespace platform::d3d {

// Turns a pair of blend factors into a ready-made span routine. LookUpBlendSpan indexes a
// compile-time table of BlendSpan instantiations, one per source and destination factor. With
// SSE2, BlendSpan takes four pixels at a time through Quad registers and leaves the remainder to
// BlendPixels; otherwise BlendPixels does it all. Both paths read the target only when a factor
// needs it, weight source and destination, add them and store through the Format policy, so a
// change to the arithmetic in one must be mirrored in the other.
inline constexpr int kFirstBlend = D3DBLEND_ZERO;
// ZERO is 1 and SRCALPHASAT is 11, which makes 11 factors; the table relies on the values between
// being contiguous.
inline constexpr int kBlendCount = D3DBLEND_SRCALPHASAT - D3DBLEND_ZERO + 1;

// Whether a factor looks at the destination pixel.
constexpr bool ReadsDestination(DWORD factor)
{
    // With a ZERO destination factor the loops skip reading the target on this answer, so every
    // factor that uses d must be listed.
    return factor == D3DBLEND_DESTALPHA || factor == D3DBLEND_INVDESTALPHA || factor == D3DBLEND_DESTCOLOR ||
           factor == D3DBLEND_INVDESTCOLOR || factor == D3DBLEND_SRCALPHASAT;
}

// The factor in 0..1 for source s and destination d (both 0..255).
template <DWORD F> inline Vec4 BlendFactor(Vec4 s, Vec4 d)
{
    const Vec4 scale = Vec4::Splat(1.0f / 255.0f);
    const Vec4 one = Vec4::Splat(1.0f);
    if constexpr (F == D3DBLEND_ZERO)
        return Vec4::Splat(0.0f);
    else if constexpr (F == D3DBLEND_ONE)
        return one;
    else if constexpr (F == D3DBLEND_SRCCOLOR)
        return s * scale;
    else if constexpr (F == D3DBLEND_INVSRCCOLOR)
        return one - s * scale;
    else if constexpr (F == D3DBLEND_SRCALPHA)
        return s.AlphaSplat() * scale;
    else if constexpr (F == D3DBLEND_INVSRCALPHA)
        return one - s.AlphaSplat() * scale;
    else if constexpr (F == D3DBLEND_DESTALPHA)
        return d.AlphaSplat() * scale;
    else if constexpr (F == D3DBLEND_INVDESTALPHA)
        return one - d.AlphaSplat() * scale;
    else if constexpr (F == D3DBLEND_DESTCOLOR)
        return d * scale;
    else if constexpr (F == D3DBLEND_INVDESTCOLOR)
        return one - d * scale;
    else // D3DBLEND_SRCALPHASAT: min(As, 1 - Ad) for colour, 1 for alpha
        return (Min(s.AlphaSplat(), Vec4::Splat(255.0f) - d.AlphaSplat()) * scale).WithAlphaOf(one);
}

// factor x value, skipping the multiply for the constant factors.
template <DWORD F> inline Vec4 Weighted(Vec4 value, Vec4 s, Vec4 d)
{
    // ZERO needs no case of its own: the loops drop a ZERO term before it gets here.
    if constexpr (F == D3DBLEND_ONE)
        return value;
    else
        return value * BlendFactor<F>(s, d);
}

// One pixel at a time: the tail of a span, and formats without a four-pixel path.
template <typename Format, DWORD Src, DWORD Dst>
void BlendPixels(std::uint8_t* target, const float* source, int count, const TargetFormat& format)
{
    // Constant for the fixed formats; AnyRgb has kBytes 0 and takes its step from the format at
    // run time.
    const int step = Format::kBytes ? Format::kBytes : format.bytesPerPixel;
    constexpr bool needsDestination = Dst != D3DBLEND_ZERO || ReadsDestination(Src);
    for (int i = 0; i < count; ++i, target += step, source += 4) {
        const Vec4 s = Vec4::Load(source);
        Vec4 out;
        // Without a read there is no d, so s fills its place below; the chosen factor ignores it.
        if constexpr (!needsDestination) {
            if constexpr (Src == D3DBLEND_ZERO)
                out = Vec4::Splat(0.0f);
            else
                out = Weighted<Src>(s, s, s);
        } else {
            const Vec4 d = Format::Read(target, format);
            // Terms with a ZERO factor are left out, not added as zeros. With SRCALPHA and
            // INVSRCALPHA, source 200 at alpha 51 over 100 gives 200 x 0.2 + 100 x 0.8 = 120.
            if constexpr (Src == D3DBLEND_ZERO)
                out = Weighted<Dst>(d, s, d);
            else if constexpr (Dst == D3DBLEND_ZERO)
                out = Weighted<Src>(s, s, d);
            else
                out = Weighted<Src>(s, s, d) + Weighted<Dst>(d, s, d);
        }
        Format::Write(target, out.ToBgra(), format);
    }
}

#if defined(__SSE2__)

// Four pixels at once, one register per channel: the factors, products and the format
// packing all work on four pixels per instruction.
template <DWORD F> inline Quad BlendFactor4(const Quad& s, const Quad& d)
{
    const __m128 scale = _mm_set1_ps(1.0f / 255.0f);
    const __m128 one = _mm_set1_ps(1.0f);
    auto all = [](__m128 v) { return Quad{v, v, v, v}; };
    auto inv = [&](__m128 v) { return _mm_sub_ps(one, _mm_mul_ps(v, scale)); };
    if constexpr (F == D3DBLEND_ZERO)
        return all(_mm_setzero_ps());
    else if constexpr (F == D3DBLEND_ONE)
        return all(one);
    else if constexpr (F == D3DBLEND_SRCCOLOR)
        return {_mm_mul_ps(s.b, scale), _mm_mul_ps(s.g, scale), _mm_mul_ps(s.r, scale), _mm_mul_ps(s.a, scale)};
    else if constexpr (F == D3DBLEND_INVSRCCOLOR)
        return {inv(s.b), inv(s.g), inv(s.r), inv(s.a)};
    else if constexpr (F == D3DBLEND_SRCALPHA)
        return all(_mm_mul_ps(s.a, scale));
    else if constexpr (F == D3DBLEND_INVSRCALPHA)
        return all(inv(s.a));
    else if constexpr (F == D3DBLEND_DESTALPHA)
        return all(_mm_mul_ps(d.a, scale));
    else if constexpr (F == D3DBLEND_INVDESTALPHA)
        return all(inv(d.a));
    else if constexpr (F == D3DBLEND_DESTCOLOR)
        return {_mm_mul_ps(d.b, scale), _mm_mul_ps(d.g, scale), _mm_mul_ps(d.r, scale), _mm_mul_ps(d.a, scale)};
    else if constexpr (F == D3DBLEND_INVDESTCOLOR)
        return {inv(d.b), inv(d.g), inv(d.r), inv(d.a)};
    else {
        // Source alpha 200 over destination alpha 100 gives min(200, 155) / 255, about 0.61.
        // Formats that read alpha as 255 get 0 for the colour channels here.
        const __m128 f = _mm_mul_ps(_mm_min_ps(s.a, _mm_sub_ps(_mm_set1_ps(255.0f), d.a)), scale);
        return {f, f, f, one};
    }
}

template <DWORD F> inline Quad Weighted4(const Quad& value, const Quad& s, const Quad& d)
{
    if constexpr (F == D3DBLEND_ONE) {
        return value;
    } else {
        const Quad f = BlendFactor4<F>(s, d);
        return {_mm_mul_ps(value.b, f.b), _mm_mul_ps(value.g, f.g), _mm_mul_ps(value.r, f.r), _mm_mul_ps(value.a, f.a)};
    }
}

template <typename Format, DWORD Src, DWORD Dst>
void BlendSpan(std::uint8_t* target, const float* source, int count, const TargetFormat& format)
{
    // AnyRgb has no Read4 or Write4; its zero kBytes removes this loop at compile time.
    if constexpr (Format::kBytes != 0) {
        constexpr bool needsDestination = Dst != D3DBLEND_ZERO || ReadsDestination(Src);
        // A count of 10 runs this twice and leaves 2 pixels; both pointers have moved on by then,
        // so the tail starts at pixel 8.
        for (; count >= 4; count -= 4, target += 4 * Format::kBytes, source += 16) {
            const Quad s = Quad::LoadPixels(source);
            Quad out;
            if constexpr (!needsDestination) {
                out = Src == D3DBLEND_ZERO ? Quad::Zero() : Weighted4<Src>(s, s, s);
            } else {
                const Quad d = Format::Read4(target);
                if constexpr (Src == D3DBLEND_ZERO)
                    out = Weighted4<Dst>(d, s, d);
                else if constexpr (Dst == D3DBLEND_ZERO)
                    out = Weighted4<Src>(s, s, d);
                else
                    out = Weighted4<Src>(s, s, d) + Weighted4<Dst>(d, s, d);
            }
            // Write4 shifts the channels together without masking every excess bit, so they must
            // arrive in 0..255: ONE with ONE can add 200 and 100 to 300, which would spill into
            // the next channel.
            Format::Write4(target, out.ClampedInts());
        }
    }
    BlendPixels<Format, Src, Dst>(target, source, count, format);
}

#else

template <typename Format, DWORD Src, DWORD Dst>
void BlendSpan(std::uint8_t* target, const float* source, int count, const TargetFormat& format)
{
    BlendPixels<Format, Src, Dst>(target, source, count, format);
}

#endif

template <typename Format, std::size_t... I>
constexpr std::array<BlendSpanFn, sizeof...(I)> MakeBlendTable(std::index_sequence<I...>)
{
    // The quotient picks the source factor and the remainder the destination: entry 49 has 49 / 11
    // = 4 and 49 % 11 = 5, which is SRCALPHA with INVSRCALPHA.
    return {&BlendSpan<Format, DWORD(kFirstBlend + I / kBlendCount), DWORD(kFirstBlend + I % kBlendCount)>...};
}

template <typename Format> BlendSpanFn LookUpBlendSpan(D3DBLEND source, D3DBLEND destination)
{
    static constexpr auto table = MakeBlendTable<Format>(std::make_index_sequence<kBlendCount * kBlendCount>());
    const int s = int(source) - kFirstBlend, d = int(destination) - kFirstBlend;
    // Checked before indexing, because D3DBLEND also has values above SRCALPHASAT, which have no
    // row or column.
    if (s < 0 || s >= kBlendCount || d < 0 || d >= kBlendCount)
        return nullptr;
    // Must mirror the order in MakeBlendTable.
    return table[std::size_t(s * kBlendCount + d)];
}

} // namespace platform::d3d
