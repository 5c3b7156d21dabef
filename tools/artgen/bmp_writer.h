// Writes Windows bitmaps: 8-bit with a colour table, or 24-bit, bottom-up, uncompressed.
#pragma once

#include "image.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, const std::array<Rgb, 256>& palette);
std::vector<std::uint8_t> EncodeRgbBmp(const RgbImage& image);

// Throws std::runtime_error when the file cannot be written.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace artgen
