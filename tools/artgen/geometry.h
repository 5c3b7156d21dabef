// Small 3D vector maths and the fixed isometric projection of the tile sheets.
#pragma once

#include <cmath>

namespace artgen {

struct Vec3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline Vec3 operator*(Vec3 a, float s)
{
    return {a.X * s, a.Y * s, a.Z * s};
}
inline float Dot(Vec3 a, Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
inline float Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalize(Vec3 a)
{
    const float length = Length(a);
    return length > 0.0f ? a * (1.0f / length) : a;
}

// World space of one tile: X runs along the map's columns (towards the upper right on screen), Y along its
// rows (towards the lower right), Z up. A cell's diamond is [0, 32] x [0, 32] at Z = 0; its left corner is
// (0, 0), its top corner (32, 0), its bottom corner (0, 32) and its right corner (32, 32).
//   screen x = ax - 32 + X + Y
//   screen y = ay - 12 - 0.375 (X - Y) - kVerticalScale Z
// where (ax, ay) is the tile's anchor, the middle of its bottom edge. The vertical scale makes the view a
// true orthographic one from 22 degrees above the ground, so normals light correctly.
inline constexpr float kIsoSlope = 0.375f;
inline constexpr float kVerticalScale = 1.3110f;
inline constexpr float kCell = 32.0f;

// Height in world units of a given number of screen pixels straight up.
inline constexpr float PixelsToHeight(float pixels)
{
    return pixels / kVerticalScale;
}

// Walls and overlays stack 96 pixels apart.
inline constexpr float kStoreyHeight = PixelsToHeight(96.0f);

} // namespace artgen
