// Translation between DirectDraw pixel-format descriptions and our pixel layouts.
#pragma once

#include "platform/ddraw/ddraw.h"
#include "platform/pixel_layout.h"

#include <optional>

namespace platform::ddraw {

// The layout a DDPIXELFORMAT describes, or nothing when we cannot hold such pixels
// (FourCC, luminance, bump maps, overlapping or out-of-range masks).
std::optional<PixelLayout> LayoutFromPixelFormat(const DDPIXELFORMAT& format);

// The description of a layout, as GetPixelFormat and GetSurfaceDesc answer it.
DDPIXELFORMAT PixelFormatOf(const PixelLayout& layout);

// The bits of a raw pixel that carry colour; colour keys compare only these, so the
// unused top bit of 5-5-5 or the X byte of XRGB never decide transparency.
constexpr std::uint32_t SignificantBits(const PixelLayout& layout)
{
    if (layout.IsPalettised())
        return (1u << layout.bitsPerPixel) - 1;
    return layout.redMask | layout.greenMask | layout.blueMask | layout.alphaMask;
}

// The layout a display reports for a mode of `bitsPerPixel` bits (no test override).
std::optional<PixelLayout> DefaultModeLayout(int bitsPerPixel);

} // namespace platform::ddraw
