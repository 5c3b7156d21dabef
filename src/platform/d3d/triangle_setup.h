// Triangle coverage: vertices snapped to 1/16 pixel, edge functions with the top-left
// rule, and the pixel span each row covers.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <optional>

namespace platform::d3d {

// Vertex positions in 1/16 pixel. Farther out than this a vertex is not drawn.
inline constexpr int kSubpixelBits = 4;
inline constexpr float kLargestCoordinate = 1 << 20;

struct SnappedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Rounds a screen position to the subpixel grid; nothing for non-finite or far positions.
std::optional<SnappedPoint> Snap(float x, float y);

// A triangle's coverage. A pixel is covered when its centre (x + 0.5, y + 0.5) lies
// inside, or on an edge that is a top edge or a left edge, so triangles sharing an edge
// never both cover a pixel and never both miss it.
class TriangleCoverage {
  public:
    // Nothing for triangles of zero area.
    static std::optional<TriangleCoverage> Make(const SnappedPoint& a, const SnappedPoint& b, const SnappedPoint& c);

    // The rows that may hold covered pixels, clipped to [top, bottom).
    int FirstRow(int top) const;
    int EndRow(int bottom) const;
    // The covered pixels of row y, clipped to [left, right): [begin, end), empty when
    // begin >= end.
    void Span(int y, int left, int right, int& begin, int& end) const;

  private:
    struct Edge {
        std::int64_t dx = 0, dy = 0;
        std::int64_t x0 = 0, y0 = 0;
        std::int64_t bias = 0; // 0 for top and left edges, 1 for the others
    };
    Edge edges_[3];
    std::int64_t minY_ = 0, maxY_ = 0;
};

} // namespace platform::d3d
