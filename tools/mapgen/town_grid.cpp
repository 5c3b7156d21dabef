// Clipped cell writers of the map under construction.
#include "town_grid.h"

#include <algorithm>
#include <stdexcept>

namespace mapgen {

TTownGrid::TTownGrid(int width, int height) : width_(width), height_(height)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a map needs at least one cell");
    // Every cell starts as ground tile 1, all else clear, until a piece of the town is laid on it.
    TMapCell blank{};
    blank.Ground = 1;
    cells_.resize(std::size_t(width) * std::size_t(height), blank);
}

TMapCell& TTownGrid::At(int c, int r)
{
    return cells_[std::size_t(r) * std::size_t(width_) + std::size_t(c)];
}

const TMapCell& TTownGrid::At(int c, int r) const
{
    return cells_[std::size_t(r) * std::size_t(width_) + std::size_t(c)];
}

void TTownGrid::SetGround(int c, int r, int tile)
{
    if (Inside(c, r))
        At(c, r).Ground = static_cast<std::int16_t>(tile);
}

void TTownGrid::SetOverlay(int c, int r, int tile)
{
    if (Inside(c, r))
        At(c, r).Overlay = static_cast<std::int16_t>(tile);
}

void TTownGrid::SetLevel(int c, int r, int level)
{
    if (Inside(c, r))
        At(c, r).Level = static_cast<std::uint8_t>(std::clamp(level, 0, orvo_files::kMapMaxLevel));
}

void TTownGrid::AddFlags(int c, int r, std::uint8_t flags)
{
    if (Inside(c, r))
        At(c, r).Flags = static_cast<std::uint8_t>(At(c, r).Flags | flags);
}

void TTownGrid::FillGround(int c0, int r0, int c1, int r1, int tile)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            SetGround(c, r, tile);
}

} // namespace mapgen
