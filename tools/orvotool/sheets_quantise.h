// From a PNG a person edited to the 8-bit picture a sheet must be: index 0 is the black
// colour key, transparent pixels and only they use it.
#pragma once

#include "files/image.h"

#include <cstdint>

namespace orvotool {

// PNG alpha below this is transparent, at or above it opaque.
inline constexpr int kOpaqueAlpha = 128;

// Whether a colour (0x00RRGGBB) would show as the sheets' black colour key on a 15- or
// 16-bit display, which keeps only the top bits of each component.
bool FallsOnColourKey(std::uint32_t rgb);

// Whether an indexed PNG (its table and indices in `indexed`, its decoded pixels in `seen`)
// can go into a sheet as it is: it has no transparent pixels, or every transparent pixel
// uses index 0 and entry 0 is black.
bool TakenAsItIs(const orvo_image::IndexedImage& indexed, const orvo_image::RgbaImage& seen);

// Quantises to at most 255 visible colours plus the key: entry 0 is black and holds exactly
// the transparent pixels, and no visible entry falls on the key. Transparent are the pixels
// with alpha below kOpaqueAlpha; in a picture that has none, the black ones, as in a bitmap.
orvo_image::IndexedImage QuantiseSheet(const orvo_image::RgbaImage& picture);

} // namespace orvotool
