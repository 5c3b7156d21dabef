// StretchBlt and FillSolidRect: nearest-neighbour stretch copies and fills between any layouts.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_codec.h"
#include "platform/rect_ops.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::gdi {
namespace {

// Destination pixels of one axis and the source pixel each one samples.
struct AxisMap {
    int first = 0;
    std::vector<int> source;
};

// Normalises a position and a signed extent to a start and a length; a negative extent
// runs to the left of (or above) the position.
struct Span {
    std::int64_t start;
    std::int64_t length;
    bool reversed;
};

Span SpanOf(int position, int extent)
{
    const std::int64_t e = extent;
    return e < 0 ? Span{std::int64_t(position) + e, -e, true} : Span{position, e, false};
}

// Samples at pixel centres: destination pixel k of n takes source pixel (2k+1)*m / 2n of m.
// Extents are 32-bit, so every product fits in 64 bits (below 2^32 * 2^31). Differing
// signs mirror the copy, as GDI does. Only destination pixels inside both bitmaps are kept;
// sampling is monotonic, so they form one run.
AxisMap MapAxis(int destPos, int destExtent, int destLimit, int sourcePos, int sourceExtent, int sourceLimit)
{
    AxisMap map;
    const Span dest = SpanOf(destPos, destExtent);
    const Span source = SpanOf(sourcePos, sourceExtent);
    if (dest.length == 0 || source.length == 0)
        return map;
    const bool mirror = dest.reversed != source.reversed;
    const std::int64_t low = std::max<std::int64_t>(dest.start, 0);
    const std::int64_t high = std::min<std::int64_t>(dest.start + dest.length, destLimit);
    for (std::int64_t d = low; d < high; ++d) {
        const std::int64_t k = d - dest.start;
        std::int64_t j = (2 * k + 1) * source.length / (2 * dest.length);
        if (mirror)
            j = source.length - 1 - j;
        const std::int64_t s = source.start + j;
        if (s < 0 || s >= sourceLimit) {
            if (!map.source.empty())
                break;
            continue;
        }
        if (map.source.empty())
            map.first = int(d);
        map.source.push_back(int(s));
    }
    return map;
}

// Same layout: the colour bits as they are; alpha becomes opaque and unused bits zero, as
// with any other conversion.
struct SameLayout {
    std::uint32_t keep;
    std::uint32_t opaque;
    std::uint32_t operator()(std::uint32_t raw) const { return (raw & keep) | opaque; }
};

struct TableLookup {
    const std::uint32_t* table;
    std::uint32_t operator()(std::uint32_t raw) const { return table[raw]; }
};

struct ThroughRgb {
    const PixelCodec& from;
    PixelCodec& to;
    std::uint32_t operator()(std::uint32_t raw) const { return to.FromRgb(from.ToRgb(raw)); }
};

// The inner loop: column offsets are precomputed, so a pixel costs a load, a convert and a
// store with no clipping or sampling arithmetic.
template <int SourceBytes, int DestBytes, class Convert>
void CopyRows(const PixelView& source, const PixelView& dest, const AxisMap& columns, const AxisMap& rows,
              Convert convert)
{
    std::vector<std::ptrdiff_t> offsets(columns.source.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = std::ptrdiff_t(columns.source[i]) * SourceBytes;
    for (std::size_t r = 0; r < rows.source.size(); ++r) {
        const std::uint8_t* in = source.Row(rows.source[r]);
        std::uint8_t* out = dest.Row(rows.first + int(r)) + std::ptrdiff_t(columns.first) * DestBytes;
        for (std::ptrdiff_t offset : offsets) {
            StorePixel<DestBytes>(out, convert(LoadPixel<SourceBytes>(in + offset)));
            out += DestBytes;
        }
    }
}

template <int SourceBytes, class Convert>
void CopyRowsTo(int destBytes, const PixelView& source, const PixelView& dest, const AxisMap& columns,
                const AxisMap& rows, Convert convert)
{
    switch (destBytes) {
    case 1:
        return CopyRows<SourceBytes, 1>(source, dest, columns, rows, convert);
    case 2:
        return CopyRows<SourceBytes, 2>(source, dest, columns, rows, convert);
    case 3:
        return CopyRows<SourceBytes, 3>(source, dest, columns, rows, convert);
    default:
        return CopyRows<SourceBytes, 4>(source, dest, columns, rows, convert);
    }
}

template <class Convert>
void CopyRowsAny(const PixelView& source, const PixelView& dest, const AxisMap& columns, const AxisMap& rows,
                 Convert convert)
{
    const int destBytes = dest.layout.BytesPerPixel();
    switch (source.layout.BytesPerPixel()) {
    case 1:
        return CopyRowsTo<1>(destBytes, source, dest, columns, rows, convert);
    case 2:
        return CopyRowsTo<2>(destBytes, source, dest, columns, rows, convert);
    case 3:
        return CopyRowsTo<3>(destBytes, source, dest, columns, rows, convert);
    default:
        return CopyRowsTo<4>(destBytes, source, dest, columns, rows, convert);
    }
}

bool UsableView(const PixelView* view)
{
    return view && view->rows && view->width > 0 && view->height > 0 && view->layout.bitsPerPixel >= 8 &&
           view->layout.bitsPerPixel <= 32;
}

// Enough pixels that converting all 65536 16-bit values first is cheaper than per pixel.
constexpr std::size_t kWordTableThreshold = 1 << 16;

} // namespace
} // namespace platform::gdi

BOOL StretchBlt(HDC dest, int destX, int destY, int destWidth, int destHeight, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    using namespace platform;
    using namespace platform::gdi;
    if (rop != SRCCOPY)
        return FALSE;
    const PixelView* to = PixelsOfDC(dest);
    const PixelView* from = PixelsOfDC(source);
    if (!UsableView(to) || !UsableView(from))
        return FALSE;
    const AxisMap columns = MapAxis(destX, destWidth, to->width, sourceX, sourceWidth, from->width);
    const AxisMap rows = MapAxis(destY, destHeight, to->height, sourceY, sourceHeight, from->height);
    if (columns.source.empty() || rows.source.empty())
        return TRUE;

    PixelCodec toCodec(to->layout, to->palette);
    if (from->layout.IsPalettised()) {
        // Convert the colour table to the destination once; each pixel is then an index.
        std::uint32_t table[256];
        for (std::uint32_t i = 0; i < 256; ++i)
            table[i] = toCodec.FromRgb(RawToRgb(from->layout, from->palette, i));
        CopyRowsAny(*from, *to, columns, rows, TableLookup{table});
    } else if (from->layout == to->layout) {
        const PixelLayout& layout = to->layout;
        CopyRowsAny(*from, *to, columns, rows,
                    SameLayout{layout.redMask | layout.greenMask | layout.blueMask, layout.alphaMask});
    } else {
        const PixelCodec fromCodec(from->layout, from->palette);
        if (from->layout.BytesPerPixel() == 2 && columns.source.size() * rows.source.size() >= kWordTableThreshold) {
            std::vector<std::uint32_t> table(1 << 16);
            for (std::uint32_t raw = 0; raw < table.size(); ++raw)
                table[raw] = toCodec.FromRgb(fromCodec.ToRgb(raw));
            CopyRowsAny(*from, *to, columns, rows, TableLookup{table.data()});
        } else {
            CopyRowsAny(*from, *to, columns, rows, ThroughRgb{fromCodec, toCodec});
        }
    }
    return TRUE;
}

BOOL FillSolidRect(HDC dc, const RECT& rect, COLORREF colour)
{
    using namespace platform;
    using namespace platform::gdi;
    const PixelView* view = PixelsOfDC(dc);
    if (!UsableView(view))
        return FALSE;
    const RECT area = Intersect(rect, RECT{0, 0, view->width, view->height});
    if (IsEmptyOrInverted(area))
        return TRUE;
    PixelCodec codec(view->layout, view->palette);
    const std::uint32_t raw = codec.FromRgb((std::uint32_t(GetRValue(colour)) << 16) |
                                            (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour));
    const int bytes = view->layout.BytesPerPixel();
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint8_t* out = view->At(area.left, y);
        for (int x = area.left; x < area.right; ++x, out += bytes)
            StorePixelAnySize(out, bytes, raw);
    }
    return TRUE;
}
