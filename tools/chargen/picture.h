// A true-colour picture for the preview sheet.
#pragma once

#include "colour.h"

#include <cstddef>
#include <vector>

namespace chargen {

// Stores pixels row by row in one block: at width 10, pixel (3, 2) is element 23. At and Set do
// not check their coordinates, so callers must stay inside the picture, with Contains as the test.
class Picture {
  public:
    Picture(int width, int height, Rgb fill = {})
        : Width_(width), Height_(height), Pixels_(std::size_t(width) * height, fill)
    {
    }

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }
    Rgb At(int x, int y) const { return Pixels_[std::size_t(y) * Width_ + x]; }
    void Set(int x, int y, Rgb c) { Pixels_[std::size_t(y) * Width_ + x] = c; }

  private:
    int Width_;
    int Height_;
    std::vector<Rgb> Pixels_;
};

} // namespace chargen
