// Platform-private: per-layout pixel conversion set up once, for loops over many pixels.
#pragma once

#include "platform/channel_width.h"
#include "platform/pixel_layout.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace platform::gdi {

// Little-endian pixel words of 1 to 4 bytes.
template <int Bytes> inline std::uint32_t LoadPixel(const std::uint8_t* p)
{
    if constexpr (Bytes == 1) {
        return *p;
    } else if constexpr (Bytes == 2) {
        std::uint16_t v;
        // Copied rather than read through a cast pointer, because a pixel's address need not be
        // aligned for a 16-bit read.
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bytes == 3) {
        // Built byte by byte: a four-byte read would touch the next pixel, or run past the buffer
        // at the last one.
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    } else {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

// Bits of `raw` above the pixel's size are dropped, and exactly `Bytes` bytes are written, so the
// neighbouring pixel stays intact.
template <int Bytes> inline void StorePixel(std::uint8_t* p, std::uint32_t raw)
{
    if constexpr (Bytes == 1) {
        *p = std::uint8_t(raw);
    } else if constexpr (Bytes == 2) {
        const std::uint16_t v = std::uint16_t(raw);
        std::memcpy(p, &v, 2);
    } else if constexpr (Bytes == 3) {
        p[0] = std::uint8_t(raw);
        p[1] = std::uint8_t(raw >> 8);
        p[2] = std::uint8_t(raw >> 16);
    } else {
        std::memcpy(p, &raw, 4);
    }
}

// For callers that learn the pixel size only at run time. A count other than 1, 2 or 3 is handled
// as 4.
inline std::uint32_t LoadPixelAnySize(const std::uint8_t* p, int bytes)
{
    switch (bytes) {
    case 1:
        return LoadPixel<1>(p);
    case 2:
        return LoadPixel<2>(p);
    case 3:
        return LoadPixel<3>(p);
    default:
        return LoadPixel<4>(p);
    }
}

inline void StorePixelAnySize(std::uint8_t* p, int bytes, std::uint32_t raw)
{
    switch (bytes) {
    case 1:
        return StorePixel<1>(p, raw);
    case 2:
        return StorePixel<2>(p, raw);
    case 3:
        return StorePixel<3>(p, raw);
    default:
        return StorePixel<4>(p, raw);
    }
}

// The same results as RawToRgb/RgbToRaw, with masks turned into shifts and tables up front.
// 8-bit layouts remember recent nearest-colour answers, since pictures repeat colours.
class PixelCodec {
  public:
    // Keeps the palette pointer without copying the entries, so the palette must outlive the
    // codec.
    PixelCodec(const PixelLayout& layout, const std::uint32_t* palette) : layout_(layout), palette_(palette)
    {
        simple_ = !layout.IsPalettised();
        const std::uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
        for (int c = 0; c < 3; ++c) {
            Channel& channel = channels_[c];
            channel.mask = masks[c];
            // For a contiguous mask, shift and width describe the whole channel: 0xF800 gives
            // shift 11 and width 5. The zero test keeps an absent channel from getting a shift of
            // 32.
            channel.shift = masks[c] ? std::countr_zero(masks[c]) : 0;
            channel.width = std::popcount(masks[c]);
            // Wide or absent channels are rare; they take the reference path.
            if (channel.width == 0 || channel.width > 8)
                simple_ = false;
            for (std::uint32_t v = 0; channel.width > 0 && channel.width <= 8 && v < (1u << channel.width); ++v)
                channel.widen[v] = std::uint8_t(WidenTo8(v, channel.width));
        }
        if (layout.IsPalettised() && palette) {
            nearest_ = std::make_unique<std::array<Memo, kMemoSize>>();
            // Marks each slot empty: FromRgb looks up 24-bit colours only, so this key can't match
            // one.
            nearest_->fill(Memo{0xFFFFFFFFu, 0});
        }
    }

    const PixelLayout& Layout() const { return layout_; }

    std::uint32_t ToRgb(std::uint32_t raw) const
    {
        if (!simple_)
            return RawToRgb(layout_, palette_, raw);
        return (std::uint32_t(channels_[0].Decode(raw)) << 16) | (std::uint32_t(channels_[1].Decode(raw)) << 8) |
               channels_[2].Decode(raw);
    }

    // Not const, because a palettised lookup may rewrite a memo slot; threads must not share such
    // a codec without locking.
    std::uint32_t FromRgb(std::uint32_t rgb)
    {
        rgb &= 0xFFFFFF;
        // The alpha bits are all set, so converted pixels come out opaque where the layout has
        // alpha.
        if (simple_)
            return channels_[0].Encode(rgb >> 16) | channels_[1].Encode(rgb >> 8) | channels_[2].Encode(rgb) |
                   layout_.alphaMask;
        if (!nearest_)
            return RgbToRaw(layout_, palette_, rgb);
        // Folds the high colour bits into the 12-bit slot number: 0x800000 lands in slot 16, where
        // its low bits alone would give slot 0.
        Memo& memo = (*nearest_)[(rgb ^ (rgb >> 11) ^ (rgb >> 19)) & (kMemoSize - 1)];
        // Colours that share a slot evict each other, which costs a new search but never gives a
        // wrong answer.
        if (memo.rgb != rgb)
            memo = Memo{rgb, RgbToRaw(layout_, palette_, rgb)};
        return memo.raw;
    }

  private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        int width = 0;
        std::array<std::uint8_t, 256> widen{};

        std::uint8_t Decode(std::uint32_t raw) const { return widen[(raw & mask) >> shift]; }
        // Keeps the top `width` bits, without rounding: with mask 0x07E0, 200 becomes 200 >> 2 =
        // 50, stored as 0x0640. Widths above 8 would make the shift negative, so they must not get
        // here.
        std::uint32_t Encode(std::uint32_t value8) const { return (((value8 & 0xFF) >> (8 - width)) << shift) & mask; }
    };
    struct Memo {
        std::uint32_t rgb;
        std::uint32_t raw;
    };
    // Must stay a power of two, since FromRgb uses kMemoSize - 1 as a bit mask.
    static constexpr std::uint32_t kMemoSize = 4096;

    PixelLayout layout_;
    const std::uint32_t* palette_;
    bool simple_ = false;
    std::array<Channel, 3> channels_;
    std::unique_ptr<std::array<Memo, kMemoSize>> nearest_;
};

} // namespace platform::gdi
