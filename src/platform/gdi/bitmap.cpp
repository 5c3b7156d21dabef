// DIB sections: creation, GetObjectA, DeleteObject and the bitmap handle table.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_objects.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace platform::gdi {
namespace {

// Every bitmap we hand out lives here, so that a stale or foreign handle is recognised
// instead of followed. The engine uses GDI from one thread only.
std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>>& Bitmaps()
{
    static std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>> bitmaps;
    return bitmaps;
}

bool SupportedDepth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

GdiObject* CreateDibSection(int width, int height, const PixelLayout& layout, const std::uint32_t* palette)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        std::int64_t(width) * height > kMaxBitmapPixels || !SupportedDepth(layout.bitsPerPixel))
        return nullptr;
    auto bitmap = std::make_unique<GdiObject>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = DibStride(width, layout.bitsPerPixel);
    bitmap->pixels.assign(std::size_t(bitmap->stride) * std::size_t(height), 0);
    if (layout.IsPalettised() && palette)
        std::memcpy(bitmap->palette.data(), palette, sizeof(bitmap->palette));

    // Bottom-up: the picture's top row is the last one in memory.
    PixelView& view = bitmap->view;
    view.rows = bitmap->pixels.data() + std::ptrdiff_t(height - 1) * bitmap->stride;
    view.width = width;
    view.height = height;
    view.pitch = -std::ptrdiff_t(bitmap->stride);
    view.layout = layout;
    view.palette = layout.IsPalettised() ? bitmap->palette.data() : nullptr;

    GdiObject* handle = bitmap.get();
    Bitmaps().emplace(handle, std::move(bitmap));
    return handle;
}

GdiObject* StockBitmap()
{
    static GdiObject stock;
    static const bool initialised = [] {
        stock.width = 1;
        stock.height = 1;
        stock.stride = 2;
        stock.stock = true;
        return true;
    }();
    (void)initialised;
    return &stock;
}

GdiObject* LiveBitmap(HGDIOBJ object)
{
    if (object == nullptr)
        return nullptr;
    if (object == StockBitmap())
        return object;
    auto& bitmaps = Bitmaps();
    auto it = bitmaps.find(object);
    return it == bitmaps.end() ? nullptr : it->second.get();
}

} // namespace platform::gdi

namespace platform {

const PixelView* PixelsOfBitmap(HGDIOBJ object)
{
    GdiObject* bitmap = gdi::LiveBitmap(object);
    return bitmap && !bitmap->stock ? &bitmap->view : nullptr;
}

} // namespace platform

int GetObjectA(HGDIOBJ object, int bufferSize, void* buffer)
{
    GdiObject* bitmap = platform::gdi::LiveBitmap(object);
    if (!bitmap)
        return 0;
    if (buffer == nullptr)
        return int(sizeof(BITMAP));
    if (bufferSize < int(sizeof(BITMAP)))
        return 0;
    BITMAP description;
    description.bmType = 0;
    description.bmWidth = bitmap->width;
    description.bmHeight = bitmap->height;
    description.bmWidthBytes = bitmap->stride;
    description.bmPlanes = 1;
    // The stock bitmap is monochrome and, like a device-dependent bitmap, shows no bits.
    description.bmBitsPixel = WORD(bitmap->stock ? 1 : bitmap->view.layout.bitsPerPixel);
    description.bmBits = bitmap->stock ? nullptr : bitmap->pixels.data();
    std::memcpy(buffer, &description, sizeof(description));
    return int(sizeof(BITMAP));
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* bitmap = platform::gdi::LiveBitmap(object);
    if (!bitmap)
        return FALSE;
    // Stock objects are never freed; deleting one is harmless, as in GDI.
    if (bitmap->stock)
        return TRUE;
    // GDI refuses to delete a bitmap that a context still draws into.
    if (bitmap->selectedInto)
        return FALSE;
    platform::gdi::Bitmaps().erase(bitmap);
    return TRUE;
}
