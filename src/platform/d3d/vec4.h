// Four floats in one SSE register (one pixel's b, g, r, a), with a plain fallback.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::d3d {

#if defined(__SSE2__)

// Does colour arithmetic on four float lanes at once and converts between float lanes and packed
// 32-bit pixels. Vec4 keeps one pixel in a register, so a blend copies alpha across the lanes to
// weight them; Quad keeps four pixels with one register per channel, so alpha is already lined up.
// Values come in through the static makers, pass through operators that return new values, and may
// leave 0..255 on the way, because clamping waits for the conversion back to integers. Without
// SSE2 a second Vec4 offers the same operations on an array, while Quad has no such fallback.
struct Vec4 {
    __m128 v;

    static Vec4 Splat(float x) { return {_mm_set1_ps(x)}; }
    // The setr form takes its arguments in lane order, so b is lane 0 and the first float that
    // Store writes.
    static Vec4 Set(float b, float g, float r, float a) { return {_mm_setr_ps(b, g, r, a)}; }
    // The unaligned load accepts any float address; four floats must be readable there.
    static Vec4 Load(const float* p) { return {_mm_loadu_ps(p)}; }
    static Vec4 FromInts(int b, int g, int r, int a) { return {_mm_cvtepi32_ps(_mm_setr_epi32(b, g, r, a))}; }
    // The bytes of 0xAARRGGBB as lanes b, g, r, a.
    static Vec4 FromBgra(std::uint32_t bgra)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(int(bgra));
        // Interleaving with zero twice widens the bytes to 32 bits without sign extension.
        // 0x80FF4020 becomes 32, 64, 255, 128.
        return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero))};
    }
    void Store(float* p) const { _mm_storeu_ps(p, v); }

    friend Vec4 operator+(Vec4 a, Vec4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend Vec4 operator-(Vec4 a, Vec4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend Vec4 operator*(Vec4 a, Vec4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend Vec4 Min(Vec4 a, Vec4 b) { return {_mm_min_ps(a.v, b.v)}; }
    friend Vec4 Max(Vec4 a, Vec4 b) { return {_mm_max_ps(a.v, b.v)}; }

    // Lane 3 (alpha) in every lane.
    Vec4 AlphaSplat() const { return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))}; }
    // Lanes 0..2 from this, lane 3 from `a`.
    Vec4 WithAlphaOf(Vec4 a) const
    {
        // Only lane 3 is all ones: the and-not keeps this value's other three lanes and the and
        // takes alpha from `a`.
        const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
        return {_mm_or_ps(_mm_andnot_ps(mask, v), _mm_and_ps(mask, a.v))};
    }
    // The scalar read sees lane 0 only, so alpha is moved there first.
    float Alpha() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))); }

    // Clamped to 0..255, rounded to the nearest integer (ties to even), as 0xAARRGGBB.
    std::uint32_t ToBgra() const
    {
        // Clamping comes before the conversion, since a float too large for an int would convert
        // to the most negative one and pack to 0. The order of operands also turns a NaN lane into
        // 0.
        const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
        // Rounds by the current SSE mode, to nearest even by default: 2.5 gives 2 and 3.5 gives 4.
        const __m128i ints = _mm_cvtps_epi32(clamped);
        // Both packs saturate, but lanes in 0..255 pass unchanged. The low four bytes are then b,
        // g, r, a.
        const __m128i words = _mm_packs_epi32(ints, ints);
        return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
};

// Four pixels, one register per channel (b, g, r, a), each lane one pixel.
struct Quad {
    __m128 b, g, r, a;

    static Quad Zero() { return {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()}; }
    // Four pixels stored as b, g, r, a floats each.
    static Quad LoadPixels(const float* p)
    {
        __m128 p0 = _mm_loadu_ps(p), p1 = _mm_loadu_ps(p + 4), p2 = _mm_loadu_ps(p + 8), p3 = _mm_loadu_ps(p + 12);
        // Turns rows into columns: p0 held the first pixel's four channels and now holds the blue
        // of all four pixels.
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        return {p0, p1, p2, p3};
    }
    friend Quad operator+(const Quad& x, const Quad& y)
    {
        return {_mm_add_ps(x.b, y.b), _mm_add_ps(x.g, y.g), _mm_add_ps(x.r, y.r), _mm_add_ps(x.a, y.a)};
    }

    // Channels clamped to 0..255 and rounded to the nearest integer (ties to even).
    struct Ints {
        __m128i b, g, r, a;
    };
    Ints ClampedInts() const
    {
        const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f);
        // The same clamp and rounding as Vec4::ToBgra, but the results stay in 32-bit lanes for
        // the caller to pack.
        auto c = [&](__m128 v) { return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi)); };
        return {c(b), c(g), c(r), c(a)};
    }
};

#else

struct Vec4 {
    float v[4];

    static Vec4 Splat(float x) { return {{x, x, x, x}}; }
    static Vec4 Set(float b, float g, float r, float a) { return {{b, g, r, a}}; }
    static Vec4 Load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    static Vec4 FromInts(int b, int g, int r, int a) { return {{float(b), float(g), float(r), float(a)}}; }
    static Vec4 FromBgra(std::uint32_t c)
    {
        // Alpha needs no mask, as the shift leaves only the top byte.
        return {{float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF), float(c >> 24)}};
    }
    void Store(float* p) const { std::copy(v, v + 4, p); }

    // Applies `op` to each pair of lanes, which gives the operators below the lane-by-lane
    // behaviour of the SSE instructions.
    template <typename Op> static Vec4 Map(Vec4 a, Vec4 b, Op op)
    {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend Vec4 operator+(Vec4 a, Vec4 b)
    {
        return Map(a, b, [](float x, float y) { return x + y; });
    }
    friend Vec4 operator-(Vec4 a, Vec4 b)
    {
        return Map(a, b, [](float x, float y) { return x - y; });
    }
    friend Vec4 operator*(Vec4 a, Vec4 b)
    {
        return Map(a, b, [](float x, float y) { return x * y; });
    }
    friend Vec4 Min(Vec4 a, Vec4 b)
    {
        return Map(a, b, [](float x, float y) { return std::min(x, y); });
    }
    friend Vec4 Max(Vec4 a, Vec4 b)
    {
        return Map(a, b, [](float x, float y) { return std::max(x, y); });
    }

    Vec4 AlphaSplat() const { return Splat(v[3]); }
    Vec4 WithAlphaOf(Vec4 a) const { return {{v[0], v[1], v[2], a.v[3]}}; }
    float Alpha() const { return v[3]; }

    std::uint32_t ToBgra() const
    {
        std::uint32_t out = 0;
        for (int i = 0; i < 4; ++i) {
            const float c = std::clamp(v[i], 0.0f, 255.0f);
            // nearbyint follows the current rounding mode, by default ties to even like the SSE
            // conversion; std::round would turn 2.5 into 3. Lane i lands in byte i, so blue is
            // lowest.
            out |= std::uint32_t(std::nearbyint(c)) << (8 * i);
        }
        return out;
    }
};

#endif

} // namespace platform::d3d
