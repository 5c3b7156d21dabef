// Platform-private: what bitmap and device-context handles point at, and their handle tables.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/pixel_layout.h"

#include <array>
#include <cstdint>
#include <vector>

// A DIB section: an owned pixel buffer, rows bottom-up and padded to 4 bytes, as Windows
// keeps them. `view` looks at it top row first (negative pitch).
struct GdiObject {
    GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint32_t, 256> palette{};
    platform::PixelView view;
    // The memory context this bitmap is selected into; GDI allows one at a time.
    DeviceContextObject* selectedInto = nullptr;
    // The 1x1 bitmap every new memory context starts with. It has no pixels and is never freed.
    bool stock = false;
};

struct DeviceContextObject {
    enum class Kind { Memory, Pixels };

    Kind kind = Kind::Memory;
    // Memory contexts: the selected bitmap (the stock one until the caller selects another).
    GdiObject* selected = nullptr;
    // Memory contexts: depth of the context they were made compatible with, 0 for the screen.
    int compatibleBits = 0;
    // Pixel contexts: the caller's pixels.
    platform::PixelView pixels;
};

namespace platform::gdi {

// Largest bitmap side we make; anything bigger is a broken or hostile file.
constexpr int kMaxBitmapSide = 16384;
// Largest pixel count of one bitmap (256 MB at 32 bits).
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;

// Padded bytes per row of a DIB.
constexpr int DibStride(int width, int bitsPerPixel)
{
    return int((std::int64_t(width) * bitsPerPixel + 31) / 32 * 4);
}

// A new zero-filled DIB section of depth 8 (palettised), 16, 24 or 32 in `layout`, with a
// copy of `palette` (256 entries, 0x00RRGGBB) for 8 bits. Null when the size is refused.
GdiObject* CreateDibSection(int width, int height, const PixelLayout& layout, const std::uint32_t* palette);

// The live bitmap behind a handle, or null for a handle we did not make or already freed.
GdiObject* LiveBitmap(HGDIOBJ object);
GdiObject* StockBitmap();

DeviceContextObject* LiveDC(HDC dc);

} // namespace platform::gdi
