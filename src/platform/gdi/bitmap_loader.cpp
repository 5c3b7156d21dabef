// Turns BMP bytes into DIB sections: SDL parses, we check sizes first and copy the pixels.
#include "platform/gdi/bitmap_loader.h"

#include "platform/gdi/bmp_header.h"
#include "platform/surface_limits.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_codec.h"

#include <SDL.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace bmp;

struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;

thread_local std::string gLastRefusal;

HBITMAP Refuse(std::string why)
{
    gLastRefusal = std::move(why);
    return nullptr;
}

// The DIB layout that keeps the source's depth: palettised stays 8-bit, 16-bit keeps its
// masks, 24 and 32 bits are stored blue, green, red as in a BMP.
PixelLayout DibLayoutFor(const SDL_PixelFormat& format)
{
    if (format.palette)
        return PixelLayout::Indexed8();
    switch (format.BytesPerPixel) {
    case 2:
        return PixelLayout{16, format.Rmask, format.Gmask, format.Bmask, 0};
    case 3:
        return PixelLayout::Rgb888();
    default:
        return PixelLayout::Xrgb8888();
    }
}

// Reads one source pixel as a value of `layout`; SDL's masks describe little-endian words.
class SurfaceReader {
  public:
    SurfaceReader(const SDL_Surface& surface, const PixelLayout& layout)
        : surface_(surface), layout_(layout), sameLayout_(false), toDib_(layout, nullptr)
    {
        const SDL_PixelFormat& f = *surface.format;
        bitsPerPixel_ = f.BitsPerPixel;
        if (f.palette) {
            sameLayout_ = true;
            keepBits_ = 0xFF;
        } else {
            // Only the colour bits: SDL fills in an alpha byte that the file did not have.
            keepBits_ = layout.redMask | layout.greenMask | layout.blueMask;
            sameLayout_ = f.BytesPerPixel == layout.BytesPerPixel() && f.Rmask == layout.redMask &&
                          f.Gmask == layout.greenMask && f.Bmask == layout.blueMask;
            sourceLayout_ = PixelLayout{f.BytesPerPixel * 8, f.Rmask, f.Gmask, f.Bmask, 0};
        }
    }

    std::uint32_t Read(int x, int y)
    {
        const auto* row = static_cast<const std::uint8_t*>(surface_.pixels) + std::ptrdiff_t(y) * surface_.pitch;
        if (bitsPerPixel_ < 8) {
            // Packed indices, leftmost pixel in the high bits.
            const int bit = x * bitsPerPixel_;
            const int shift = 8 - bitsPerPixel_ - bit % 8;
            return (row[bit / 8] >> shift) & ((1u << bitsPerPixel_) - 1);
        }
        const int bytes = surface_.format->BytesPerPixel;
        const std::uint32_t raw = gdi::LoadPixelAnySize(row + std::ptrdiff_t(x) * bytes, bytes);
        if (sameLayout_)
            return raw & keepBits_;
        return toDib_.FromRgb(RawToRgb(sourceLayout_, nullptr, raw));
    }

  private:
    const SDL_Surface& surface_;
    PixelLayout layout_;
    PixelLayout sourceLayout_;
    bool sameLayout_;
    std::uint32_t keepBits_ = 0;
    int bitsPerPixel_ = 0;
    gdi::PixelCodec toDib_;
};

// A DIB of `layout` filled from `read(x, y)`, a source pixel as a value of that layout. Nearest
// neighbour at pixel centres when the caller asked for another size.
GdiObject* NewDib(int width, int height, const PixelLayout& layout, const std::uint32_t* palette)
{
    GdiObject* bitmap = gdi::CreateDibSection(width, height, layout, palette);
    if (!bitmap)
        Refuse("no memory for a " + std::to_string(width) + " x " + std::to_string(height) + " bitmap");
    return bitmap;
}

template <typename ReadPixel>
HBITMAP FillDib(int sourceWidth, int sourceHeight, const PixelLayout& layout, const std::uint32_t* palette, int cx,
                int cy, ReadPixel&& read)
{
    const int width = cx > 0 ? cx : sourceWidth;
    const int height = cy > 0 ? cy : sourceHeight;
    GdiObject* bitmap = NewDib(width, height, layout, palette);
    if (!bitmap)
        return nullptr;
    const PixelView& view = bitmap->view;
    const int bytes = layout.BytesPerPixel();
    std::vector<int> columns(std::size_t(width), 0);
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] = int((2 * std::int64_t(x) + 1) * sourceWidth / (2 * std::int64_t(width)));
    for (int y = 0; y < height; ++y) {
        const int sourceY = int((2 * std::int64_t(y) + 1) * sourceHeight / (2 * std::int64_t(height)));
        std::uint8_t* out = view.Row(y);
        for (int x = 0; x < width; ++x, out += bytes)
            gdi::StorePixelAnySize(out, bytes, read(columns[std::size_t(x)], sourceY));
    }
    return bitmap;
}

HBITMAP DibFromSurface(SDL_Surface& surface, int cx, int cy)
{
    if (surface.w <= 0 || surface.h <= 0 || !surface.format)
        return Refuse("the picture could not be decoded");
    const PixelLayout layout = DibLayoutFor(*surface.format);
    std::uint32_t palette[256] = {};
    if (const SDL_Palette* source = surface.format->palette) {
        for (int i = 0; i < source->ncolors && i < 256; ++i) {
            const SDL_Color& c = source->colors[i];
            palette[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
        }
    }
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0)
        return Refuse("the picture could not be decoded");
    HBITMAP bitmap = nullptr;
    if (surface.format->BitsPerPixel == 8 && (cx <= 0 || cx == surface.w) && (cy <= 0 || cy == surface.h)) {
        // The tile sheets: 8-bit pictures at their own size, whose rows are the DIB's rows.
        if (GdiObject* dib = NewDib(surface.w, surface.h, layout, palette)) {
            const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
            for (int y = 0; y < surface.h; ++y)
                std::memcpy(dib->view.Row(y), rows + std::ptrdiff_t(y) * surface.pitch, std::size_t(surface.w));
            bitmap = dib;
        }
    } else {
        SurfaceReader reader(surface, layout);
        bitmap =
            FillDib(surface.w, surface.h, layout, palette, cx, cy, [&](int x, int y) { return reader.Read(x, y); });
    }
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
    return bitmap;
}

// One colour channel of a pixel word widened or narrowed to 8 bits: narrowing keeps the top
// bits, widening repeats the bits, so full scale stays full scale.
std::uint32_t ChannelOf(std::uint32_t word, std::uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    std::uint32_t v = (word & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    std::uint32_t wide = v;
    int have = bits;
    for (; have < 8; have += bits)
        wide = (wide << bits) | v;
    return wide >> (have - 8);
}

// 16- and 32-bit pictures with colour masks, read here rather than by SDL, which refuses masks
// it has no pixel format for. The display's own 16-bit layouts stay 16-bit; any other masks
// give a 32-bit DIB. The pixels are read straight from the file's bytes, so the rows are
// measured against its size here too, not only where the header is judged.
HBITMAP DibFromBitfields(const std::uint8_t* file, std::size_t size, const HeaderFacts& facts, int cx, int cy)
{
    const int width = int(facts.width);
    const int height = int(facts.Rows());
    const int bytes = int(facts.bitCount / 8);
    const std::ptrdiff_t stride = (std::ptrdiff_t(width) * facts.bitCount + 31) / 32 * 4;
    if (facts.pixelOffset > size ||
        std::uint64_t(size - facts.pixelOffset) < std::uint64_t(stride) * std::uint64_t(height))
        return Refuse("the file ends before its pixels do");
    const std::uint8_t* pixels = file + facts.pixelOffset;
    const std::uint32_t red = facts.masks[0], green = facts.masks[1], blue = facts.masks[2];
    auto wordAt = [&](int x, int y) {
        const int fileRow = facts.TopDown() ? y : height - 1 - y;
        return gdi::LoadPixelAnySize(pixels + fileRow * stride + std::ptrdiff_t(x) * bytes, bytes);
    };
    const PixelLayout asIs{16, red, green, blue, 0};
    if (facts.bitCount == 16 && (asIs == PixelLayout::Rgb565() || asIs == PixelLayout::Rgb555())) {
        const std::uint32_t colourBits = red | green | blue;
        return FillDib(width, height, asIs, nullptr, cx, cy, [&](int x, int y) { return wordAt(x, y) & colourBits; });
    }
    return FillDib(width, height, PixelLayout::Xrgb8888(), nullptr, cx, cy, [&](int x, int y) {
        const std::uint32_t word = wordAt(x, y);
        return (ChannelOf(word, red) << 16) | (ChannelOf(word, green) << 8) | ChannelOf(word, blue);
    });
}

} // namespace

HBITMAP LoadBitmapFromMemory(const void* bytes, std::size_t size, int cx, int cy)
{
    gLastRefusal.clear();
    const auto* file = static_cast<const std::uint8_t*>(bytes);
    if (!file || size > std::size_t(INT32_MAX))
        return Refuse("not a BMP file");
    HeaderFacts facts;
    if (std::string why = ReadHeaderFacts(file, size, facts); !why.empty())
        return Refuse(std::move(why));
    if (std::string why = RefusalOf(facts, size); !why.empty())
        return Refuse(std::move(why));
    if (cx > kLargestSurfaceSide || cy > kLargestSurfaceSide)
        return Refuse("the asked size is larger than the largest surface");
    if (facts.compression == kBitfields)
        return DibFromBitfields(file, size, facts, cx, cy);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    if (!stream)
        return Refuse("the picture could not be decoded");
    SurfacePtr surface(SDL_LoadBMP_RW(stream, 1));
    if (!surface)
        return Refuse(std::string("the picture could not be decoded: ") + SDL_GetError());
    return DibFromSurface(*surface, cx, cy);
}

const std::string& LastBitmapRefusal()
{
    return gLastRefusal;
}

HBITMAP LoadBitmapFromResourceBytes(const void* bytes, std::size_t size, int cx, int cy)
{
    gLastRefusal.clear();
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (!data || size < 4 || size > std::size_t(INT32_MAX) - kFileHeaderSize)
        return Refuse("not a bitmap resource");
    // A resource is the file without its file header; rebuild one so that SDL finds the
    // pixels: they follow the info header, the optional masks and the colour table.
    const std::uint32_t headerSize = Le32(data);
    std::uint32_t bitCount = 0, compression = kRgb, coloursUsed = 0, entrySize = 4;
    if (headerSize == kCoreHeaderSize && size >= kCoreHeaderSize) {
        bitCount = Le16(data + 10);
        entrySize = 3;
    } else if (headerSize >= kInfoHeaderSize && size >= kInfoHeaderSize && headerSize <= size) {
        bitCount = Le16(data + 14);
        compression = Le32(data + 16);
        coloursUsed = Le32(data + 32);
    } else {
        return Refuse("the bitmap header is cut short");
    }
    std::uint64_t entries = coloursUsed;
    if (entries == 0 && bitCount <= 8)
        entries = std::uint64_t(1) << bitCount;
    std::uint64_t masks = 0;
    if (headerSize == kInfoHeaderSize)
        masks = compression == kBitfields ? 12 : compression == kAlphaBitfields ? 16 : 0;
    const std::uint64_t offset = kFileHeaderSize + headerSize + masks + entries * entrySize;
    if (offset > kFileHeaderSize + size)
        return Refuse("the colour table runs past the resource");

    std::vector<std::uint8_t> file(kFileHeaderSize + size);
    BITMAPFILEHEADER fileHeader;
    fileHeader.bfType = 0x4D42; // "BM"
    fileHeader.bfSize = DWORD(file.size());
    fileHeader.bfOffBits = DWORD(offset);
    std::memcpy(file.data(), &fileHeader, kFileHeaderSize);
    std::memcpy(file.data() + kFileHeaderSize, data, size);
    return LoadBitmapFromMemory(file.data(), file.size(), cx, cy);
}

} // namespace platform
