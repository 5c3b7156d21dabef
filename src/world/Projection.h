// Projection between map cells and world pixels, and exact picking of the cell under a point.
#pragma once

#include <cstdint>

// Every formula works in 64 bits, so any 32-bit view or cursor position stays defined. The
// 32-bit members of TMainSystem narrow the results, which wraps only for cells no map has.
namespace projection {

// How far an overlay stands above its cell's lifted anchor: trees and standing objects (sheet
// 3) a little, every other overlay by a storey.
inline constexpr std::int32_t kTreeOverlayRise = 7;
inline constexpr std::int32_t kOverlayRise = 96;

struct TCellPos {
    std::int64_t Column;
    std::int64_t Row;
    bool operator==(const TCellPos&) const = default;
};

// The reference point of cell (c, r) in a map of width m.
constexpr std::int64_t CellX(std::int64_t c, std::int64_t r)
{
    return 32 * (c + r);
}
constexpr std::int64_t CellY(std::int64_t m, std::int64_t c, std::int64_t r)
{
    return 12 * (m - c + r);
}

// Coarse inverse, exact on reference points; C++ division truncates toward zero as wanted.
constexpr std::int64_t ColumnAt(std::int64_t m, std::int64_t x, std::int64_t y)
{
    return ((m - y / 12) + x / 32) / 2;
}
constexpr std::int64_t RowAt(std::int64_t m, std::int64_t x, std::int64_t y)
{
    return (x / 32 - (m - y / 12)) / 2;
}

// The cell whose level-0 ground diamond holds (x, y). The grid of 64 x 24 blocks is split
// along the diamond edges of slope 3/8; scaling the tests by 8 keeps them in integers and
// exact.
constexpr TCellPos CellAt(std::int64_t m, std::int64_t x, std::int64_t y)
{
    const std::int64_t px = x + 64;
    const std::int64_t py = y + 48;
    const std::int64_t q = px / 64;
    const std::int64_t s = py / 24;
    std::int64_t a = q - s;
    std::int64_t b = q + s;
    const std::int64_t fx = px % 64;
    const std::int64_t fy = py % 24;
    const std::int64_t rising = 3 * fx + 8 * fy;
    if (rising < 96)
        --b;
    if (rising > 288)
        ++b;
    const std::int64_t falling = 3 * fx - 8 * fy;
    if (falling > 96)
        ++a;
    if (falling < -96)
        --a;
    return {m / 2 + a, b - m / 2};
}

} // namespace projection
