// The art's pictures as the tools' shared picture types, which every BMP and PNG goes through.
#pragma once

#include "files/image.h"
#include "image.h"

#include <array>

namespace artgen {

orvo_image::IndexedImage ToIndexed(const IndexedImage& image, const std::array<Rgb, 256>& palette);
orvo_image::RgbaImage ToRgba(const RgbImage& image);

} // namespace artgen
