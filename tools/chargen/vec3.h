// A small 3-vector for the figure's geometry.
#pragma once

#include <cmath>

namespace chargen {

struct Vec3 {
    double X = 0, Y = 0, Z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    constexpr Vec3 operator-() const { return {-X, -Y, -Z}; }
    constexpr Vec3 operator*(double s) const { return {X * s, Y * s, Z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
};

constexpr Vec3 operator*(double s, Vec3 v)
{
    return v * s;
}
constexpr double Dot(Vec3 a, Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline double Length(Vec3 v)
{
    return std::sqrt(Dot(v, v));
}
inline Vec3 Normalised(Vec3 v)
{
    const double len = Length(v);
    return len > 0 ? v * (1.0 / len) : v;
}

// An orthonormal frame: the figure's right, up and forward directions in the world.
struct Basis {
    Vec3 Right{1, 0, 0};
    Vec3 Up{0, 1, 0};
    Vec3 Forward{0, 0, 1};

    // A point given in this frame's components, placed at `origin`.
    constexpr Vec3 Place(Vec3 origin, double right, double up, double forward) const
    {
        return origin + Right * right + Up * up + Forward * forward;
    }
    // The frame's components of a world vector.
    constexpr Vec3 Local(Vec3 v) const { return {Dot(v, Right), Dot(v, Up), Dot(v, Forward)}; }
};

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

} // namespace chargen
