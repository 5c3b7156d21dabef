// Per-row run lengths of opaque and keyed pixels, so keyed blits from a stable source
// copy whole opaque runs and skip transparent ones without comparing pixels.
#pragma once

#include "platform/ddraw/blit_geometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::ddraw {

// For every pixel the length of the run of equal transparency that starts there (at most
// 127, longer runs continue in the next entry): positive for opaque runs, negative for
// keyed ones. One byte per pixel keeps the table half the size of a 16-bit sheet. Rows
// are built on first use and thrown away together when the pixels or the key change.
//
// Sheets are blitted from the same few rectangles again and again (one per tile), so each
// rectangle's opaque runs are also kept as a compact list: reading a tile's runs then
// touches a line or two of memory instead of one line of the table per row.
class KeyRunTable {
  public:
    static constexpr int kLongestRun = 127;

    void Invalidate();

    // Builds the missing rows top..bottom-1 of `pixels` for `key`.
    void Prepare(const PixelView& pixels, const SourceKey& key, int top, int bottom);

    // Run lengths of a row made by Prepare.
    const std::int8_t* Row(int y) const { return runs_.data() + std::size_t(y) * std::size_t(width_); }

    // The opaque runs of `rect` (inside `pixels`), row by row: the row's number of runs,
    // then for each run its start (counted from rect.left) and its length; sides of at
    // most 16384 pixels fit 16 bits. Valid until the next call on this table.
    const std::uint16_t* RunsOf(const PixelView& pixels, const SourceKey& key, const RECT& rect);

  private:
    // Lists kept per table at most; past that they are all dropped and built again.
    static constexpr std::size_t kMostLists = 4096;

    struct RectKey {
        std::int32_t left, top, right, bottom;
        bool operator==(const RectKey&) const = default;
    };
    struct RectHash {
        std::size_t operator()(const RectKey& k) const
        {
            std::uint64_t h = std::uint32_t(k.left) | (std::uint64_t(std::uint32_t(k.top)) << 32);
            h ^= (std::uint64_t(std::uint32_t(k.right)) | (std::uint64_t(std::uint32_t(k.bottom)) << 32)) *
                 0x9E3779B97F4A7C15ull;
            return std::size_t(h ^ (h >> 29));
        }
    };

    void Resize(const PixelView& pixels);
    void BuildRow(const PixelView& pixels, const SourceKey& key, int y);
    std::vector<std::uint16_t> ListOf(const RECT& rect) const;

    std::vector<std::int8_t> runs_;
    std::vector<std::uint32_t> rowGeneration_;
    std::uint32_t generation_ = 1;
    int width_ = 0;
    int height_ = 0;
    SourceKey builtFor_{};
    std::unordered_map<RectKey, std::vector<std::uint16_t>, RectHash> lists_;
};

} // namespace platform::ddraw
