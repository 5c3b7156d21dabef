// In-memory pictures: palette-indexed sheets and true-colour canvases.
#pragma once

#include "palette.h"

#include <cstdint>
#include <vector>

namespace artgen {

// Row-major pixel grids of fixed size, one holding palette indices and one holding colours, used
// alike. At and Set turn (x, y) into y * width + x without a bounds check, so a coordinate that
// may fall outside must pass Contains first.
class IndexedImage {
  public:
    // Index 0 fills the new sheet. The width is widened before multiplying so that the product is
    // not computed in int.
    IndexedImage(int width, int height) : Width_(width), Height_(height), Pixels_(std::size_t(width) * height, 0) {}

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    std::uint8_t At(int x, int y) const { return Pixels_[std::size_t(y) * Width_ + x]; }
    void Set(int x, int y, std::uint8_t index) { Pixels_[std::size_t(y) * Width_ + x] = index; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }
    const std::vector<std::uint8_t>& Pixels() const { return Pixels_; }

  private:
    int Width_;
    int Height_;
    std::vector<std::uint8_t> Pixels_;
};

class RgbImage {
  public:
    RgbImage(int width, int height) : Width_(width), Height_(height), Pixels_(std::size_t(width) * height) {}

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    Rgb At(int x, int y) const { return Pixels_[std::size_t(y) * Width_ + x]; }
    void Set(int x, int y, Rgb c) { Pixels_[std::size_t(y) * Width_ + x] = c; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }

  private:
    int Width_;
    int Height_;
    std::vector<Rgb> Pixels_;
};

} // namespace artgen
