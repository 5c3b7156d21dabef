// One archive image in true colour, with what each pixel shows (None: transparent).
#pragma once

#include "colour.h"
#include "outfit.h"

#include <cstddef>
#include <vector>

namespace chargen {

// Every frame of an image set has one size, so that the anchor (bottom row on the foot
// line, left column at the actor's x) keeps the feet in place from frame to frame. The
// shadow is as wide as the frames, so both centre on the same column.
inline constexpr int kFrameWidth = 40;
inline constexpr int kFrameHeight = 68;
inline constexpr int kShadowWidth = kFrameWidth;
inline constexpr int kShadowHeight = 14;
// Where the ground under the figure's feet falls in its frame: the middle column, and the
// row that lands on the middle of the shadow (both are drawn with their bottom rows on
// the foot line).
inline constexpr double kFootX = kFrameWidth / 2.0;
inline constexpr double kFootY = kFrameHeight - kShadowHeight / 2.0;

class Frame {
  public:
    Frame(int width, int height)
        : Width_(width), Height_(height), Colour_(std::size_t(width) * height),
          Paint_(std::size_t(width) * height, Material::None)
    {
    }

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width_ && y < Height_; }
    bool Opaque(int x, int y) const { return PaintAt(x, y) != Material::None; }
    Rgb ColourAt(int x, int y) const { return Colour_[Index(x, y)]; }
    Material PaintAt(int x, int y) const { return Paint_[Index(x, y)]; }
    void Set(int x, int y, Material paint, Rgb colour)
    {
        Paint_[Index(x, y)] = paint;
        Colour_[Index(x, y)] = colour;
    }

  private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * Width_ + x; }

    int Width_;
    int Height_;
    std::vector<Rgb> Colour_;
    std::vector<Material> Paint_;
};

} // namespace chargen
