// Turns BMP bytes into DIB sections: the files library decodes them, we copy or scale the rows.
#include "platform/gdi/bitmap_loader.h"

#include "files/bmp_reader.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_codec.h"
#include "platform/surface_limits.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace platform {
namespace {

thread_local std::string gLastRefusal;

HBITMAP Refuse(std::string why)
{
    gLastRefusal = std::move(why);
    return nullptr;
}

PixelLayout LayoutOf(const orvo_image::DecodedBmp& picture)
{
    switch (picture.bitCount) {
    case 8:
        return PixelLayout::Indexed8();
    case 16:
        return PixelLayout{16, picture.masks[0], picture.masks[1], picture.masks[2], 0};
    case 24:
        return PixelLayout::Rgb888();
    default:
        return PixelLayout::Xrgb8888();
    }
}

// A DIB of the picture's own depth, rows copied as they are, or at cx x cy by nearest
// neighbour at pixel centres when the caller asked for another size.
HBITMAP DibOf(const orvo_image::DecodedBmp& picture, int cx, int cy)
{
    if (cx > kLargestSurfaceSide || cy > kLargestSurfaceSide)
        return Refuse("the asked size is larger than the largest surface");
    const PixelLayout layout = LayoutOf(picture);
    const int width = cx > 0 ? cx : picture.width;
    const int height = cy > 0 ? cy : picture.height;
    GdiObject* bitmap = gdi::CreateDibSection(width, height, layout, picture.palette.data());
    if (!bitmap)
        return Refuse("no memory for a " + std::to_string(width) + " x " + std::to_string(height) + " bitmap");
    const PixelView& view = bitmap->view;
    if (width == picture.width && height == picture.height) {
        // The tile sheets: the decoded rows are the DIB's rows, padding and all.
        for (int y = 0; y < height; ++y)
            std::memcpy(view.Row(y), picture.Row(y), picture.stride);
        return bitmap;
    }
    const int bytes = layout.BytesPerPixel();
    std::vector<int> columns(std::size_t(width), 0);
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] = int((2 * std::int64_t(x) + 1) * picture.width / (2 * std::int64_t(width)));
    for (int y = 0; y < height; ++y) {
        const int sourceY = int((2 * std::int64_t(y) + 1) * picture.height / (2 * std::int64_t(height)));
        const std::uint8_t* in = picture.Row(sourceY);
        std::uint8_t* out = view.Row(y);
        for (int x = 0; x < width; ++x, out += bytes)
            gdi::StorePixelAnySize(out, bytes,
                                   gdi::LoadPixelAnySize(in + std::ptrdiff_t(columns[std::size_t(x)]) * bytes, bytes));
    }
    return bitmap;
}

HBITMAP Loaded(const orvo_image::DecodedBmp& picture, int cx, int cy)
{
    if (!picture)
        return Refuse(picture.refusal);
    return DibOf(picture, cx, cy);
}

} // namespace

HBITMAP LoadBitmapFromMemory(const void* bytes, std::size_t size, int cx, int cy)
{
    gLastRefusal.clear();
    if (!bytes)
        return Refuse("not a BMP file");
    return Loaded(orvo_image::DecodeBmp(std::span(static_cast<const std::uint8_t*>(bytes), size)), cx, cy);
}

HBITMAP LoadBitmapFromResourceBytes(const void* bytes, std::size_t size, int cx, int cy)
{
    gLastRefusal.clear();
    if (!bytes)
        return Refuse("not a bitmap resource");
    return Loaded(orvo_image::DecodeBmpResource(std::span(static_cast<const std::uint8_t*>(bytes), size)), cx, cy);
}

const std::string& LastBitmapRefusal()
{
    return gLastRefusal;
}

} // namespace platform
