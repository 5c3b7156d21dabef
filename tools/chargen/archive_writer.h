// The tile-image archive's byte layout: marked entries of 5-6-5 image blocks.
#pragma once

#include "frame.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace chargen {

inline constexpr std::uint8_t kImageMarker = 0xFF;
inline constexpr std::uint8_t kEmptyMarker = 0x00;
// Bytes before an image block: marker, MaxX, MaxY, DataSize.
inline constexpr std::size_t kEntryHeaderSize = 7;

// The frame's pixels, row by row, transparent ones as 0xFFFF.
std::vector<std::uint16_t> Encode565(const Frame& frame);

// Marker 0xFF, MaxX, MaxY and DataSize, then the block (W, H, pixels); little-endian.
void AppendImageEntry(std::vector<std::uint8_t>& out, const Frame& frame);
// An empty entry is its marker byte alone.
void AppendEmptyEntry(std::vector<std::uint8_t>& out);

std::vector<std::uint8_t> EncodeArchive(const std::vector<std::optional<Frame>>& entries);

} // namespace chargen
