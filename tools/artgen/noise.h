// Deterministic hash noise: integer hashes, smooth value noise and tileable variants.
#pragma once

#include <cmath>
#include <cstdint>

namespace artgen {

inline std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t Hash(int x, int y, std::uint32_t seed)
{
    return Hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ Hash(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
}

// Uniform in [0, 1).
inline float Random01(int x, int y, std::uint32_t seed)
{
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

inline int WrapIndex(int i, int period)
{
    return period > 0 ? ((i % period) + period) % period : i;
}

// Smooth value noise in [0, 1); a positive period (in lattice steps) makes it tile.
inline float ValueNoise(float x, float y, std::uint32_t seed, int period = 0)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    auto at = [&](int dx, int dy) { return Random01(WrapIndex(ix + dx, period), WrapIndex(iy + dy, period), seed); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// Three octaves of value noise in [0, 1); scale is the lattice size of the first octave.
inline float Fractal(float x, float y, float scale, std::uint32_t seed, int period = 0)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    float frequency = 1.0f / scale;
    int octavePeriod = period;
    for (int octave = 0; octave < 3; ++octave) {
        sum += weight *
               ValueNoise(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(octave) * 101U, octavePeriod);
        total += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
        octavePeriod *= 2;
    }
    return sum / total;
}

// Ordered 4x4 threshold in [0, 1) for dithering between neighbouring shades.
inline float Bayer4(int x, int y)
{
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(kMatrix[y & 3][x & 3]) + 0.5f) / 16.0f;
}

} // namespace artgen
