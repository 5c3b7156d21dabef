// Turns BMP bytes into DIB sections: SDL parses, we check sizes first and copy the pixels.
#include "platform/gdi/bitmap_loader.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_codec.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

std::uint32_t Le16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return Le16(p) | (Le16(p + 2) << 16);
}

struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;

struct HeaderFacts {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
};

// Reads just enough of the headers to refuse a picture before SDL allocates for it: SDL
// would happily make a surface of whatever size a hostile header claims.
bool ReadHeaderFacts(const std::uint8_t* file, std::size_t size, HeaderFacts& facts)
{
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::uint32_t headerSize = Le32(file + kFileHeaderSize);
    const std::uint8_t* header = file + kFileHeaderSize;
    if (headerSize == kCoreHeaderSize && size >= kFileHeaderSize + kCoreHeaderSize) {
        facts.width = Le16(header + 4);
        facts.height = std::int16_t(Le16(header + 6));
        facts.bitCount = Le16(header + 10);
    } else if (headerSize >= kInfoHeaderSize && size >= kFileHeaderSize + kInfoHeaderSize) {
        facts.width = std::int32_t(Le32(header + 4));
        facts.height = std::int32_t(Le32(header + 8));
        facts.bitCount = Le16(header + 14);
        facts.compression = Le32(header + 16);
        facts.coloursUsed = Le32(header + 32);
    } else {
        return false;
    }
    return true;
}

bool AcceptableSize(const HeaderFacts& facts, const std::uint8_t* file, std::size_t size)
{
    const std::int64_t width = facts.width;
    const std::int64_t height = facts.height < 0 ? -facts.height : facts.height;
    if (width <= 0 || height <= 0 || width > gdi::kMaxBitmapSide || height > gdi::kMaxBitmapSide ||
        width * height > gdi::kMaxBitmapPixels)
        return false;
    switch (facts.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // A colour table longer than the indices can reach is a broken header.
    if (facts.bitCount <= 8 && facts.coloursUsed > (1u << facts.bitCount))
        return false;
    if (facts.compression == kRle8 || facts.compression == kRle4)
        return true;
    if (facts.compression != kRgb && facts.compression != kBitfields && facts.compression != kAlphaBitfields)
        return false;
    // Uncompressed pixels must all be there.
    const std::uint32_t offset = Le32(file + 10);
    const std::int64_t needed = (width * facts.bitCount + 31) / 32 * 4 * height;
    return offset <= size && std::int64_t(size - offset) >= needed;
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

HBITMAP DibFromSurface(SDL_Surface& surface, int cx, int cy)
{
    if (surface.w <= 0 || surface.h <= 0 || !surface.format)
        return nullptr;
    const PixelLayout layout = DibLayoutFor(*surface.format);
    std::uint32_t palette[256] = {};
    if (const SDL_Palette* source = surface.format->palette) {
        for (int i = 0; i < source->ncolors && i < 256; ++i) {
            const SDL_Color& c = source->colors[i];
            palette[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
        }
    }
    const int width = cx > 0 ? cx : surface.w;
    const int height = cy > 0 ? cy : surface.h;
    GdiObject* bitmap = gdi::CreateDibSection(width, height, layout, palette);
    if (!bitmap)
        return nullptr;

    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    SurfaceReader reader(surface, layout);
    const PixelView& view = bitmap->view;
    const int bytes = layout.BytesPerPixel();
    // Nearest neighbour at pixel centres when the caller asked for another size.
    std::vector<int> columns(std::size_t(width), 0);
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] = int((2 * std::int64_t(x) + 1) * surface.w / (2 * std::int64_t(width)));
    for (int y = 0; y < height; ++y) {
        const int sourceY = int((2 * std::int64_t(y) + 1) * surface.h / (2 * std::int64_t(height)));
        std::uint8_t* out = view.Row(y);
        for (int x = 0; x < width; ++x, out += bytes)
            gdi::StorePixelAnySize(out, bytes, reader.Read(columns[std::size_t(x)], sourceY));
    }
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
    return bitmap;
}

} // namespace

HBITMAP LoadBitmapFromMemory(const void* bytes, std::size_t size, int cx, int cy)
{
    const auto* file = static_cast<const std::uint8_t*>(bytes);
    HeaderFacts facts;
    if (!file || size > std::size_t(INT32_MAX) || !ReadHeaderFacts(file, size, facts) ||
        !AcceptableSize(facts, file, size))
        return nullptr;
    if (cx > gdi::kMaxBitmapSide || cy > gdi::kMaxBitmapSide)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    if (!stream)
        return nullptr;
    SurfacePtr surface(SDL_LoadBMP_RW(stream, 1));
    if (!surface)
        return nullptr;
    return DibFromSurface(*surface, cx, cy);
}

HBITMAP LoadBitmapFromResourceBytes(const void* bytes, std::size_t size, int cx, int cy)
{
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (!data || size < 4 || size > std::size_t(INT32_MAX) - kFileHeaderSize)
        return nullptr;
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
        return nullptr;
    }
    std::uint64_t entries = coloursUsed;
    if (entries == 0 && bitCount <= 8)
        entries = std::uint64_t(1) << bitCount;
    std::uint64_t masks = 0;
    if (headerSize == kInfoHeaderSize)
        masks = compression == kBitfields ? 12 : compression == kAlphaBitfields ? 16 : 0;
    const std::uint64_t offset = kFileHeaderSize + headerSize + masks + entries * entrySize;
    if (offset > kFileHeaderSize + size)
        return nullptr;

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
