// The opaque runs of the rectangles a keyed source is blitted from, so keyed blits from a
// stable source copy whole opaque runs and skip transparent ones without comparing pixels.
#pragma once

#include "platform/ddraw/blit_geometry.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {

// Sheets are blitted from the same few rectangles again and again (one per tile), so each
// rectangle's runs are found once, straight from the pixels, and kept as a compact list:
// reading a tile's runs then touches a line or two of memory. Every list of a source lives
// in one block, found through a small open-addressed index, and all of them go together
// when the pixels or the key change; no per-pixel table is kept beside them.
class KeyRunTable {
  public:
    void Invalidate();

    // The opaque runs of `rect` (inside `pixels`), row by row: the row's number of runs,
    // then for each run its start (counted from rect.left) and its length; sides of at
    // most 16384 pixels fit 16 bits. Valid until the next call on this table.
    const std::uint16_t* RunsOf(const PixelView& pixels, const SourceKey& key, const RECT& rect);

    // Bytes held for lists and their index.
    std::size_t HeldBytes() const;

  private:
    // Lists and list words kept at most; past either, everything is dropped and found again.
    // A screen of tiles and walls needs a few hundred lists from a sheet, some 50 000 words;
    // clipped tiles at the screen's edges bring new rectangles with every scroll step.
    static constexpr std::uint32_t kMostLists = 1024;
    static constexpr std::size_t kMostWords = std::size_t(1) << 16;
    static constexpr std::uint32_t kNoList = ~std::uint32_t(0);

    struct RectKey {
        std::int32_t left, top, right, bottom;
        bool operator==(const RectKey&) const = default;
    };
    struct Slot {
        RectKey rect;
        std::uint32_t offset = kNoList; // first word of the list in words_
    };

    static std::size_t HashOf(const RectKey& k);
    Slot& SlotFor(const RectKey& k);
    void Grow();
    void Clear();

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::uint32_t lists_ = 0;
    std::vector<std::uint16_t> words_;
    std::vector<std::uint16_t> scratch_; // the list being found
    SourceKey builtFor_{};
    int width_ = 0;
    int height_ = 0;
};

// The opaque runs of one row of `pixels` from x = left to right - 1, appended to `out` in
// the list form RunsOf gives: the number of runs, then start and length of each.
void AppendRowRuns(const PixelView& pixels, const SourceKey& key, int y, int left, int right,
                   std::vector<std::uint16_t>& out);

} // namespace platform::ddraw
