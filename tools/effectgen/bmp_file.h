// 24-bit Windows bitmap files: bottom-up, uncompressed, rows padded to four bytes.
#pragma once

#include "ice_ball.h"

#include <cstdint>
#include <string>
#include <vector>

namespace effectgen {

std::vector<std::uint8_t> EncodeBmp24(const Picture& picture);

// False when the file cannot be written.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace effectgen
