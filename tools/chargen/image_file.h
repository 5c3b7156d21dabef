// Picture files for looking at the frames: PNG (uncompressed deflate) or 24-bit BMP.
#pragma once

#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chargen {

std::vector<std::uint8_t> EncodePng(const Picture& picture);
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

// Throws std::runtime_error when the file cannot be written.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// PNG when the name ends in ".png" (any case), BMP otherwise.
void WritePicture(const std::string& path, const Picture& picture);

} // namespace chargen
