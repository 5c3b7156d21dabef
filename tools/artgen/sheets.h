// Assembles the eight tile sheets from their tiles and interface pieces.
#pragma once

#include "image.h"

namespace artgen {

inline constexpr int kSheetCount = 8;

// Sheet numbers run 1..8.
IndexedImage BuildSheet(int sheet);

// Interface pieces on sheet 3.
inline constexpr int kCursorLeft = 0;
inline constexpr int kCursorTop = 409;
inline constexpr int kCursorSize = 18;

} // namespace artgen
