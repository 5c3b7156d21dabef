// A slow, plain rasteriser in double precision: what the device's fast paths must match.
#pragma once

#include "platform/d3d/d3d.h"
#include "platform/pixel_layout.h"

#include <vector>

namespace d3d_test {

enum class RefTerm { Texture, Diffuse, Product };

struct RefState {
    D3DBLEND source = D3DBLEND_ONE;
    D3DBLEND destination = D3DBLEND_ZERO;
    bool linearMagnify = true;
    bool linearMinify = true;
    RefTerm colour = RefTerm::Product;
    RefTerm alpha = RefTerm::Texture;
    bool gouraud = true;
    bool alphaTest = false;
    D3DCMPFUNC alphaFunc = D3DCMP_ALWAYS;
    int alphaRef = 0;
};

// What the reference expects at one pixel.
struct RefPixel {
    int draws = 0;          // how many triangles covered the pixel
    bool ambiguous = false; // a point sample or alpha test sits on a rounding boundary
    bool written = false;   // covered and passing the alpha test
    double bgra[4] = {};    // the blended result, 0..255, before rounding
};

// The expected result of drawing `triangles` (three vertices each) over `target`,
// clipped to `clip`, with `texture` (no rows: untextured). Every pixel blends against the
// target as it was before the draw, so triangles must not overlap.
std::vector<RefPixel> ReferenceDraw(const platform::PixelView& target, const RECT& clip,
                                    const platform::PixelView& texture, const RefState& state,
                                    const std::vector<D3DTLVERTEX>& triangles);

// The raw channel value an 8-bit result narrows to in a channel of `mask` (dropping
// low bits), for a result rounded from `value`.
std::uint32_t NarrowedLevel(double value, std::uint32_t mask);

} // namespace d3d_test
