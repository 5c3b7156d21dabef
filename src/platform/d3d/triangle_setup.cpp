// Triangle coverage in exact integer arithmetic on the subpixel grid.
#include "platform/d3d/triangle_setup.h"

#include <algorithm>
#include <cmath>

namespace platform::d3d {
namespace {

constexpr std::int64_t kOne = 1 << kSubpixelBits;
constexpr std::int64_t kHalf = kOne / 2;

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) // d > 0
{
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) // d > 0
{
    return -FloorDiv(-n, d);
}

} // namespace

std::optional<SnappedPoint> Snap(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLargestCoordinate ||
        std::fabs(y) > kLargestCoordinate)
        return std::nullopt;
    return SnappedPoint{std::llrint(double(x) * kOne), std::llrint(double(y) * kOne)};
}

std::optional<TriangleCoverage> TriangleCoverage::Make(const SnappedPoint& a, const SnappedPoint& b,
                                                       const SnappedPoint& c)
{
    const std::int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0)
        return std::nullopt;
    // Clockwise on screen (y down) makes the edge functions positive inside.
    const SnappedPoint p[3] = {a, area > 0 ? b : c, area > 0 ? c : b};
    TriangleCoverage t;
    for (int i = 0; i < 3; ++i) {
        const SnappedPoint& from = p[i];
        const SnappedPoint& to = p[(i + 1) % 3];
        Edge& e = t.edges_[i];
        e.dx = to.x - from.x;
        e.dy = to.y - from.y;
        e.x0 = from.x;
        e.y0 = from.y;
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : 1;
    }
    t.minY_ = std::min({a.y, b.y, c.y});
    t.maxY_ = std::max({a.y, b.y, c.y});
    return t;
}

int TriangleCoverage::FirstRow(int top) const
{
    // Rows whose centre lies at or below the highest vertex.
    const std::int64_t row = CeilDiv(minY_ - kHalf, kOne);
    return int(std::max<std::int64_t>(row, top));
}

int TriangleCoverage::EndRow(int bottom) const
{
    const std::int64_t row = FloorDiv(maxY_ - kHalf, kOne) + 1;
    return int(std::min<std::int64_t>(row, bottom));
}

void TriangleCoverage::Span(int y, int left, int right, int& begin, int& end) const
{
    // Inside an edge: dx * (py - y0) - dy * (px - x0) - bias >= 0 at the pixel centre
    // px = 16 x + 8, py = 16 y + 8. Solving for x gives one bound per sloped edge.
    std::int64_t lo = left, hi = right;
    const std::int64_t py = std::int64_t(y) * kOne + kHalf;
    for (const Edge& e : edges_) {
        const std::int64_t k = e.dx * (py - e.y0) + e.dy * e.x0 - e.bias;
        const std::int64_t a = -e.dy;
        if (a > 0) {
            lo = std::max(lo, CeilDiv(-k - kHalf * a, kOne * a));
        } else if (a < 0) {
            const std::int64_t b = -a;
            hi = std::min(hi, FloorDiv(k - kHalf * b, kOne * b) + 1);
        } else if (k < 0) {
            hi = lo;
        }
    }
    begin = int(lo);
    end = int(std::max(lo, hi));
}

} // namespace platform::d3d
