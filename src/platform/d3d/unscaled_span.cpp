// Integer blending of unscaled texture spans into 5-6-5 targets, one loop per factor pair.
#include "platform/d3d/unscaled_span.h"

#include "platform/cpu_features.h"
#include "platform/d3d/target_format.h"

#include <algorithm>

#include <immintrin.h>

namespace platform::d3d {
namespace {

// x / 255 rounded to nearest for 0 <= x <= 255 * 255, without a divide.
inline std::uint32_t DivideBy255(std::uint32_t x)
{
    // Adding 128 makes the truncating shifts round to nearest, and folding in x >> 8 turns a
    // division by 256 into one by 255. For 255 * 128 = 32640 the sum is 32768, then 32768 + 128 =
    // 32896, and the final shift gives 128.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// texel x scale in 8.8 (the high half of a 16 x 16 product), then rounded to 0..255: the
// same steps as the four-pixel loop, so a span's tail matches its body.
inline std::uint32_t Scaled(std::uint32_t texel, int lane, const std::uint32_t* scale)
{
    // Lane 0 is the lowest byte, blue, and lane 3 the highest, alpha.
    const std::uint32_t value = (texel >> (8 * lane)) & 0xFF;
    // The largest product, 65280 * 65535, still fits 32 unsigned bits. A byte of 255 at scale
    // 32768 gives 32640, plus 128 is 32768, and so 128; at scale 65535 it gives 65279, which
    // rounds back up to 255.
    return ((((value << 8) * scale[lane]) >> 16) + 128) >> 8;
}

// value x factor for the factors this path handles; `alpha` is the shaded source alpha.
template <DWORD F> inline std::uint32_t Weighted(std::uint32_t value, std::uint32_t alpha)
{
    // The last branch takes whatever factor is not named above it, so a new factor needs its own
    // branch or it would be weighted as inverse alpha. The wide forms are built the same way.
    if constexpr (F == D3DBLEND_ZERO)
        return 0;
    else if constexpr (F == D3DBLEND_ONE)
        return value;
    else if constexpr (F == D3DBLEND_SRCALPHA)
        return DivideBy255(value * alpha);
    else // D3DBLEND_INVSRCALPHA
        return DivideBy255(value * (255 - alpha));
}

#if defined(__SSE2__)
// Eight pixels at once, one register per channel in 16-bit lanes: every product below
// fits 16 bits, so eight pixels are multiplied per instruction.
inline __m128i DivideBy255x8(__m128i x)
{
    // The largest input, 255 * 255 = 65025, grows to 65153 here and to 65407 after the fold, so no
    // lane wraps. Lanes may have their top bit set, which is why the shifts must be the logical
    // ones.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Lanes of both arguments must lie in 0..255: then the low half of each product is the whole
// product, and 255 - alpha cannot go negative. The result stays in 0..255 too.
template <DWORD F> inline __m128i Weighted8(__m128i value, __m128i alpha)
{
    if constexpr (F == D3DBLEND_ZERO)
        return _mm_setzero_si128();
    else if constexpr (F == D3DBLEND_ONE)
        return value;
    else if constexpr (F == D3DBLEND_SRCALPHA)
        return DivideBy255x8(_mm_mullo_epi16(value, alpha));
    else
        return DivideBy255x8(_mm_mullo_epi16(value, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// One byte lane of eight 0xAARRGGBB texels, scaled, as eight 16-bit values.
inline __m128i ScaledLane(__m128i first, __m128i second, int lane, std::uint32_t scale)
{
    // Masking after the shift leaves 0..255 in each 32-bit lane, so the signed saturation of the
    // pack below never alters a value and the eight results keep their pixel order.
    const __m128i byte = _mm_set1_epi32(0xFF);
    auto pick = [&](__m128i v) { return _mm_and_si128(_mm_srli_epi32(v, 8 * lane), byte); };
    const __m128i value = _mm_slli_epi16(_mm_packs_epi32(pick(first), pick(second)), 8);
    // The cast only reinterprets the bits: 65535 becomes -1 as a signed lane, and the unsigned
    // multiply reads it as 65535 again.
    const __m128i product = _mm_mulhi_epu16(value, _mm_set1_epi16(std::int16_t(scale)));
    return _mm_srli_epi16(_mm_add_epi16(product, _mm_set1_epi16(128)), 8);
}

// The mask drops the bits of neighbouring channels that the shift brings along.
inline __m128i Bits16(__m128i v, int right, int mask)
{
    return _mm_and_si128(_mm_srli_epi16(v, right), _mm_set1_epi16(std::int16_t(mask)));
}

// Blends whole groups of eight and answers how many pixels that was, 0 when count is below eight.
// The caller must continue from that offset, since this function's own advance of the target
// pointer is not seen outside.
template <DWORD Src, DWORD Dst>
int BlendEight565(std::uint8_t* target, const std::uint32_t* texels, int count, const TexelScale& scale)
{
    const __m128i max = _mm_set1_epi16(255);
    int done = 0;
    for (; done + 8 <= count; done += 8, target += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + done));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + done + 4));
        // Alpha is scaled before the colours because both factors weigh by the shaded alpha, not
        // by the texel's own.
        const __m128i a = ScaledLane(first, second, 3, scale.lane[3]);
        __m128i b = Weighted8<Src>(ScaledLane(first, second, 0, scale.lane[0]), a);
        __m128i g = Weighted8<Src>(ScaledLane(first, second, 1, scale.lane[1]), a);
        __m128i r = Weighted8<Src>(ScaledLane(first, second, 2, scale.lane[2]), a);
        // With a zero destination factor the target is only written, never read.
        if constexpr (Dst != D3DBLEND_ZERO) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
            // Five bits widen to eight by repeating their top bits below them, so full intensity
            // stays full: blue 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
            const __m128i db =
                _mm_or_si128(_mm_and_si128(_mm_slli_epi16(d, 3), _mm_set1_epi16(0xF8)), Bits16(d, 2, 0x07));
            // Green has six bits, so only its top two are repeated.
            const __m128i dg = _mm_or_si128(Bits16(d, 3, 0xFC), Bits16(d, 9, 0x03));
            // Red sits in the top five bits, so the shift by 13 leaves just its upper three and
            // needs no mask.
            const __m128i dr = _mm_or_si128(Bits16(d, 8, 0xF8), _mm_srli_epi16(d, 13));
            // Two weighted values add up to 510 at most, well inside a signed lane, so the signed
            // minimum clamps correctly: 200 + 100 ends as 255.
            b = _mm_min_epi16(_mm_add_epi16(b, Weighted8<Dst>(db, a)), max);
            g = _mm_min_epi16(_mm_add_epi16(g, Weighted8<Dst>(dg, a)), max);
            r = _mm_min_epi16(_mm_add_epi16(r, Weighted8<Dst>(dr, a)), max);
        }
        // Low bits are cut off, not rounded, and must be masked out before the shifts or they
        // would spill into the channel below. Red 200, green 100, blue 50 pack as 0xC800 | 0x0320
        // | 6 = 0xCB26.
        const __m128i packed = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), 8),
                                                         _mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0xFC)), 3)),
                                            _mm_srli_epi16(b, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), packed);
    }
    return done;
}
#endif

#if ORVO_AVX2_FORMS
// The same steps as BlendEight565, sixteen pixels at once.
ORVO_TARGET_AVX2 inline __m256i DivideBy255x16(__m256i x)
{
    // Same bounds as the eight-lane form: the sums peak at 65407 and never wrap.
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

template <DWORD F> ORVO_TARGET_AVX2 inline __m256i Weighted16(__m256i value, __m256i alpha)
{
    if constexpr (F == D3DBLEND_ZERO)
        return _mm256_setzero_si256();
    else if constexpr (F == D3DBLEND_ONE)
        return value;
    else if constexpr (F == D3DBLEND_SRCALPHA)
        return DivideBy255x16(_mm256_mullo_epi16(value, alpha));
    else
        return DivideBy255x16(_mm256_mullo_epi16(value, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Pixel order inside the sixteen-pixel registers below: 0-3, 8-11, 4-7, 12-15. That is
// the order in which the texels' byte lanes come out of the shuffles, and one swap of the
// middle quarters turns target pixels into it and back.
ORVO_TARGET_AVX2 inline __m256i SwapMiddleQuarters(__m256i v)
{
    // 0xD8 selects quarters 0, 2, 1, 3. Exchanging the middle two is its own inverse, which lets
    // one function serve both the load and the store.
    return _mm256_permute4x64_epi64(v, 0xD8);
}

// The b, g, r and a bytes of sixteen 0xAARRGGBB texels as 16-bit lanes, scaled unless
// every multiplier is one (65535 leaves a byte as it is).
template <bool ScaleIsOne>
ORVO_TARGET_AVX2 inline void TexelLanes16(const std::uint32_t* texels, const TexelScale& scale, __m256i (&lane)[4])
{
    // Per 128-bit half: its four texels' blues then greens, or reds then alphas.
    constexpr char z = char(0x80);
    // The byte shuffle works within each 128-bit half, hence the repeated pattern, and an index
    // with its top bit set writes zero, which widens each byte to a 16-bit lane.
    const __m256i blueGreen = _mm256_setr_epi8(0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13, z, //
                                               0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13, z);
    const __m256i redAlpha = _mm256_setr_epi8(2, z, 6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15, z, //
                                              2, z, 6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15, z);
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 8));
    const __m256i bgFirst = _mm256_shuffle_epi8(first, blueGreen), bgSecond = _mm256_shuffle_epi8(second, blueGreen);
    const __m256i raFirst = _mm256_shuffle_epi8(first, redAlpha), raSecond = _mm256_shuffle_epi8(second, redAlpha);
    // The unpack joins 64-bit quarters within each half: the low half receives blues 0-3 and 8-11,
    // the high half 4-7 and 12-15.
    lane[0] = _mm256_unpacklo_epi64(bgFirst, bgSecond);
    lane[1] = _mm256_unpackhi_epi64(bgFirst, bgSecond);
    lane[2] = _mm256_unpacklo_epi64(raFirst, raSecond);
    lane[3] = _mm256_unpackhi_epi64(raFirst, raSecond);
    if constexpr (!ScaleIsOne) {
        for (int i = 0; i < 4; ++i) {
            const __m256i product =
                _mm256_mulhi_epu16(_mm256_slli_epi16(lane[i], 8), _mm256_set1_epi16(std::int16_t(scale.lane[i])));
            lane[i] = _mm256_srli_epi16(_mm256_add_epi16(product, _mm256_set1_epi16(128)), 8);
        }
    }
}

ORVO_TARGET_AVX2 inline __m256i Bits16x16(__m256i v, int right, int mask)
{
    // The shift count is passed in a register, so it need not be a compile-time constant.
    return _mm256_and_si256(_mm256_srl_epi16(v, _mm_cvtsi32_si128(right)), _mm256_set1_epi16(std::int16_t(mask)));
}

// ScaleIsOne may be true only when all four multipliers are 65535, because it skips the scaling of
// every lane.
template <DWORD Src, DWORD Dst, bool ScaleIsOne>
ORVO_TARGET_AVX2 int BlendSixteen565(std::uint8_t* target, const std::uint32_t* texels, int count,
                                     const TexelScale& scale)
{
    const __m256i max = _mm256_set1_epi16(255);
    int done = 0;
    for (; done + 16 <= count; done += 16, target += 32) {
        __m256i lane[4];
        TexelLanes16<ScaleIsOne>(texels + done, scale, lane);
        const __m256i a = lane[3];
        __m256i b = Weighted16<Src>(lane[0], a);
        __m256i g = Weighted16<Src>(lane[1], a);
        __m256i r = Weighted16<Src>(lane[2], a);
        if constexpr (Dst != D3DBLEND_ZERO) {
            // Target pixels must be in the same order as the texel lanes before they are combined,
            // or pixels 4-7 would blend with texels 8-11.
            const __m256i d = SwapMiddleQuarters(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(target)));
            const __m256i db = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(d, 3), _mm256_set1_epi16(0xF8)),
                                               Bits16x16(d, 2, 0x07));
            const __m256i dg = _mm256_or_si256(Bits16x16(d, 3, 0xFC), Bits16x16(d, 9, 0x03));
            const __m256i dr = _mm256_or_si256(Bits16x16(d, 8, 0xF8), _mm256_srli_epi16(d, 13));
            b = _mm256_min_epi16(_mm256_add_epi16(b, Weighted16<Dst>(db, a)), max);
            g = _mm256_min_epi16(_mm256_add_epi16(g, Weighted16<Dst>(dg, a)), max);
            r = _mm256_min_epi16(_mm256_add_epi16(r, Weighted16<Dst>(dr, a)), max);
        }
        const __m256i packed =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, _mm256_set1_epi16(0xF8)), 8),
                                            _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3)),
                            _mm256_srli_epi16(b, 3));
        // The second swap restores memory order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), SwapMiddleQuarters(packed));
    }
    return done;
}
#endif

// The pixels a wide loop leaves over, one at a time.
template <DWORD Src, DWORD Dst>
void BlendTail565(std::uint8_t* target, const std::uint32_t* texels, int count, const TexelScale& texelScale)
{
    // The multipliers live in locals: stores to the target could otherwise alias them.
    const std::uint32_t scale[4] = {texelScale.lane[0], texelScale.lane[1], texelScale.lane[2], texelScale.lane[3]};
    for (int i = 0; i < count; ++i, target += 2) {
        const std::uint32_t texel = texels[i];
        const std::uint32_t a = Scaled(texel, 3, scale);
        // Half-transparent white over white shows the rounding: with alpha 128 the source gives
        // 128, the destination's 255 * 127 gives 127, and the sum is 255 again.
        std::uint32_t b = Weighted<Src>(Scaled(texel, 0, scale), a);
        std::uint32_t g = Weighted<Src>(Scaled(texel, 1, scale), a);
        std::uint32_t r = Weighted<Src>(Scaled(texel, 2, scale), a);
        if constexpr (Dst != D3DBLEND_ZERO) {
            const std::uint32_t d = Load16(target);
            // The widening, clamping and packing here must stay in step with the wide loops, or
            // the last pixels of a span would differ visibly from the rest.
            b += Weighted<Dst>(((d << 3) & 0xF8) | ((d >> 2) & 0x07), a);
            g += Weighted<Dst>(((d >> 3) & 0xFC) | ((d >> 9) & 0x03), a);
            r += Weighted<Dst>(((d >> 8) & 0xF8) | (d >> 13), a);
            b = std::min(b, 255u);
            g = std::min(g, 255u);
            r = std::min(r, 255u);
        }
        Store16(target, std::uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)));
    }
}

template <DWORD Src, DWORD Dst>
void BlendUnscaled565(std::uint8_t* target, const std::uint32_t* texels, int count, const TexelScale& scale)
{
    // Without SSE2 this stays 0 and the tail loop draws the whole span.
    int done = 0;
#if defined(__SSE2__)
    done = BlendEight565<Src, Dst>(target, texels, count, scale);
#endif
    // The target advances two bytes per pixel, the texels one element: of 13 pixels, eight are
    // done above and the tail starts at byte 16 and texel 8.
    BlendTail565<Src, Dst>(target + 2 * done, texels + done, count - done, scale);
}

#if ORVO_AVX2_FORMS
// Works through ever narrower loops: 29 pixels go as 16, then 8, then 5.
template <DWORD Src, DWORD Dst>
ORVO_TARGET_AVX2 void BlendUnscaled565Avx2(std::uint8_t* target, const std::uint32_t* texels, int count,
                                           const TexelScale& scale)
{
    // Tested once per span, so the pixel loop itself carries no branch for it.
    const bool scaleIsOne =
        scale.lane[0] == 65535 && scale.lane[1] == 65535 && scale.lane[2] == 65535 && scale.lane[3] == 65535;
    int done = scaleIsOne ? BlendSixteen565<Src, Dst, true>(target, texels, count, scale)
                          : BlendSixteen565<Src, Dst, false>(target, texels, count, scale);
    // The eight-pixel loop counts from its own start, so its answer is added to the total.
    done += BlendEight565<Src, Dst>(target + 2 * done, texels + done, count - done, scale);
    BlendTail565<Src, Dst>(target + 2 * done, texels + done, count - done, scale);
}
#endif

template <DWORD Src, DWORD Dst> UnscaledSpanFn Routine()
{
#if ORVO_AVX2_FORMS
    // The choice is made at run time, since executing AVX2 instructions on a processor without
    // them would fault.
    if (CanUse(InstructionSet::Avx2))
        return &BlendUnscaled565Avx2<Src, Dst>;
#endif
    return &BlendUnscaled565<Src, Dst>;
}

// Turns the run-time destination factor into a template argument, which the weighting needs to
// pick its branch at compile time. Factors not listed, D3DBLEND_SRCALPHA among them, answer null.
template <DWORD Src> UnscaledSpanFn ForDestination(D3DBLEND destination)
{
    switch (destination) {
    case D3DBLEND_ZERO:
        return Routine<Src, D3DBLEND_ZERO>();
    case D3DBLEND_ONE:
        return Routine<Src, D3DBLEND_ONE>();
    case D3DBLEND_INVSRCALPHA:
        return Routine<Src, D3DBLEND_INVSRCALPHA>();
    default:
        return nullptr;
    }
}

} // namespace

// Two source factors times three destination factors give six routines. The shifts and masks above
// are fixed to the 5-6-5 layout, so every other target kind must be turned away here.
UnscaledSpanFn FindUnscaledSpan(TargetKind kind, D3DBLEND source, D3DBLEND destination)
{
    if (kind != TargetKind::Rgb565)
        return nullptr;
    switch (source) {
    case D3DBLEND_ONE:
        return ForDestination<D3DBLEND_ONE>(destination);
    case D3DBLEND_SRCALPHA:
        return ForDestination<D3DBLEND_SRCALPHA>(destination);
    default:
        return nullptr;
    }
}

} // namespace platform::d3d
