// A fixed hash of a cell position, for variety that is the same on every run.
#pragma once

#include <cstdint>

namespace mapgen {

constexpr std::uint32_t CellHash(int c, int r, std::uint32_t salt)
{
    std::uint32_t h =
        static_cast<std::uint32_t>(c) * 0x9E3779B1u ^ static_cast<std::uint32_t>(r) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// True for about `percent` of the cells.
constexpr bool Chance(int c, int r, std::uint32_t salt, int percent)
{
    return static_cast<int>(CellHash(c, r, salt) % 100u) < percent;
}

} // namespace mapgen
