// Translation between DirectDraw pixel-format descriptions and our pixel layouts.
#include "platform/ddraw/surface_format.h"

#include <bit>

namespace platform::ddraw {
namespace {

// A channel mask must be one contiguous run of bits inside the pixel.
bool IsChannelMask(std::uint32_t mask, int bits)
{
    // Zero stands for an absent channel. LayoutFromPixelFormat() accepts that for alpha and
    // refuses it for the colours.
    if (mask == 0)
        return true;
    // The test on bits comes first because shifting a 32-bit value by 32 is undefined.
    if (bits < 32 && (mask >> bits) != 0)
        return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // A run of ones plus one shares no bit with itself: 0x07E0 shifts down to 0x3F, and 0x3F &
    // 0x40 is 0. A gap shows up: 0x0A00 gives 5, and 5 & 6 is 4.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

std::optional<PixelLayout> LayoutFromPixelFormat(const DDPIXELFORMAT& format)
{
    constexpr DWORD kUnsupported = DDPF_FOURCC | DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;
    if (format.dwFlags & kUnsupported)
        return std::nullopt;
    // Tested ahead of DDPF_RGB because palettised formats can carry both flags, as those from
    // PixelFormatOf() do.
    if (format.dwFlags & DDPF_PALETTEINDEXED8)
        return PixelLayout::Indexed8();
    if (!(format.dwFlags & DDPF_RGB))
        return std::nullopt;
    const int bits = int(format.dwRGBBitCount);
    if (bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // The alpha mask counts only when DDPF_ALPHAPIXELS is set; otherwise its field is ignored.
    PixelLayout layout{bits, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask,
                       (format.dwFlags & DDPF_ALPHAPIXELS) ? format.dwRGBAlphaBitMask : 0u};
    const std::uint32_t masks[] = {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask};
    std::uint32_t seen = 0;
    for (std::uint32_t m : masks) {
        // seen gathers the bits already taken, so two channels cannot share one.
        if (!IsChannelMask(m, bits) || (seen & m) != 0)
            return std::nullopt;
        seen |= m;
    }
    if (layout.redMask == 0 || layout.greenMask == 0 || layout.blueMask == 0)
        return std::nullopt;
    return layout;
}

DDPIXELFORMAT PixelFormatOf(const PixelLayout& layout)
{
    DDPIXELFORMAT format;
    format.dwRGBBitCount = DWORD(layout.bitsPerPixel);
    if (layout.IsPalettised()) {
        format.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
        return format;
    }
    format.dwFlags = DDPF_RGB | (layout.alphaMask ? DDPF_ALPHAPIXELS : 0u);
    format.dwRBitMask = layout.redMask;
    format.dwGBitMask = layout.greenMask;
    format.dwBBitMask = layout.blueMask;
    format.dwRGBAlphaBitMask = layout.alphaMask;
    return format;
}

std::optional<PixelLayout> DefaultModeLayout(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return PixelLayout::Indexed8();
    case 16:
        return PixelLayout::Rgb565();
    case 24:
        return PixelLayout::Rgb888();
    case 32:
        return PixelLayout::Xrgb8888();
    default:
        return std::nullopt;
    }
}

} // namespace platform::ddraw
