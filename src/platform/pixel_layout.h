// Pixel layouts of surfaces and bitmaps, and a view of pixels in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Where the colour channels sit in one pixel. 8-bit layouts are palettised.
struct PixelLayout {
    int bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;

    constexpr int BytesPerPixel() const { return (bitsPerPixel + 7) / 8; }
    constexpr bool IsPalettised() const { return bitsPerPixel <= 8; }
    friend constexpr bool operator==(const PixelLayout&, const PixelLayout&) = default;

    static constexpr PixelLayout Indexed8() { return {8, 0, 0, 0, 0}; }
    static constexpr PixelLayout Rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
    static constexpr PixelLayout Bgr565() { return {16, 0x001F, 0x07E0, 0xF800, 0}; }
    static constexpr PixelLayout Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F, 0}; }
    static constexpr PixelLayout Rgb888() { return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0}; }
    static constexpr PixelLayout Bgr888() { return {24, 0x0000FF, 0x00FF00, 0xFF0000, 0}; }
    static constexpr PixelLayout Xrgb8888() { return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0}; }
    static constexpr PixelLayout Argb4444() { return {16, 0x0F00, 0x00F0, 0x000F, 0xF000}; }
};

// Pixels in memory. `rows` points at the top row; `pitch` is the byte distance from one
// row to the next lower one (negative for bottom-up bitmaps). `palette` holds 256
// 0x00RRGGBB entries for palettised layouts and is null otherwise.
struct PixelView {
    std::uint8_t* rows = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    PixelLayout layout;
    const std::uint32_t* palette = nullptr;

    std::uint8_t* Row(int y) const { return rows + pitch * y; }
    std::uint8_t* At(int x, int y) const { return Row(y) + std::ptrdiff_t(x) * layout.BytesPerPixel(); }
};

// Slow, exact per-pixel conversions; the reference that fast paths are tested against.
std::uint32_t ReadRaw(const PixelView& view, int x, int y);
void WriteRaw(const PixelView& view, int x, int y, std::uint32_t raw);
// raw pixel <-> 0x00RRGGBB, channels widened by bit replication.
std::uint32_t RawToRgb(const PixelLayout& layout, const std::uint32_t* palette, std::uint32_t raw);
std::uint32_t RgbToRaw(const PixelLayout& layout, const std::uint32_t* palette, std::uint32_t rgb);
inline std::uint32_t ReadRgb(const PixelView& v, int x, int y)
{
    return RawToRgb(v.layout, v.palette, ReadRaw(v, x, y));
}
inline void WriteRgb(const PixelView& v, int x, int y, std::uint32_t rgb)
{
    WriteRaw(v, x, y, RgbToRaw(v.layout, v.palette, rgb));
}

} // namespace platform
