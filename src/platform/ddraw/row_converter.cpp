// Exact table-driven conversion of pixel rows between two layouts.
#include "platform/ddraw/row_converter.h"

#include "platform/cpu_features.h"

#include <bit>
#include <cstring>
#include <immintrin.h>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace platform::ddraw {
namespace {

// The slow path through 0x00RRGGBB that defines the right answer: Build fills the tables from it
// and checks them against it. Only the source side gets a palette, since Build turns palettised
// destinations away.
std::uint32_t ReferenceConvert(const PixelLayout& from, const PixelLayout& to, const std::uint32_t* palette,
                               std::uint32_t raw)
{
    return RgbToRaw(to, nullptr, RawToRgb(from, palette, raw));
}

// Gives std::map an ordering over layouts. All five fields take part, so layouts that differ only
// in their alpha mask get separate converters.
auto KeyOf(const PixelLayout& l)
{
    return std::make_tuple(l.bitsPerPixel, l.redMask, l.greenMask, l.blueMask, l.alphaMask);
}

// `high` is read only for two-byte sources. `count` is in pixels, and a null `key` converts every
// one of them.
template <typename Out>
void ConvertPixels(const std::array<std::uint32_t, 256>& low, const std::array<std::uint32_t, 256>& high, int inBytes,
                   std::uint8_t* dest, const std::uint8_t* source, int count, const SourceKey* key)
{
    Out* out = reinterpret_cast<Out*>(dest);
    for (int i = 0; i < count; ++i) {
        std::uint32_t raw = source[std::size_t(i) * std::size_t(inBytes)];
        std::uint32_t value = low[raw];
        if (inBytes == 2) {
            const std::uint32_t hi = source[std::size_t(i) * 2 + 1];
            raw |= hi << 8;
            value |= high[hi];
        }
        // The key is compared with the source pixel before conversion, so its mask and value are
        // in the source layout. A match leaves the destination pixel as it was.
        if (key && (raw & key->mask) == key->value)
            continue;
        out[i] = Out(value);
    }
}

// Widening a channel of w bits to 8 repeats its top bits below it:
// c << (8 - w) | c >> (2w - 8), which is floor(c x (2^w + 1) x 2^(8 - 2w)). With the channel
// moved up to the top of a 16-bit lane (c x 2^(16 - w)) one unsigned high multiply by
// (2^w + 1) x 2^(8 - w) gives exactly that.
template <typename Channel>
int WidenEight(std::uint8_t* dest, const std::uint8_t* source, int count, const Channel& red, const Channel& green,
               const Channel& blue)
{
    // For a 5-bit red at mask 0xF800, raise is 0 and the multiplier is 33 x 8 = 264. The channel
    // value 16 sits in the lane as 32768, and 32768 x 264 >> 16 = 132, the same as 16 << 3 | 16 >>
    // 2.
    auto widen = [](__m128i p, const Channel& c) {
        const __m128i top = _mm_sll_epi16(_mm_and_si128(p, _mm_set1_epi16(short(c.mask))), _mm_cvtsi32_si128(c.raise));
        return _mm_mulhi_epu16(top, _mm_set1_epi16(short(c.multiplier)));
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + std::size_t(i) * 2));
        const __m128i r = widen(p, red);
        // Blue fills the low byte of each lane and green the high one, while `r` holds red under a
        // zero byte. Interleaving the two puts 0x00RRGGBB in each 32-bit pixel.
        const __m128i gb = _mm_or_si128(widen(p, blue), _mm_slli_epi16(widen(p, green), 8));
        auto* out = reinterpret_cast<__m128i*>(dest + std::size_t(i) * 4);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(gb, r));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(gb, r));
    }
    return i;
}

#if ORVO_AVX2_FORMS
template <typename Channel> ORVO_TARGET_AVX2 inline __m256i WidenChannel16(__m256i p, const Channel& c)
{
    const __m256i top =
        _mm256_sll_epi16(_mm256_and_si256(p, _mm256_set1_epi16(short(c.mask))), _mm_cvtsi32_si128(c.raise));
    return _mm256_mulhi_epu16(top, _mm256_set1_epi16(short(c.multiplier)));
}

// Returns how many pixels it converted, a multiple of sixteen; the caller must finish the rest.
template <typename Channel>
ORVO_TARGET_AVX2 int WidenSixteen(std::uint8_t* dest, const std::uint8_t* source, int count, const Channel& red,
                                  const Channel& green, const Channel& blue)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // Unpacking works within 128-bit halves: pixels 4-7 swap places with 8-11 first.
        const __m256i p = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + std::size_t(i) * 2)), 0xD8);
        const __m256i r = WidenChannel16(p, red);
        const __m256i gb = _mm256_or_si256(WidenChannel16(p, blue), _mm256_slli_epi16(WidenChannel16(p, green), 8));
        auto* out = reinterpret_cast<__m256i*>(dest + std::size_t(i) * 4);
        _mm256_storeu_si256(out, _mm256_unpacklo_epi16(gb, r));
        _mm256_storeu_si256(out + 1, _mm256_unpackhi_epi16(gb, r));
    }
    return i;
}
#endif

} // namespace

bool RowConverter::Build(const PixelLayout& from, const PixelLayout& to, const std::uint32_t* palette)
{
    sourceBytes_ = from.BytesPerPixel();
    destBytes_ = to.BytesPerPixel();
    // Find rebuilds the same palette converter again and again, so no earlier state may carry
    // over.
    widen_ = false;
    if ((sourceBytes_ != 1 && sourceBytes_ != 2) || (destBytes_ != 2 && destBytes_ != 4) || to.IsPalettised())
        return false;
    if (sourceBytes_ == 1) {
        if (!from.IsPalettised())
            return false;
        for (std::uint32_t i = 0; i < 256; ++i)
            low_[i] = ReferenceConvert(from, to, palette, i);
        // A one-byte source never reaches the high table.
        high_.fill(0);
        return true;
    }
    // Each entry is the conversion of a pixel whose other byte is zero. In 5-6-5, full green
    // 0x07E0 straddles the bytes: 0xE0 gives 0x1C and 0x07 gives 0xE3 when widening repeats the
    // top bits, and their OR is 0xFF.
    for (std::uint32_t b = 0; b < 256; ++b) {
        low_[b] = ReferenceConvert(from, to, nullptr, b);
        high_[b] = ReferenceConvert(from, to, nullptr, b << 8);
    }
    // Only exact when each channel's conversion splits by byte; check every value once.
    for (std::uint32_t v = 0; v < 65536; ++v)
        if ((low_[v & 0xFF] | high_[v >> 8]) != ReferenceConvert(from, to, nullptr, v))
            return false;
    // Must come after the tables are filled, because the widening is checked against them. A false
    // answer here only means that Convert stays with the tables.
    widen_ = PrepareWidening(from, to);
    return true;
}

bool RowConverter::PrepareWidening(const PixelLayout& from, const PixelLayout& to)
{
    if (!(to == PixelLayout::Xrgb8888()))
        return false;
    auto channel = [](std::uint32_t mask, Channel& c) {
        const int width = std::popcount(mask);
        // Below 4 bits one repeat of the channel does not fill 8 bits, and above 8 the shift by 8
        // - width would be negative.
        if (width < 4 || width > 8)
            return false;
        // Green in 5-6-5, mask 0x07E0, has width 6 and 5 zero bits below it: raise is 16 - 6 - 5 =
        // 5 and the multiplier 65 << 2 = 260.
        c = {std::uint16_t(mask), 16 - width - std::countr_zero(mask), ((1 << width) + 1) << (8 - width)};
        return true;
    };
    if (!channel(from.redMask, red_) || !channel(from.greenMask, green_) || !channel(from.blueMask, blue_))
        return false;
    // Trust the shifts only where they give what the tables give. Whether they do is the
    // channels' property, shown by the eight-pixel steps whatever the ceiling: converters
    // are kept, and the answer must not hang on what was allowed when one was first made.
    std::vector<std::uint16_t> all(65536);
    for (std::uint32_t v = 0; v < 65536; ++v)
        all[v] = std::uint16_t(v);
    // 65536 is a multiple of eight, so no pixel falls through to the table loop at the end of
    // WidenToXrgb, where the tables would only be compared with themselves.
    std::vector<std::uint32_t> out(65536);
    WidenToXrgb(reinterpret_cast<std::uint8_t*>(out.data()), reinterpret_cast<const std::uint8_t*>(all.data()), 65536,
                false);
    for (std::uint32_t v = 0; v < 65536; ++v)
        if (out[v] != (low_[v & 0xFF] | high_[v >> 8]))
            return false;
    return true;
}

// Each stage takes up where the one before stopped. With `sixteen` set and AVX2 compiled in, 29
// pixels go as 16, then 8, then 5 through the tables.
void RowConverter::WidenToXrgb(std::uint8_t* dest, const std::uint8_t* source, int count, bool sixteen) const
{
    // Copies in locals: stores through `dest` could alias the members as far as the
    // compiler knows.
    const Channel red = red_, green = green_, blue = blue_;
    int i = 0;
#if ORVO_AVX2_FORMS
    if (sixteen)
        i = WidenSixteen(dest, source, count, red, green, blue);
#else
    (void)sixteen;
#endif
    i += WidenEight(dest + std::size_t(i) * 4, source + std::size_t(i) * 2, count - i, red, green, blue);
    ConvertPixels<std::uint32_t>(low_, high_, 2, dest + std::size_t(i) * 4, source + std::size_t(i) * 2, count - i,
                                 nullptr);
}

// Null has two meanings here: the layouts are equal and need no conversion, or the pair has no
// exact table. The caller has to tell them apart.
const RowConverter* RowConverter::Find(const PixelLayout& from, const PixelLayout& to, const std::uint32_t* palette)
{
    if (from == to)
        return nullptr;
    if (from.IsPalettised()) {
        // Rebuilt on every call, since the palette's colours may have changed under the same
        // layouts. That overwrites the tables behind the pointer handed out before.
        thread_local RowConverter paletteConverter;
        return palette && paletteConverter.Build(from, to, palette) ? &paletteConverter : nullptr;
    }
    using Key = std::pair<decltype(KeyOf(from)), decltype(KeyOf(to))>;
    // One cache per thread needs no lock, but a converter must not be used after the thread that
    // found it has ended.
    thread_local std::map<Key, std::unique_ptr<RowConverter>> cache;
    // A pair that fails to build keeps its null entry, so the check over all 65536 values is not
    // repeated for each row or blit.
    auto [it, added] = cache.try_emplace(Key{KeyOf(from), KeyOf(to)});
    if (added) {
        auto converter = std::make_unique<RowConverter>();
        if (converter->Build(from, to, nullptr))
            it->second = std::move(converter);
    }
    return it->second.get();
}

void RowConverter::Convert(std::uint8_t* dest, const std::uint8_t* source, int count) const
{
    // The instruction set is asked for at each call, not stored, so a kept converter follows the
    // current limit.
    if (widen_)
        WidenToXrgb(dest, source, count, CanUse(InstructionSet::Avx2));
    else if (destBytes_ == 2)
        ConvertPixels<std::uint16_t>(low_, high_, sourceBytes_, dest, source, count, nullptr);
    else
        ConvertPixels<std::uint32_t>(low_, high_, sourceBytes_, dest, source, count, nullptr);
}

// Stays with the tables even where `widen_` is set: the wide steps store whole blocks of pixels
// and could not leave the keyed ones untouched.
void RowConverter::ConvertKeyed(std::uint8_t* dest, const std::uint8_t* source, int count, const SourceKey& key) const
{
    if (destBytes_ == 2)
        ConvertPixels<std::uint16_t>(low_, high_, sourceBytes_, dest, source, count, &key);
    else
        ConvertPixels<std::uint32_t>(low_, high_, sourceBytes_, dest, source, count, &key);
}

} // namespace platform::ddraw
