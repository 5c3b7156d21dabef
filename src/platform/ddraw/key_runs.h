// Per-row run lengths of opaque and keyed pixels, so keyed blits from a stable source
// copy whole opaque runs and skip transparent ones without comparing pixels.
#pragma once

#include "platform/ddraw/blit_geometry.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {

// For every pixel the length of the run of equal transparency that starts there (at most
// 127, longer runs continue in the next entry): positive for opaque runs, negative for
// keyed ones. One byte per pixel keeps the table half the size of a 16-bit sheet. Rows
// are built on first use and thrown away together when the pixels or the key change.
class KeyRunTable {
  public:
    static constexpr int kLongestRun = 127;

    void Invalidate() { ++generation_; }

    // Builds the missing rows top..bottom-1 of `pixels` for `key`.
    void Prepare(const PixelView& pixels, const SourceKey& key, int top, int bottom);

    // Run lengths of a row made by Prepare.
    const std::int8_t* Row(int y) const { return runs_.data() + std::size_t(y) * std::size_t(width_); }

  private:
    void Resize(const PixelView& pixels);
    void BuildRow(const PixelView& pixels, const SourceKey& key, int y);

    std::vector<std::int8_t> runs_;
    std::vector<std::uint32_t> rowGeneration_;
    std::uint32_t generation_ = 1;
    int width_ = 0;
    int height_ = 0;
    SourceKey builtFor_{};
};

} // namespace platform::ddraw
