// Test helper: pixel memory with guard bytes around it, viewed as a surface would be.
#pragma once

#include "platform/pixel_layout.h"

#include <cstdint>
#include <vector>

namespace gdi_test {

// Top-down rows with a pitch wider than the row, inside a guard band that no drawing may
// touch.
class PixelBuffer {
  public:
    PixelBuffer(int width, int height, platform::PixelLayout layout, const std::uint32_t* palette = nullptr)
        : memory_(std::size_t(kGuard * 2 + (width * layout.BytesPerPixel() + kSlack) * height), kGuardByte)
    {
        view_.rows = memory_.data() + kGuard;
        view_.width = width;
        view_.height = height;
        view_.pitch = width * layout.BytesPerPixel() + kSlack;
        view_.layout = layout;
        view_.palette = palette;
        Fill(0);
    }

    const platform::PixelView& View() const { return view_; }

    void Fill(std::uint32_t raw)
    {
        for (int y = 0; y < view_.height; ++y)
            for (int x = 0; x < view_.width; ++x)
                platform::WriteRaw(view_, x, y, raw);
    }

    std::uint32_t Raw(int x, int y) const { return platform::ReadRaw(view_, x, y); }
    std::uint32_t Rgb(int x, int y) const { return platform::ReadRgb(view_, x, y); }

    // Guard bands and the slack at each row's end are as they were made.
    bool GuardsIntact() const
    {
        for (std::size_t i = 0; i < memory_.size(); ++i) {
            const std::ptrdiff_t offset = std::ptrdiff_t(i) - kGuard;
            const bool inRow = offset >= 0 && offset < view_.pitch * view_.height &&
                               offset % view_.pitch < view_.width * view_.layout.BytesPerPixel();
            if (!inRow && memory_[i] != kGuardByte)
                return false;
        }
        return true;
    }

  private:
    static constexpr int kGuard = 64;
    static constexpr int kSlack = 5;
    static constexpr std::uint8_t kGuardByte = 0xA5;

    std::vector<std::uint8_t> memory_;
    platform::PixelView view_;
};

} // namespace gdi_test
