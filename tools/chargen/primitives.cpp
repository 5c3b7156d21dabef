// Ray hits on capsules and ellipsoids, solved in closed form.
#include "primitives.h"

#include <algorithm>
#include <cmath>

namespace chargen {

Primitive Capsule(Part piece, int side, Vec3 a, Vec3 b, double radius)
{
    Primitive p;
    p.Kind = Primitive::Shape::Capsule;
    p.Piece = piece;
    p.Side = side;
    p.A = a;
    p.B = b;
    p.Radius = radius;
    return p;
}

Primitive Ellipsoid(Part piece, Vec3 centre, const Basis& axes, Vec3 radii)
{
    Primitive p;
    p.Kind = Primitive::Shape::Ellipsoid;
    p.Piece = piece;
    p.Centre = centre;
    p.Axes = axes;
    p.Radii = radii;
    return p;
}

namespace {

std::optional<Hit> IntersectCapsule(const Primitive& p, Vec3 ro, Vec3 rd)
{
    const Vec3 ba = p.B - p.A;
    const Vec3 oa = ro - p.A;
    const double baba = Dot(ba, ba), bard = Dot(ba, rd), baoa = Dot(ba, oa);
    const double rdoa = Dot(rd, oa), oaoa = Dot(oa, oa);
    const double r2 = p.Radius * p.Radius;

    double t = -1;
    // The cylinder between the end caps.
    const double a = baba - bard * bard;
    const double b = baba * rdoa - baoa * bard;
    const double c = baba * oaoa - baoa * baoa - r2 * baba;
    const double h = b * b - a * c;
    if (h < 0)
        return std::nullopt;
    if (a > 1e-12) {
        const double tc = (-b - std::sqrt(h)) / a;
        const double y = baoa + tc * bard;
        if (y > 0 && y < baba)
            t = tc;
    }
    if (t < 0) {
        // One of the two end spheres; the nearer is the one the ray meets first.
        for (const Vec3 centre : {p.A, p.B}) {
            const Vec3 oc = ro - centre;
            const double bs = Dot(rd, oc), cs = Dot(oc, oc) - r2, hs = bs * bs - cs;
            if (hs < 0)
                continue;
            const double ts = -bs - std::sqrt(hs);
            if (ts > 0 && (t < 0 || ts < t))
                t = ts;
        }
    }
    if (t < 0)
        return std::nullopt;

    Hit hit;
    hit.Distance = t;
    hit.Point = ro + rd * t;
    const double along = baba > 0 ? std::clamp(Dot(hit.Point - p.A, ba) / baba, 0.0, 1.0) : 0.0;
    hit.Along = along;
    hit.Normal = Normalised(hit.Point - (p.A + ba * along));
    return hit;
}

std::optional<Hit> IntersectEllipsoid(const Primitive& p, Vec3 ro, Vec3 rd)
{
    // In the ellipsoid's own scaled frame it is the unit sphere.
    const Vec3 o = p.Axes.Local(ro - p.Centre);
    const Vec3 d = p.Axes.Local(rd);
    const Vec3 os{o.X / p.Radii.X, o.Y / p.Radii.Y, o.Z / p.Radii.Z};
    const Vec3 ds{d.X / p.Radii.X, d.Y / p.Radii.Y, d.Z / p.Radii.Z};
    const double a = Dot(ds, ds), b = Dot(os, ds), c = Dot(os, os) - 1;
    const double h = b * b - a * c;
    if (h < 0)
        return std::nullopt;
    const double t = (-b - std::sqrt(h)) / a;
    if (t < 0)
        return std::nullopt;

    Hit hit;
    hit.Distance = t;
    hit.Point = ro + rd * t;
    const Vec3 l = p.Axes.Local(hit.Point - p.Centre);
    const Vec3 gradient{l.X / (p.Radii.X * p.Radii.X), l.Y / (p.Radii.Y * p.Radii.Y), l.Z / (p.Radii.Z * p.Radii.Z)};
    hit.Normal = Normalised(p.Axes.Right * gradient.X + p.Axes.Up * gradient.Y + p.Axes.Forward * gradient.Z);
    return hit;
}

} // namespace

std::optional<Hit> Intersect(const Primitive& p, Vec3 origin, Vec3 direction)
{
    auto hit = p.Kind == Primitive::Shape::Capsule ? IntersectCapsule(p, origin, direction)
                                                   : IntersectEllipsoid(p, origin, direction);
    // A clipped shell shows nothing where its front surface is cut away; what lies behind
    // it (the head) fills the gap.
    if (hit && Dot(p.ClipNormal, p.ClipNormal) > 0 && Dot(hit->Point - p.ClipPoint, p.ClipNormal) < 0)
        return std::nullopt;
    return hit;
}

} // namespace chargen
