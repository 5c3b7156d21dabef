// Map file encoding: the sizes in a zeroed header, then the cells as their packed records.
#include "map_writer.h"

#include "files/whole_file.h"

#include <cstring>

namespace mapgen {

std::vector<std::uint8_t> EncodeMap(const TTownGrid& grid)
{
    orvo_files::TMapHeader header{};
    orvo_files::SetMapHeaderInt(header, orvo_files::kMapWidthOffset, grid.Width());
    orvo_files::SetMapHeaderInt(header, orvo_files::kMapHeightOffset, grid.Height());
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    // The record is the file's own layout, on a host of the file's byte order (map_format.h).
    bytes.resize(header.size() + sizeof(TMapCell) * grid.Cells().size());
    std::memcpy(bytes.data() + header.size(), grid.Cells().data(), sizeof(TMapCell) * grid.Cells().size());
    return bytes;
}

void WriteMapFile(const std::string& path, const TTownGrid& grid)
{
    orvo_files::WriteFileAtomically(path, EncodeMap(grid));
}

} // namespace mapgen
