// The map being built: a grid of cell records with clipped writers, so pieces may overhang the edge.
#pragma once

#include "files/map_format.h"

#include <cstdint>
#include <vector>

namespace mapgen {

// The cell as the map file lays it out.
using orvo_files::TMapCell;

class TTownGrid {
  public:
    TTownGrid(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < width_ && r < height_; }

    // Cell (c, r); the cell must be inside.
    TMapCell& At(int c, int r);
    const TMapCell& At(int c, int r) const;
    const std::vector<TMapCell>& Cells() const { return cells_; }

    // Writers ignore cells outside the map.
    void SetGround(int c, int r, int tile);
    void SetOverlay(int c, int r, int tile);
    void SetLevel(int c, int r, int level);
    void AddFlags(int c, int r, std::uint8_t flags);
    // Ground of every cell in the inclusive rectangle.
    void FillGround(int c0, int r0, int c1, int r1, int tile);

  private:
    int width_;
    int height_;
    std::vector<TMapCell> cells_;
};

} // namespace mapgen
