// Writes true-colour pictures as PNG files, so previews open anywhere.
#pragma once

#include "image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

std::vector<std::uint8_t> EncodePng(const artgen::RgbImage& image);

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const artgen::RgbImage& image);

} // namespace mapgen
