// Opaque-run lists of keyed sources, found from the pixels and kept per rectangle.
#include "platform/ddraw/key_runs.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::ddraw {
namespace {

constexpr std::uint64_t LowBits(int n)
{
    return n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
}

bool IsKeyedAt(const std::uint8_t* p, int bytes, const SourceKey& key)
{
    std::uint32_t raw = 0;
    std::memcpy(&raw, p, std::size_t(bytes)); // little-endian: the pixel's low bytes first
    return (raw & key.mask) == key.value;
}

// Bit i is set when pixel i of the n (at most 64) pixels from `p` is opaque. Sixteen
// pixels at a time for the 2- and 4-byte layouts: the comparisons are narrowed to one
// byte per pixel with saturating packs (all ones stay all ones), so one movemask gives
// sixteen answers.
std::uint64_t OpaqueBits(const std::uint8_t* p, int n, int bytes, const SourceKey& key)
{
    std::uint64_t keyed = 0;
    int i = 0;
    if (bytes == 2) {
        const __m128i mask = _mm_set1_epi16(short(key.mask));
        const __m128i value = _mm_set1_epi16(short(key.value));
        for (; i + 16 <= n; i += 16) {
            const auto* at = reinterpret_cast<const __m128i*>(p + std::size_t(i) * 2);
            const __m128i a = _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(at), mask), value);
            const __m128i b = _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(at + 1), mask), value);
            keyed |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
        }
    } else if (bytes == 4) {
        const __m128i mask = _mm_set1_epi32(int(key.mask));
        const __m128i value = _mm_set1_epi32(int(key.value));
        for (; i + 16 <= n; i += 16) {
            const auto* at = reinterpret_cast<const __m128i*>(p + std::size_t(i) * 4);
            auto test = [&](int k) { return _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(at + k), mask), value); };
            const __m128i low = _mm_packs_epi32(test(0), test(1));
            const __m128i high = _mm_packs_epi32(test(2), test(3));
            keyed |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << i;
        }
    }
    for (; i < n; ++i)
        if (IsKeyedAt(p + std::size_t(i) * std::size_t(bytes), bytes, key))
            keyed |= std::uint64_t(1) << i;
    return ~keyed & LowBits(n);
}

} // namespace

void AppendRowRuns(const PixelView& pixels, const SourceKey& key, int y, int left, int right,
                   std::vector<std::uint16_t>& out)
{
    const std::size_t countAt = out.size();
    out.push_back(0);
    auto emit = [&](int start, int length) {
        out.push_back(std::uint16_t(start));
        out.push_back(std::uint16_t(length));
        ++out[countAt];
    };
    const int bytes = pixels.layout.BytesPerPixel();
    const std::uint8_t* row = pixels.At(left, y);
    const int width = right - left;
    int open = -1; // start of a run still going at the end of the last chunk
    for (int base = 0; base < width; base += 64) {
        const int n = std::min(64, width - base);
        const std::uint64_t opaque = OpaqueBits(row + std::size_t(base) * std::size_t(bytes), n, bytes, key);
        // Bits at and above n are clear in `opaque`, so a run reaching the end of the last
        // chunk ends at n; only a full chunk can hand a run on to the next.
        int i = 0;
        while (i < n) {
            if (open < 0) {
                const std::uint64_t rest = opaque >> i << i;
                if (!rest)
                    break;
                i = std::countr_zero(rest);
                open = base + i;
            }
            const std::uint64_t keyedRest = ~opaque >> i << i;
            if (!keyedRest)
                break;
            i = std::countr_zero(keyedRest);
            emit(open, base + i - open);
            open = -1;
        }
    }
    if (open >= 0)
        emit(open, width - open);
}

std::size_t KeyRunTable::HashOf(const RectKey& k)
{
    std::uint64_t h = std::uint32_t(k.left) | (std::uint64_t(std::uint32_t(k.top)) << 32);
    h ^= (std::uint64_t(std::uint32_t(k.right)) | (std::uint64_t(std::uint32_t(k.bottom)) << 32)) *
         0x9E3779B97F4A7C15ull;
    h *= 0xBF58476D1CE4E5B9ull;
    return std::size_t(h ^ (h >> 31));
}

KeyRunTable::Slot& KeyRunTable::SlotFor(const RectKey& k)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(k) & mask;
    while (slots_[i].offset != kNoList && !(slots_[i].rect == k))
        i = (i + 1) & mask;
    return slots_[i];
}

void KeyRunTable::Grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.offset != kNoList)
            SlotFor(s.rect) = s;
}

void KeyRunTable::Clear()
{
    if (lists_ == 0)
        return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    words_.clear();
    lists_ = 0;
}

void KeyRunTable::Invalidate()
{
    Clear();
}

std::size_t KeyRunTable::HeldBytes() const
{
    return slots_.capacity() * sizeof(Slot) + (words_.capacity() + scratch_.capacity()) * sizeof(std::uint16_t);
}

const std::uint16_t* KeyRunTable::RunsOf(const PixelView& pixels, const SourceKey& key, const RECT& rect)
{
    // Lists go when the pixels' size or the key change (the owner tells us of new pixels):
    // one found is up to date.
    if (pixels.width != width_ || pixels.height != height_) {
        width_ = pixels.width;
        height_ = pixels.height;
        Clear();
    }
    if (key.value != builtFor_.value || key.mask != builtFor_.mask) {
        builtFor_ = key;
        Clear();
    }
    if (slots_.empty())
        Grow();
    const RectKey k{rect.left, rect.top, rect.right, rect.bottom};
    Slot* slot = &SlotFor(k);
    if (slot->offset == kNoList) {
        // Found into a scratch list first, so the block's limit is kept exactly: it never
        // grows past it, and its capacity never doubles past it.
        scratch_.clear();
        for (int y = rect.top; y < rect.bottom; ++y)
            AppendRowRuns(pixels, key, y, rect.left, rect.right, scratch_);
        if (lists_ >= kMostLists || words_.size() + scratch_.size() > kMostWords) {
            Clear();
            slot = &SlotFor(k);
        } else if (2 * std::size_t(lists_ + 1) > slots_.size()) {
            Grow();
            slot = &SlotFor(k);
        }
        const std::size_t needed = words_.size() + scratch_.size();
        if (needed > words_.capacity())
            words_.reserve(std::max(needed, std::min(kMostWords, 2 * words_.capacity())));
        slot->rect = k;
        slot->offset = std::uint32_t(words_.size());
        ++lists_;
        words_.insert(words_.end(), scratch_.begin(), scratch_.end());
    }
    return words_.data() + slot->offset;
}

} // namespace platform::ddraw
