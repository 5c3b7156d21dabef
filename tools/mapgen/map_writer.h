// Serialises a town grid into the map file format.
#pragma once

#include "town_grid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

// The whole file: a header holding the two sizes, then the cells row by row.
std::vector<std::uint8_t> EncodeMap(const TTownGrid& grid);

// Throws std::runtime_error when the file cannot be written completely.
void WriteMapFile(const std::string& path, const TTownGrid& grid);

} // namespace mapgen
