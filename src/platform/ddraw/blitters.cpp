// The fast blitters, one set per pixel size: SSE2 keyed rows, run-walking copies and
// table-driven stretches, whose unkeyed rows take SSSE3 shuffles where they may.
#include "platform/ddraw/blitters.h"

#include "platform/cpu_features.h"
#include "platform/ddraw/key_runs.h"

#include <cstring>
#include <emmintrin.h>
#include <tmmintrin.h>
#include <type_traits>
#include <vector>

namespace platform::ddraw {
namespace {

// Three-byte pixels as a value type, so the templates below serve every pixel size.
struct Pixel24 {
    std::uint8_t b[3];
};

template <typename Pixel> std::uint32_t RawOf(const Pixel& p)
{
    if constexpr (sizeof(Pixel) == 3)
        return std::uint32_t(p.b[0]) | (std::uint32_t(p.b[1]) << 8) | (std::uint32_t(p.b[2]) << 16);
    else
        return std::uint32_t(p);
}

template <typename Pixel> Pixel PixelOf(std::uint32_t raw)
{
    if constexpr (sizeof(Pixel) == 3)
        return Pixel{{std::uint8_t(raw), std::uint8_t(raw >> 8), std::uint8_t(raw >> 16)}};
    else
        return Pixel(raw);
}

template <typename Pixel> const Pixel* SourceRow(const PixelView& v, int x, int y)
{
    return reinterpret_cast<const Pixel*>(v.At(x, y));
}

template <typename Pixel> Pixel* DestRow(const PixelView& v, int x, int y)
{
    return reinterpret_cast<Pixel*>(v.At(x, y));
}

// Copies n bytes of an opaque run. Runs are short (a tile row), so instead of calling
// memcpy we move 16-byte blocks and finish with one block that overlaps the previous
// one; below 16 bytes the same trick with 8, 4 and 2 byte words.
inline void CopyRunBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t n)
{
    if (n >= 16) {
        std::size_t i = 0;
        for (; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
        return;
    }
    auto pair = [&](auto word) {
        using W = decltype(word);
        W head, tail;
        std::memcpy(&head, s, sizeof(W));
        std::memcpy(&tail, s + n - sizeof(W), sizeof(W));
        std::memcpy(d, &head, sizeof(W));
        std::memcpy(d + n - sizeof(W), &tail, sizeof(W));
    };
    if (n >= 8)
        pair(std::uint64_t{});
    else if (n >= 4)
        pair(std::uint32_t{});
    else if (n >= 2)
        pair(std::uint16_t{});
    else if (n == 1)
        d[0] = s[0];
}

template <typename Pixel> void Copy(const PixelView& dest, int x, int y, const PixelView& source, const RECT& r)
{
    const std::size_t bytes = std::size_t(r.Width()) * sizeof(Pixel);
    for (int row = 0; row < r.Height(); ++row)
        std::memcpy(dest.At(x, y + row), source.At(r.left, r.top + row), bytes);
}

// SSE2 compare-and-blend: a lane equal to the key keeps the destination, any other lane
// takes the source, eight 16-bit (or sixteen 8-bit, four 32-bit) pixels per step.
template <typename Pixel> __m128i KeyEquals(__m128i masked, __m128i key)
{
    if constexpr (sizeof(Pixel) == 1)
        return _mm_cmpeq_epi8(masked, key);
    else if constexpr (sizeof(Pixel) == 2)
        return _mm_cmpeq_epi16(masked, key);
    else
        return _mm_cmpeq_epi32(masked, key);
}

template <typename Pixel> __m128i Broadcast(std::uint32_t v)
{
    if constexpr (sizeof(Pixel) == 1)
        return _mm_set1_epi8(char(v));
    else if constexpr (sizeof(Pixel) == 2)
        return _mm_set1_epi16(short(v));
    else
        return _mm_set1_epi32(int(v));
}

template <typename Pixel>
void KeyedCopy(const PixelView& dest, int x, int y, const PixelView& source, const RECT& r, const SourceKey& key)
{
    const int w = r.Width();
    for (int row = 0; row < r.Height(); ++row) {
        const Pixel* s = SourceRow<Pixel>(source, r.left, r.top + row);
        Pixel* d = DestRow<Pixel>(dest, x, y + row);
        int i = 0;
        if constexpr (sizeof(Pixel) != 3) {
            constexpr int kLanes = 16 / sizeof(Pixel);
            const __m128i keyv = Broadcast<Pixel>(key.value);
            const __m128i maskv = Broadcast<Pixel>(key.mask);
            for (; i + kLanes <= w; i += kLanes) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                const __m128i keep = KeyEquals<Pixel>(_mm_and_si128(sv, maskv), keyv);
                const __m128i out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, sv));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
            }
        }
        for (; i < w; ++i)
            if ((RawOf(s[i]) & key.mask) != key.value)
                d[i] = s[i];
    }
}

template <typename Pixel>
void KeyedRunCopy(const PixelView& dest, int x, int y, const PixelView& source, const RECT& r,
                  const std::uint16_t* runs)
{
    // The sheets are larger than the caches, and each tile starts cold: rows further down
    // are asked into the second-level cache from the start, the next few into the first.
    constexpr int kPrefetchRows = 4;
    constexpr int kFarRows = 16;
    const std::size_t rowBytes = std::size_t(r.Width()) * sizeof(Pixel);
    auto fetch = [&](int row, auto hint) {
        const std::uint8_t* at = source.At(r.left, r.top + row);
        for (std::size_t b = 0; b < rowBytes; b += 64)
            _mm_prefetch(reinterpret_cast<const char*>(at + b), decltype(hint)::value);
    };
    constexpr std::integral_constant<decltype(_MM_HINT_T0), _MM_HINT_T0> kFirstLevel;
    constexpr std::integral_constant<decltype(_MM_HINT_T1), _MM_HINT_T1> kSecondLevel;
    for (int row = kPrefetchRows; row < std::min<int>(kFarRows, r.Height()); ++row)
        fetch(row, kSecondLevel);
    for (int row = 0; row < r.Height(); ++row) {
        if (row + kFarRows < r.Height())
            fetch(row + kFarRows, kSecondLevel);
        if (row + kPrefetchRows < r.Height())
            fetch(row + kPrefetchRows, kFirstLevel);
        const std::uint8_t* s = source.At(r.left, r.top + row);
        std::uint8_t* d = dest.At(x, y + row);
        for (int n = *runs++; n > 0; --n, runs += 2)
            CopyRunBytes(d + std::size_t(runs[0]) * sizeof(Pixel), s + std::size_t(runs[0]) * sizeof(Pixel),
                         std::size_t(runs[1]) * sizeof(Pixel));
    }
}

// Source column of every destination column of the clip, computed once per blit.
std::vector<int>& ColumnTable(const RECT& destRect, const RECT& clip, const RECT& sourceRect)
{
    thread_local std::vector<int> columns;
    columns.resize(std::size_t(clip.Width()));
    for (int i = 0; i < clip.Width(); ++i)
        columns[std::size_t(i)] =
            sourceRect.left + NearestSource(clip.left + i - destRect.left, sourceRect.Width(), destRect.Width());
    return columns;
}

// Byte shuffles for an unkeyed stretch row: every 16-byte block of output pixels takes
// its pixels from one 16-byte load of the source row, placed by PSHUFB. Blocks whose
// sources spread wider than one load, or whose load would pass the row's end, are -1
// and copied pixel by pixel.
struct alignas(16) ShuffleMask {
    std::uint8_t bytes[16];
};

struct ShufflePlan {
    std::vector<int> blockSource; // first source column of each block, or -1
    std::vector<ShuffleMask> masks;
};

template <typename Pixel> ShufflePlan& PlanShuffles(const int* cols, int width, int sourceWidth)
{
    constexpr int kLanes = 16 / sizeof(Pixel);
    thread_local ShufflePlan plan;
    const int blocks = width / kLanes;
    plan.blockSource.assign(std::size_t(blocks), -1);
    plan.masks.resize(std::size_t(blocks));
    for (int k = 0; k < blocks; ++k) {
        const int base = cols[k * kLanes];
        if (base + kLanes > sourceWidth)
            continue;
        std::uint8_t* mask = plan.masks[std::size_t(k)].bytes;
        bool fits = true;
        for (int j = 0; j < kLanes && fits; ++j) {
            const int offset = cols[k * kLanes + j] - base;
            fits = offset >= 0 && offset < kLanes;
            for (std::size_t b = 0; b < sizeof(Pixel) && fits; ++b)
                mask[std::size_t(j) * sizeof(Pixel) + b] = std::uint8_t(offset * int(sizeof(Pixel)) + int(b));
        }
        if (!fits)
            continue;
        plan.blockSource[std::size_t(k)] = base;
    }
    return plan;
}

template <typename Pixel>
ORVO_TARGET_SSSE3 void ShuffleRow(Pixel* d, const Pixel* s, const int* cols, int width, const ShufflePlan& plan)
{
    constexpr int kLanes = 16 / sizeof(Pixel);
    const int blocks = width / kLanes;
    for (int k = 0; k < blocks; ++k) {
        const int base = plan.blockSource[std::size_t(k)];
        Pixel* out = d + k * kLanes;
        if (base < 0) {
            for (int j = 0; j < kLanes; ++j)
                out[j] = s[cols[k * kLanes + j]];
            continue;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out),
            _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(plan.masks[std::size_t(k)].bytes))));
    }
    for (int i = blocks * kLanes; i < width; ++i)
        d[i] = s[cols[i]];
}

template <typename Pixel, bool Keyed>
void StretchRows(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                 const RECT& sourceRect, const SourceKey& key)
{
    const std::vector<int>& columns = ColumnTable(destRect, clip, sourceRect);
    const int* cols = columns.data();
    const int w = clip.Width();
    constexpr bool kCanShuffle = !Keyed && sizeof(Pixel) != 3;
    const ShufflePlan* plan = nullptr;
    if constexpr (kCanShuffle)
        if (CanUse(InstructionSet::Ssse3))
            plan = &PlanShuffles<Pixel>(cols, w, source.width);
    int previousSourceRow = -1;
    const Pixel* previousDest = nullptr;
    for (int y = clip.top; y < clip.bottom; ++y) {
        const int sy = sourceRect.top + NearestSource(y - destRect.top, sourceRect.Height(), destRect.Height());
        Pixel* d = DestRow<Pixel>(dest, clip.left, y);
        // Enlarging repeats source rows: an unkeyed repeat is a copy of the row just made.
        if (!Keyed && previousDest && sy == previousSourceRow) {
            std::memcpy(d, previousDest, std::size_t(w) * sizeof(Pixel));
            continue;
        }
        const Pixel* s = SourceRow<Pixel>(source, 0, sy);
        previousSourceRow = sy;
        previousDest = d;
        if constexpr (kCanShuffle) {
            if (plan) {
                ShuffleRow(d, s, cols, w, *plan);
                continue;
            }
        }
        for (int i = 0; i < w; ++i) {
            const Pixel p = s[cols[i]];
            if (Keyed && (RawOf(p) & key.mask) == key.value)
                continue;
            d[i] = p;
        }
    }
}

template <typename Pixel>
void Stretch(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
             const RECT& sourceRect)
{
    StretchRows<Pixel, false>(dest, destRect, clip, source, sourceRect, SourceKey{});
}

template <typename Pixel>
void KeyedStretch(const PixelView& dest, const RECT& destRect, const RECT& clip, const PixelView& source,
                  const RECT& sourceRect, const SourceKey& key)
{
    StretchRows<Pixel, true>(dest, destRect, clip, source, sourceRect, key);
}

template <typename Pixel> void Fill(const PixelView& dest, const RECT& r, std::uint32_t raw)
{
    const Pixel value = PixelOf<Pixel>(raw);
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* d = DestRow<Pixel>(dest, r.left, y);
        for (int i = 0; i < r.Width(); ++i)
            d[i] = value;
    }
}

template <typename Pixel>
constexpr Blitters kBlitters{&Copy<Pixel>,    &KeyedCopy<Pixel>,    &KeyedRunCopy<Pixel>,
                             &Stretch<Pixel>, &KeyedStretch<Pixel>, &Fill<Pixel>};

} // namespace

const Blitters* BlittersFor(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
        return &kBlitters<std::uint8_t>;
    case 2:
        return &kBlitters<std::uint16_t>;
    case 3:
        return &kBlitters<Pixel24>;
    case 4:
        return &kBlitters<std::uint32_t>;
    default:
        return nullptr;
    }
}

} // namespace platform::ddraw
