// Span samplers: point and bilinear, inside the texture or wrapping, each its own loop.
// Everything a loop touches is copied into locals first: the stores to `out` could
// otherwise alias the span and the texture and force reloads on every pixel.
#include "platform/d3d/span_sampler.h"

namespace platform::d3d {
namespace {

constexpr std::int64_t kOne = std::int64_t(1) << kCoordinateFractionBits;
constexpr float kFractionScale = 1.0f / float(kOne);

int Wrapped(std::int64_t i, int size)
{
    const std::int64_t r = i % size;
    return int(r < 0 ? r + size : r);
}

void Untextured(const TexelImage*, const SpanShading& span, int count, float* out)
{
    const Vec4 white = Vec4::Splat(255.0f);
    const Vec4 dm = span.dm, dk = span.dk;
    Vec4 m = span.m, k = span.k;
    for (int i = 0; i < count; ++i, out += 4) {
        (white * m + k).Store(out);
        m = m + dm;
        k = k + dk;
    }
}

// Texel (x, y): wrapped into the texture, or straight from the padded image when the
// caller knows -1 <= x <= width and -1 <= y <= height.
template <bool Wrap> struct TexelFetch {
    const TexelImage& image;
    const float* origin = image.At(0, 0);
    std::ptrdiff_t row = image.RowFloats();

    const float* At(std::int64_t x, std::int64_t y) const
    {
        if constexpr (Wrap)
            return image.At(Wrapped(x, image.Width()), Wrapped(y, image.Height()));
        else
            return origin + std::ptrdiff_t(y) * row + std::ptrdiff_t(x) * 4;
    }
};

template <bool Wrap> void PointSampled(const TexelImage* texture, const SpanShading& span, int count, float* out)
{
    const TexelFetch<Wrap> fetch{*texture};
    const std::int64_t ds = span.ds, dt = span.dt;
    const Vec4 dm = span.dm, dk = span.dk;
    std::int64_t s = span.s + kOne / 2, t = span.t + kOne / 2;
    Vec4 m = span.m, k = span.k;
    for (int i = 0; i < count; ++i, out += 4) {
        const Vec4 texel = Vec4::Load(fetch.At(s >> kCoordinateFractionBits, t >> kCoordinateFractionBits));
        (texel * m + k).Store(out);
        s += ds;
        t += dt;
        m = m + dm;
        k = k + dk;
    }
}

template <bool Wrap> void Bilinear(const TexelImage* texture, const SpanShading& span, int count, float* out)
{
    // A span that starts on a texel centre and steps whole texels (a quad drawn at its
    // texture's size on whole pixels) has every lerp weight zero: the four-texel blend
    // then equals its first texel exactly, which the point loop fetches alone.
    if (((span.s | span.t | span.ds | span.dt) & (kOne - 1)) == 0)
        return PointSampled<Wrap>(texture, span, count, out);
    const TexelFetch<Wrap> fetch{*texture};
    const std::ptrdiff_t row = fetch.row;
    const std::int64_t ds = span.ds, dt = span.dt;
    const Vec4 dm = span.dm, dk = span.dk;
    std::int64_t s = span.s, t = span.t;
    Vec4 m = span.m, k = span.k;
    for (int i = 0; i < count; ++i, out += 4) {
        const std::int64_t x = s >> kCoordinateFractionBits, y = t >> kCoordinateFractionBits;
        const Vec4 fx = Vec4::Splat(float(std::int32_t(s & (kOne - 1))) * kFractionScale);
        const Vec4 fy = Vec4::Splat(float(std::int32_t(t & (kOne - 1))) * kFractionScale);
        Vec4 t00, t01, t10, t11;
        if constexpr (Wrap) {
            t00 = Vec4::Load(fetch.At(x, y));
            t01 = Vec4::Load(fetch.At(x + 1, y));
            t10 = Vec4::Load(fetch.At(x, y + 1));
            t11 = Vec4::Load(fetch.At(x + 1, y + 1));
        } else {
            // The border makes the right and lower neighbours always present.
            const float* p = fetch.At(x, y);
            t00 = Vec4::Load(p);
            t01 = Vec4::Load(p + 4);
            t10 = Vec4::Load(p + row);
            t11 = Vec4::Load(p + row + 4);
        }
        const Vec4 top = t00 + (t01 - t00) * fx;
        const Vec4 bottom = t10 + (t11 - t10) * fx;
        const Vec4 texel = top + (bottom - top) * fy;
        (texel * m + k).Store(out);
        s += ds;
        t += dt;
        m = m + dm;
        k = k + dk;
    }
}

} // namespace

SampleSpanFn FindSampler(bool textured, Filter filter, bool wrap)
{
    if (!textured)
        return &Untextured;
    if (filter == Filter::Point)
        return wrap ? &PointSampled<true> : &PointSampled<false>;
    return wrap ? &Bilinear<true> : &Bilinear<false>;
}

} // namespace platform::d3d
