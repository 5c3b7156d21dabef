// A texture's texels as floats, with a one-texel border that repeats the opposite edge.
#pragma once

#include "platform/pixel_layout.h"

#include <vector>

namespace platform::d3d {

// Texels as b, g, r, a floats in 0..255. Texel (x, y) for x in -1..width and y in
// -1..height is stored (the border wraps around), so a bilinear sample whose four texels
// straddle an edge needs no address arithmetic.
class TexelImage {
  public:
    // Converts the whole of `texture` (no alpha mask means opaque). When the texture's
    // bytes are the ones converted last time, the earlier conversion stands: comparing
    // them costs a fraction of converting again, and no one has to tell us of changes.
    void Convert(const PixelView& texture);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Floats from one stored row to the next.
    int RowFloats() const { return (width_ + 2) * 4; }
    // The texel at (x, y), -1 <= x <= width, -1 <= y <= height.
    const float* At(int x, int y) const { return texels_.data() + (y + 1) * RowFloats() + (x + 1) * 4; }
    // The same texels as 0xAARRGGBB, no border: for spans that copy texels one for one.
    const std::uint32_t* PackedAt(int x, int y) const { return packed_.data() + std::ptrdiff_t(y) * width_ + x; }

  private:
    void ConvertArgb4444(const PixelView& texture);
    void ConvertAny(const PixelView& texture);
    void WrapBorder();
    void Pack();
    float* MutableAt(int x, int y) { return texels_.data() + (y + 1) * RowFloats() + (x + 1) * 4; }

    bool SameAsConverted(const PixelView& texture) const;
    void RememberSource(const PixelView& texture);

    PixelLayout layout_;
    const std::uint32_t* palette_ = nullptr;
    std::vector<std::uint8_t> sourceBytes_;
    int width_ = 0;
    int height_ = 0;
    std::vector<float> texels_;
    std::vector<std::uint32_t> packed_;
};

} // namespace platform::d3d
