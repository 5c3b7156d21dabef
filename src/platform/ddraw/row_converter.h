// Exact table-driven conversion of pixel rows between two layouts, for the common pairs
// (16-bit and palettised sources into 16- or 32-bit destinations).
#pragma once

#include "platform/ddraw/blit_geometry.h"

#include <array>
#include <cstdint>

namespace platform::ddraw {

// A 16-bit pixel converts as the OR of one entry per byte; a palettised pixel through one
// entry. The tables are made from the reference conversions and used only where they
// agree with them on every value.
class RowConverter {
  public:
    // A converter for the pair, or null when no exact table exists. Palettised sources
    // need their palette; the answer stays valid until the next call on this thread.
    static const RowConverter* Find(const PixelLayout& from, const PixelLayout& to, const std::uint32_t* palette);

    void Convert(std::uint8_t* dest, const std::uint8_t* source, int count) const;
    void ConvertKeyed(std::uint8_t* dest, const std::uint8_t* source, int count, const SourceKey& key) const;

  private:
    // One channel of a 16-bit pixel, for widening to 8 bits.
    struct Channel {
        std::uint16_t mask = 0;
        int raise = 0;      // left shift that puts the channel's top bit at bit 15
        int multiplier = 0; // (2^w + 1) x 2^(8 - w) for a channel of w bits
    };

    bool Build(const PixelLayout& from, const PixelLayout& to, const std::uint32_t* palette);
    bool PrepareWidening(const PixelLayout& from, const PixelLayout& to);
    // Sixteen pixels a step (AVX2) first where `sixteen`, then eight, then one at a time.
    void WidenToXrgb(std::uint8_t* dest, const std::uint8_t* source, int count, bool sixteen) const;

    int sourceBytes_ = 0;
    int destBytes_ = 0;
    std::array<std::uint32_t, 256> low_{};
    std::array<std::uint32_t, 256> high_{};
    // 16-bit into XRGB by shifts and multiplies, eight or sixteen pixels a step, when that
    // matches the tables.
    bool widen_ = false;
    Channel red_, green_, blue_;
};

} // namespace platform::ddraw
