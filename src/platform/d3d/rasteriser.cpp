// Triangle set-up (attribute planes, filter and addressing choice) and the span loop that
// samples, tests and blends chunk by chunk.
#include "platform/d3d/rasteriser.h"

#include "platform/d3d/span_sampler.h"
#include "platform/d3d/triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::d3d {
namespace {

// Pixels shaded before they are blended; small enough to stay in the first-level cache.
constexpr int kChunk = 256;

// The ten interpolated values of a vertex: s, t, then m and k per lane (b, g, r, a).
constexpr int kAttributes = 10;

struct VertexAttributes {
    double value[kAttributes];
};

// texel x m + k gives each term: the texel, the diffuse value, or their product.
void TermWeights(Term term, double diffuse, double& m, double& k)
{
    switch (term) {
    case Term::Texture:
        m = 1.0;
        k = 0.0;
        break;
    case Term::Diffuse:
        m = 0.0;
        k = diffuse;
        break;
    case Term::Product:
        m = diffuse / 255.0;
        k = 0.0;
        break;
    }
}

VertexAttributes AttributesOf(const D3DTLVERTEX& v, D3DCOLOR diffuse, const Pipeline& p, const TexelImage* texture)
{
    VertexAttributes a{};
    if (texture) {
        a.value[0] = double(v.tu) * texture->Width() - 0.5;
        a.value[1] = double(v.tv) * texture->Height() - 0.5;
    }
    const double lanes[4] = {double(diffuse & 0xFF), double((diffuse >> 8) & 0xFF), double((diffuse >> 16) & 0xFF),
                             double(diffuse >> 24)};
    for (int lane = 0; lane < 4; ++lane)
        TermWeights(lane == 3 ? p.alpha : p.colour, lanes[lane], a.value[2 + lane], a.value[6 + lane]);
    return a;
}

bool InUnitRange(float x)
{
    return x >= 0.0f && x <= 1.0f;
}

// Texture coordinates beyond a billion texels (or not numbers at all) are pinned: a float that
// large has no texel precision left, and the span's fixed-point steps then cannot overflow.
std::int64_t Fixed(double x)
{
    constexpr double kFarthest = double(std::int64_t(1) << 30);
    if (std::isnan(x))
        x = 0.0;
    x = std::clamp(x, -kFarthest, kFarthest);
    return std::llround(x * double(std::int64_t(1) << kCoordinateFractionBits));
}

Vec4 LanesOf(const double* v)
{
    return Vec4::Set(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}

// A factor 0..1 as the integer path's 0.16 multiplier, one held just below 65536.
std::uint32_t TexelMultiplier(double m)
{
    return std::uint32_t(std::min<long long>(std::llround(m * 65536.0), 65535));
}

// The per-lane texel multipliers when every lane is the texel times a constant in 0..1
// over the whole triangle (flat or equal diffuse colours); false otherwise.
bool ConstantTexelScale(const VertexAttributes& v, const double* ddx, const double* ddy, TexelScale& scale)
{
    for (int lane = 0; lane < 4; ++lane) {
        const double m = v.value[2 + lane];
        if (v.value[6 + lane] != 0.0 || m < 0.0 || m > 1.0)
            return false;
        if (ddx[2 + lane] != 0.0 || ddy[2 + lane] != 0.0 || ddx[6 + lane] != 0.0 || ddy[6 + lane] != 0.0)
            return false;
        scale.lane[lane] = TexelMultiplier(m);
    }
    return true;
}

// The texel multiplier of one lane when `term` is shaded with the constant `diffuse`;
// false when the lane does not scale the texel (the diffuse value alone).
bool LaneScale(Term term, std::uint32_t diffuse, std::uint32_t& scale)
{
    if (term == Term::Diffuse)
        return false;
    scale = TexelMultiplier(term == Term::Texture ? 1.0 : double(diffuse) / 255.0);
    return true;
}

// Whether `x` (a texture coordinate times the texture's size) is a whole number of texels.
bool WholeTexel(double x)
{
    return x == std::floor(x);
}

} // namespace

bool AlphaComparePasses(D3DCMPFUNC func, int value, int reference)
{
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return value < reference;
    case D3DCMP_EQUAL:
        return value == reference;
    case D3DCMP_LESSEQUAL:
        return value <= reference;
    case D3DCMP_GREATER:
        return value > reference;
    case D3DCMP_NOTEQUAL:
        return value != reference;
    case D3DCMP_GREATEREQUAL:
        return value >= reference;
    case D3DCMP_ALWAYS:
        return true;
    }
    return true;
}

bool Rasteriser::Begin(const PixelView& target, const RECT& clip, const Pipeline& pipeline, const TexelImage* texture)
{
    target_ = target;
    clip_ = clip;
    pipeline_ = &pipeline;
    texture_ = texture && texture->Width() > 0 && texture->Height() > 0 ? texture : nullptr;
    format_ = TargetFormat::Of(target.layout);
    blend_ = FindBlendSpan(KindOf(target.layout), pipeline.source, pipeline.destination);
    unscaled_ = texture_ && !pipeline.alphaTest
                    ? FindUnscaledSpan(KindOf(target.layout), pipeline.source, pipeline.destination)
                    : nullptr;
    return blend_ != nullptr && !target.layout.IsPalettised();
}

long Rasteriser::DrawTriangle(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c)
{
    const auto pa = Snap(a.sx, a.sy), pb = Snap(b.sx, b.sy), pc = Snap(c.sx, c.sy);
    if (!pa || !pb || !pc)
        return 0;
    const auto coverage = TriangleCoverage::Make(*pa, *pb, *pc);
    if (!coverage)
        return 0;
    const Pipeline& p = *pipeline_;

    // Attribute planes over the snapped positions: value = v0 + dx * (x - x0) + dy * (y - y0).
    const D3DCOLOR flat = a.color;
    const VertexAttributes va = AttributesOf(a, a.color, p, texture_);
    const VertexAttributes vb = AttributesOf(b, p.gouraud ? b.color : flat, p, texture_);
    const VertexAttributes vc = AttributesOf(c, p.gouraud ? c.color : flat, p, texture_);
    constexpr double kUnit = 1 << kSubpixelBits;
    const double x0 = double(pa->x) / kUnit, y0 = double(pa->y) / kUnit;
    const double e1x = double(pb->x) / kUnit - x0, e1y = double(pb->y) / kUnit - y0;
    const double e2x = double(pc->x) / kUnit - x0, e2y = double(pc->y) / kUnit - y0;
    const double det = e1x * e2y - e2x * e1y;
    double ddx[kAttributes], ddy[kAttributes];
    for (int i = 0; i < kAttributes; ++i) {
        const double d1 = vb.value[i] - va.value[i], d2 = vc.value[i] - va.value[i];
        ddx[i] = (d1 * e2y - d2 * e1y) / det;
        ddy[i] = (d2 * e1x - d1 * e2x) / det;
    }

    SampleSpanFn sample;
    if (texture_) {
        const double footprint = std::max({std::fabs(ddx[0]), std::fabs(ddy[0]), std::fabs(ddx[1]), std::fabs(ddy[1])});
        const Filter filter = footprint <= 1.0 ? p.magnify : p.minify;
        const bool inside = InUnitRange(a.tu) && InUnitRange(a.tv) && InUnitRange(b.tu) && InUnitRange(b.tv) &&
                            InUnitRange(c.tu) && InUnitRange(c.tv);
        sample = FindSampler(true, filter, !inside);
    } else {
        sample = FindSampler(false, Filter::Point, false);
    }

    SpanShading span;
    span.ds = Fixed(ddx[0]);
    span.dt = Fixed(ddx[1]);
    span.dm = LanesOf(ddx + 2);
    span.dk = LanesOf(ddx + 6);
    // A span stepping exactly one texel per pixel from a texel centre samples each texel
    // unfiltered, whatever the filter: with constant shading it is an integer copy-blend.
    constexpr std::int64_t kWhole = std::int64_t(1) << kCoordinateFractionBits;
    TexelScale scale;
    const bool unscaled = unscaled_ && span.ds == kWhole && span.dt == 0 && ConstantTexelScale(va, ddx, ddy, scale);
    alignas(16) float shaded[kChunk * 4];
    const int bytes = target_.layout.BytesPerPixel();
    long written = 0;

    const int rowEnd = coverage->EndRow(clip_.bottom);
    for (int y = coverage->FirstRow(clip_.top); y < rowEnd; ++y) {
        int begin, end;
        coverage->Span(y, clip_.left, clip_.right, begin, end);
        std::uint8_t* row = target_.Row(y);
        for (int x = begin; x < end; x += kChunk) {
            const int count = std::min(kChunk, end - x);
            const double cx = x + 0.5 - x0, cy = y + 0.5 - y0;
            double start[kAttributes];
            for (int i = 0; i < kAttributes; ++i)
                start[i] = va.value[i] + ddx[i] * cx + ddy[i] * cy;
            span.s = Fixed(start[0]);
            span.t = Fixed(start[1]);
            span.m = LanesOf(start + 2);
            span.k = LanesOf(start + 6);
            std::uint8_t* pixels = row + std::ptrdiff_t(x) * bytes;
            if (unscaled && ((span.s | span.t) & (kWhole - 1)) == 0) {
                const std::int64_t u = span.s >> kCoordinateFractionBits, v = span.t >> kCoordinateFractionBits;
                if (u >= 0 && u + count <= texture_->Width() && v >= 0 && v < texture_->Height()) {
                    unscaled_(pixels, texture_->PackedAt(int(u), int(v)), count, scale);
                    written += count;
                    continue;
                }
            }
            sample(texture_, span, count, shaded);

            if (!p.alphaTest) {
                blend_(pixels, shaded, count, format_);
                written += count;
                continue;
            }
            // Blend the whole chunk, then put back the pixels the alpha test rejects.
            saved_.assign(pixels, pixels + std::ptrdiff_t(count) * bytes);
            blend_(pixels, shaded, count, format_);
            for (int i = 0; i < count; ++i) {
                const int alpha = int(std::nearbyint(std::clamp(shaded[4 * i + 3], 0.0f, 255.0f)));
                if (p.alphaPasses[std::size_t(alpha)])
                    ++written;
                else
                    std::memcpy(pixels + i * bytes, saved_.data() + i * bytes, std::size_t(bytes));
            }
        }
    }
    return written;
}

bool Rasteriser::DrawAlignedQuad(const D3DTLVERTEX* v, long& written)
{
    if (!unscaled_)
        return false;
    // Strip order: top left, top right, bottom left, bottom right, all one colour.
    if (v[0].sy != v[1].sy || v[2].sy != v[3].sy || v[0].sx != v[2].sx || v[1].sx != v[3].sx)
        return false;
    if (v[1].color != v[0].color || v[2].color != v[0].color || v[3].color != v[0].color)
        return false;
    if (!(std::fabs(v[0].sx) < kLargestCoordinate && std::fabs(v[0].sy) < kLargestCoordinate &&
          std::fabs(v[3].sx) < kLargestCoordinate && std::fabs(v[3].sy) < kLargestCoordinate))
        return false;
    const double left = v[0].sx, top = v[0].sy, right = v[3].sx, bottom = v[3].sy;
    if (!(left < right && top < bottom) || !WholeTexel(left) || !WholeTexel(top) || !WholeTexel(right) ||
        !WholeTexel(bottom))
        return false;

    // One texel per pixel both ways, from a texel's corner, inside the texture.
    if (v[2].tu != v[0].tu || v[3].tu != v[1].tu || v[1].tv != v[0].tv || v[3].tv != v[2].tv)
        return false;
    const double u0 = double(v[0].tu) * texture_->Width(), u1 = double(v[1].tu) * texture_->Width();
    const double t0 = double(v[0].tv) * texture_->Height(), t1 = double(v[2].tv) * texture_->Height();
    if (u1 - u0 != right - left || t1 - t0 != bottom - top || !WholeTexel(u0) || !WholeTexel(t0))
        return false;
    if (u0 < 0 || u1 > texture_->Width() || t0 < 0 || t1 > texture_->Height())
        return false;

    TexelScale scale;
    const D3DCOLOR diffuse = v[0].color;
    for (int lane = 0; lane < 4; ++lane)
        if (!LaneScale(lane == 3 ? pipeline_->alpha : pipeline_->colour, (diffuse >> (8 * lane)) & 0xFF,
                       scale.lane[lane]))
            return false;

    // Pixel centres inside [left, right) x [top, bottom) are the covered ones.
    const int x0 = int(std::max<double>(left, clip_.left)), x1 = int(std::min<double>(right, clip_.right));
    const int y0 = int(std::max<double>(top, clip_.top)), y1 = int(std::min<double>(bottom, clip_.bottom));
    written = 0;
    if (x0 >= x1 || y0 >= y1)
        return true;
    const int u = int(u0 + (x0 - left)), count = x1 - x0;
    const int bytes = target_.layout.BytesPerPixel();
    for (int y = y0; y < y1; ++y)
        unscaled_(target_.Row(y) + std::ptrdiff_t(x0) * bytes, texture_->PackedAt(u, int(t0 + (y - top))), count,
                  scale);
    written = long(count) * (y1 - y0);
    return true;
}

} // namespace platform::d3d
