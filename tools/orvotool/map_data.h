// A map file as bytes the tool keeps whole: the header, every cell byte and whatever follows.
#pragma once

#include "files/map_format.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvotool {

using orvo_files::kMapHeaderSize;
using orvo_files::kMapHeightOffset;
using orvo_files::kMapWidthOffset;
using orvo_files::TMapCell;
using orvo_files::TMapHeader;

struct MapData {
    TMapHeader Header{};
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Row-major, as in the file: the cell of column c, row r is Cells[r * Width + c].
    std::vector<TMapCell> Cells;
    // Bytes after the last cell record; the game ignores them, a round trip keeps them.
    std::vector<std::uint8_t> Trailing;

    TMapCell& At(std::int32_t column, std::int32_t row)
    {
        return Cells[std::size_t(row) * std::size_t(Width) + std::size_t(column)];
    }
    const TMapCell& At(std::int32_t column, std::int32_t row) const
    {
        return Cells[std::size_t(row) * std::size_t(Width) + std::size_t(column)];
    }
};

// The sizes the game's loader accepts.
bool IsLoadableMapSize(std::int64_t width, std::int64_t height);

// Parses map file bytes with the loader's own limits; `name` goes into error messages.
MapData ParseMapFile(const std::vector<std::uint8_t>& bytes, const std::string& name);
MapData ReadMapFile(const std::filesystem::path& path);
// The file bytes, sizes written into the header.
std::vector<std::uint8_t> EncodeMapFile(const MapData& map);

} // namespace orvotool
