// The solids a figure is built from and where a view ray first meets them.
#pragma once

#include "vec3.h"

#include <optional>

namespace chargen {

// Which piece of the body a solid is; the painter picks its material from this.
enum class Part {
    Head,
    Nose,
    Hair,
    Hat,
    Neck,
    Chest,
    Hips,
    Skirt,
    UpperArm,
    Forearm,
    Hand,
    Thigh,
    Shin,
    Foot,
};

struct Primitive {
    enum class Shape { Capsule, Ellipsoid } Kind = Shape::Capsule;
    Part Piece = Part::Chest;
    int Side = 0; // -1 the figure's left, +1 its right, 0 on the middle line

    // Capsule: the segment A-B swept by a sphere of Radius.
    Vec3 A, B;
    double Radius = 0;

    // Ellipsoid: Radii along the axes of Axes, around Centre.
    Vec3 Centre;
    Basis Axes;
    Vec3 Radii;

    // Only the part of the surface on the positive side of this plane is kept (through
    // ClipPoint, facing ClipNormal); a zero normal keeps everything. Hair and hats are
    // shells over the head that must stop above the face.
    Vec3 ClipPoint;
    Vec3 ClipNormal;
};

struct Hit {
    double Distance = 0; // along the ray
    Vec3 Point;
    Vec3 Normal;
    double Along = 0; // capsules: 0 at A, 1 at B
};

// The nearest front-facing hit of the ray origin + t × direction (direction unit length).
std::optional<Hit> Intersect(const Primitive& p, Vec3 origin, Vec3 direction);

Primitive Capsule(Part piece, int side, Vec3 a, Vec3 b, double radius);
Primitive Ellipsoid(Part piece, Vec3 centre, const Basis& axes, Vec3 radii);

} // namespace chargen
