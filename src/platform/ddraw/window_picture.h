// Putting a picture into a window's own surface: nearest-pixel stretch and format
// conversion in one pass over the window's pixels.
#pragma once

#include "platform/pixel_layout.h"
#include "platform/types.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {

class WindowPicture {
  public:
    // Fills `box` of `window` with `picture` scaled to the box's size: each window pixel
    // takes the nearest picture pixel (at pixel centres), converted to the window's layout.
    // Parts of the box outside the window are skipped; nothing outside the box is written.
    // The window's layout must not be palettised.
    void Draw(const PixelView& picture, const PixelView& window, const RECT& box);

  private:
    void ConvertRow(std::uint8_t* out, const PixelView& picture, int y, const PixelLayout& to);
    void PrepareColumns(int sourceWidth, int boxWidth);

    // The picture column of each box column, for the last widths seen.
    std::vector<int> columns_;
    int columnsSource_ = 0;
    int columnsBox_ = 0;
    // One picture row in the window's layout, when the box is stretched or clipped.
    std::vector<std::uint8_t> row_;
};

} // namespace platform::ddraw
