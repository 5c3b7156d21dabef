// The reference rasteriser: per pixel, per triangle, everything in doubles.
#include "platform/d3d/reference_rasteriser.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace d3d_test {
namespace {

using platform::PixelLayout;
using platform::PixelView;

// Computes what a draw should leave in each pixel of a clip rectangle, without changing the
// target. ReferenceDraw hands the vertices to DrawTriangle three at a time; that tests every pixel
// centre in the clip against the three edges, interpolates texture coordinates and colour with
// barycentric weights, samples, shades, applies the alpha test and blends. Channels stay on a 0 to
// 255 scale in doubles until NarrowedLevel turns a result into a raw level. Triangles share just
// the output vector, where the draw count reveals overlaps.
struct Point {
    double x, y;
};

// Rounds to the nearest sixteenth of a pixel: 5.03 becomes 80.48 sixteenths, then 80, then 5.0. A
// vertex shared by two triangles snaps identically in both, so their common edge has no gap.
double SnapCoordinate(float v)
{
    return std::nearbyint(double(v) * 16.0) / 16.0;
}

// Twice the signed area of a, b, p. With y pointing down, a positive value means clockwise on
// screen: (0,0), (1,0), (0,1) gives 1.
double Cross(Point a, Point b, Point p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside when strictly inside or on a top or left edge (triangle made clockwise first).
bool EdgeAccepts(Point a, Point b, Point p)
{
    // Snapped corners and pixel centres are multiples of 1/16, so at screen-sized coordinates this
    // product is exact and comparing it with zero is meaningful.
    const double e = Cross(a, b, p);
    if (e > 0)
        return true;
    if (e < 0)
        return false;
    // Going clockwise with y down, left edges run upwards and top edges run to the right. Two
    // triangles on either side of an edge walk it in opposite directions, so exactly one of them
    // accepts a centre lying on it.
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0 || (dy == 0 && dx > 0);
}

double Channel(std::uint32_t raw, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    // The mask must be one contiguous run of bits, as the shift and the width describe it
    // completely.
    const int shift = std::countr_zero(mask), width = std::popcount(mask);
    const std::uint32_t v = (raw & mask) >> shift;
    // Widened to 8 bits by repeating the bit pattern.
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        // For a 5-bit 19, two copies make the 10-bit value 627, and dropping the two extra bits
        // leaves 156. A single alpha bit becomes 0 or 255.
        out = (out << width) | v;
        filled += width;
    }
    return double(width >= 8 ? v >> (width - 8) : out >> (filled - 8));
}

struct Colour {
    double c[4] = {}; // b, g, r, a
};

Colour ReadTexel(const PixelView& t, int x, int y)
{
    const int w = t.width, h = t.height;
    // The remainder of a negative number is negative in C++, hence the second step: for width 12,
    // x = -1 gives -1, then 11, the last column.
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    const std::uint32_t raw = platform::ReadRaw(t, x, y);
    const PixelLayout& l = t.layout;
    Colour c;
    c.c[0] = Channel(raw, l.blueMask);
    c.c[1] = Channel(raw, l.greenMask);
    c.c[2] = Channel(raw, l.redMask);
    c.c[3] = l.alphaMask ? Channel(raw, l.alphaMask) : 255.0;
    return c;
}

Colour ReadTarget(const PixelView& v, int x, int y)
{
    const std::uint32_t raw = platform::ReadRaw(v, x, y);
    Colour c;
    c.c[0] = Channel(raw, v.layout.blueMask);
    c.c[1] = Channel(raw, v.layout.greenMask);
    c.c[2] = Channel(raw, v.layout.redMask);
    // A target without alpha reads as opaque, so DESTALPHA gives 1 and INVDESTALPHA gives 0.
    c.c[3] = v.layout.alphaMask ? Channel(raw, v.layout.alphaMask) : 255.0;
    return c;
}

// Takes colours on the 0 to 255 scale and returns a factor from 0 to 1. In lane 3 the colour
// factors use alpha, since they read their own lane.
double Factor(D3DBLEND f, int lane, const Colour& s, const Colour& d)
{
    const double sa = s.c[3] / 255, da = d.c[3] / 255, sc = s.c[lane] / 255, dc = d.c[lane] / 255;
    switch (f) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 1;
    case D3DBLEND_SRCCOLOR:
        return sc;
    case D3DBLEND_INVSRCCOLOR:
        return 1 - sc;
    case D3DBLEND_SRCALPHA:
        return sa;
    case D3DBLEND_INVSRCALPHA:
        return 1 - sa;
    case D3DBLEND_DESTALPHA:
        return da;
    case D3DBLEND_INVDESTALPHA:
        return 1 - da;
    case D3DBLEND_DESTCOLOR:
        return dc;
    case D3DBLEND_INVDESTCOLOR:
        return 1 - dc;
    case D3DBLEND_SRCALPHASAT:
        return lane == 3 ? 1 : std::min(sa, 1 - da);
    }
    return 0;
}

double Term(RefTerm term, double texel, double diffuse)
{
    switch (term) {
    case RefTerm::Texture:
        return texel;
    case RefTerm::Diffuse:
        return diffuse;
    case RefTerm::Product:
        // Dividing by 255 keeps the scale: a diffuse of 255 leaves the texel as it is, and 128
        // times 128 gives 64.25.
        return texel * diffuse / 255;
    }
    return 0;
}

bool AlphaPasses(D3DCMPFUNC f, int a, int ref)
{
    switch (f) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return a < ref;
    case D3DCMP_EQUAL:
        return a == ref;
    case D3DCMP_LESSEQUAL:
        return a <= ref;
    case D3DCMP_GREATER:
        return a > ref;
    case D3DCMP_NOTEQUAL:
        return a != ref;
    case D3DCMP_GREATEREQUAL:
        return a >= ref;
    case D3DCMP_ALWAYS:
        return true;
    }
    return true;
}

// Distance of x to the nearest half-integer boundary where rounding flips.
double DistanceToHalf(double x)
{
    return std::fabs(x - std::floor(x) - 0.5);
}

void DrawTriangle(const PixelView& target, const RECT& clip, const PixelView& texture, const RefState& st,
                  const D3DTLVERTEX* tri, std::vector<RefPixel>& out)
{
    Point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {SnapCoordinate(tri[i].sx), SnapCoordinate(tri[i].sy)};
    // Reordering serves the edge tests alone. Weights, texture coordinates and colours keep the
    // caller's order, so flat shading still takes vertex 0.
    int order[3] = {0, 1, 2};
    const double area = Cross(p[0], p[1], p[2]);
    if (area == 0)
        return;
    if (area < 0)
        std::swap(order[1], order[2]);
    const Point a = p[order[0]], b = p[order[1]], c = p[order[2]];

    const bool textured = texture.rows != nullptr;
    const double tw = textured ? texture.width : 1, th = textured ? texture.height : 1;
    // Barycentric weights of vertex i (in the caller's order) at point q.
    auto weights = [&](Point q, double w[3]) {
        // The sign of the total cancels the sign of the numerators, so the weights are right for
        // either winding. It cannot be zero, because zero-area triangles returned earlier.
        const double total = Cross(p[0], p[1], p[2]);
        w[0] = Cross(p[1], p[2], q) / total;
        w[1] = Cross(p[2], p[0], q) / total;
        w[2] = Cross(p[0], p[1], q) / total;
    };
    auto texelCoords = [&](Point q, double& s, double& t) {
        double w[3];
        weights(q, w);
        s = (w[0] * tri[0].tu + w[1] * tri[1].tu + w[2] * tri[2].tu) * tw;
        t = (w[0] * tri[0].tv + w[1] * tri[1].tv + w[2] * tri[2].tv) * th;
    };
    bool linear = st.linearMagnify;
    if (textured) {
        // The coordinates are linear across the screen, so one-pixel steps from the origin give
        // the rate of change for the whole triangle, even if the origin lies outside it. A
        // 16-texel texture over 32 pixels has a footprint of 0.5 and uses the magnify filter, as
        // does an exact 1.0.
        double s0, t0, sx, tx, sy, ty;
        texelCoords({0, 0}, s0, t0);
        texelCoords({1, 0}, sx, tx);
        texelCoords({0, 1}, sy, ty);
        const double footprint =
            std::max({std::fabs(sx - s0), std::fabs(tx - t0), std::fabs(sy - s0), std::fabs(ty - t0)});
        linear = footprint <= 1.0 ? st.linearMagnify : st.linearMinify;
    }

    for (int y = std::max<int>(clip.top, 0); y < clip.bottom; ++y) {
        for (int x = std::max<int>(clip.left, 0); x < clip.right; ++x) {
            const Point q{x + 0.5, y + 0.5};
            if (!EdgeAccepts(a, b, q) || !EdgeAccepts(b, c, q) || !EdgeAccepts(c, a, q))
                continue;
            RefPixel& px =
                out[std::size_t(y - clip.top) * std::size_t(clip.right - clip.left) + std::size_t(x - clip.left)];
            // Counted before the alpha test, so an overlap shows even where the test rejects the
            // pixel.
            ++px.draws;
            double w[3];
            weights(q, w);
            Colour texel;
            for (double& v : texel.c)
                v = 255;
            if (textured) {
                double s, t;
                texelCoords(q, s, t);
                if (linear) {
                    // Texel centres lie at half coordinates. At s = 3.5 the shift gives 3.0, so
                    // texel 3 is taken with no share of texel 4.
                    s -= 0.5;
                    t -= 0.5;
                    const double fx = s - std::floor(s), fy = t - std::floor(t);
                    const int x0 = int(std::floor(s)), y0 = int(std::floor(t));
                    const Colour t00 = ReadTexel(texture, x0, y0), t01 = ReadTexel(texture, x0 + 1, y0);
                    const Colour t10 = ReadTexel(texture, x0, y0 + 1), t11 = ReadTexel(texture, x0 + 1, y0 + 1);
                    for (int l = 0; l < 4; ++l) {
                        const double top = t00.c[l] + (t01.c[l] - t00.c[l]) * fx;
                        const double bottom = t10.c[l] + (t11.c[l] - t10.c[l]) * fx;
                        texel.c[l] = top + (bottom - top) * fy;
                    }
                } else {
                    // Within a thousandth of a texel boundary, small arithmetic differences may
                    // pick either neighbour, so the caller is told not to compare the pixel.
                    if (std::fabs(s - std::nearbyint(s)) < 1e-3 || std::fabs(t - std::nearbyint(t)) < 1e-3)
                        px.ambiguous = true;
                    texel = ReadTexel(texture, int(std::floor(s)), int(std::floor(t)));
                }
            }
            Colour diffuse;
            for (int l = 0; l < 4; ++l) {
                auto lane = [&](D3DCOLOR c) { return double((c >> (8 * l)) & 0xFF); };
                diffuse.c[l] = st.gouraud
                                   ? w[0] * lane(tri[0].color) + w[1] * lane(tri[1].color) + w[2] * lane(tri[2].color)
                                   : lane(tri[0].color);
            }
            Colour shaded;
            for (int l = 0; l < 4; ++l)
                shaded.c[l] = Term(l == 3 ? st.alpha : st.colour, texel.c[l], diffuse.c[l]);
            if (st.alphaTest) {
                const double alpha = std::clamp(shaded.c[3], 0.0, 255.0);
                // An alpha of 127.48 is 0.02 from the point where rounding turns 127 into 128,
                // which could flip the test, so the pixel is marked whether or not it passes.
                if (DistanceToHalf(alpha) < 0.05)
                    px.ambiguous = true;
                if (!AlphaPasses(st.alphaFunc, int(std::nearbyint(alpha)), st.alphaRef))
                    continue;
            }
            const Colour dest = ReadTarget(target, x, y);
            for (int l = 0; l < 4; ++l) {
                const double v = shaded.c[l] * Factor(st.source, l, shaded, dest) +
                                 dest.c[l] * Factor(st.destination, l, shaded, dest);
                px.bgra[l] = std::clamp(v, 0.0, 255.0);
            }
            px.written = true;
        }
    }
}

} // namespace

std::vector<RefPixel> ReferenceDraw(const PixelView& target, const RECT& clip, const PixelView& texture,
                                    const RefState& state, const std::vector<D3DTLVERTEX>& triangles)
{
    // One entry per clip pixel, row by row from the clip's own corner; an empty or inverted clip
    // gives an empty vector.
    std::vector<RefPixel> out(std::size_t(std::max(0, clip.right - clip.left)) *
                              std::size_t(std::max(0, clip.bottom - clip.top)));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        DrawTriangle(target, clip, texture, state, &triangles[i], out);
    return out;
}

std::uint32_t NarrowedLevel(double value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int width = std::popcount(mask);
    // Clamping lets callers pass a result plus or minus a tolerance: -2 becomes 0 and 257 becomes
    // 255.
    const auto v8 = std::uint32_t(std::nearbyint(std::clamp(value, 0.0, 255.0)));
    return width >= 8 ? v8 : v8 >> (8 - width);
}

} // namespace d3d_test
