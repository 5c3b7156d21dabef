// Reading and writing map files byte for byte, with the size limits of the game's loader.
#include "map_data.h"

#include "commands.h"
#include "files/image.h"

#include <cstring>

namespace orvotool {

// Reads a map file into a MapData and writes one back without losing a byte that the tool does not
// understand. ParseMapFile copies the header whole, takes the sizes from it, checks them with
// IsLoadableMapSize and splits the rest into cells and trailing bytes. EncodeMapFile joins the
// three parts again in that order, with the sizes taken from Width and Height.
bool IsLoadableMapSize(std::int64_t width, std::int64_t height)
{
    // The range tests come first, so the product of two 31-bit values fits in 64 bits. Zero is
    // accepted for either side.
    return width >= 0 && height >= 0 && width <= INT32_MAX && height <= INT32_MAX &&
           std::uint64_t(width) * std::uint64_t(height) <= orvo_files::kMapMaxCells;
}

MapData ParseMapFile(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    MapData map;
    if (bytes.size() < kMapHeaderSize)
        throw ToolError(name + ": " + std::to_string(bytes.size()) + " bytes is shorter than a map header (" +
                        std::to_string(kMapHeaderSize) + ")");
    std::memcpy(map.Header.data(), bytes.data(), kMapHeaderSize);
    map.Width = orvo_files::MapHeaderInt(map.Header, kMapWidthOffset);
    map.Height = orvo_files::MapHeaderInt(map.Header, kMapHeightOffset);
    const std::string size = std::to_string(map.Width) + " x " + std::to_string(map.Height);
    if (!IsLoadableMapSize(map.Width, map.Height))
        throw ToolError(name + ": map size " + size + " is not one the game loads");
    const std::size_t count = std::size_t(map.Width) * std::size_t(map.Height);
    // Dividing the bytes left avoids multiplying the count by the cell size, and the header check
    // above keeps the subtraction from wrapping. A cell cut short is not counted: room for two and
    // a half cells gives 2.
    if ((bytes.size() - kMapHeaderSize) / sizeof(TMapCell) < count)
        throw ToolError(name + ": the cells of a " + size + " map do not fit in its " + std::to_string(bytes.size()) +
                        " bytes");
    map.Cells.resize(count);
    std::memcpy(map.Cells.data(), bytes.data() + kMapHeaderSize, count * sizeof(TMapCell));
    map.Trailing.assign(bytes.begin() + std::ptrdiff_t(kMapHeaderSize + count * sizeof(TMapCell)), bytes.end());
    return map;
}

MapData ReadMapFile(const std::filesystem::path& path)
{
    return ParseMapFile(orvo_image::ReadFile(path), path.string());
}

std::vector<std::uint8_t> EncodeMapFile(const MapData& map)
{
    // Works on a copy, as the map is const; a caller that resizes a map changes Width, Height and
    // Cells, and the old sizes in Header are overwritten here.
    TMapHeader header = map.Header;
    orvo_files::SetMapHeaderInt(header, kMapWidthOffset, map.Width);
    orvo_files::SetMapHeaderInt(header, kMapHeightOffset, map.Height);
    std::vector<std::uint8_t> bytes(kMapHeaderSize + map.Cells.size() * sizeof(TMapCell) + map.Trailing.size());
    std::memcpy(bytes.data(), header.data(), kMapHeaderSize);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!map.Cells.empty())
        std::memcpy(bytes.data() + kMapHeaderSize, map.Cells.data(), map.Cells.size() * sizeof(TMapCell));
    if (!map.Trailing.empty())
        std::memcpy(bytes.data() + kMapHeaderSize + map.Cells.size() * sizeof(TMapCell), map.Trailing.data(),
                    map.Trailing.size());
    return bytes;
}

} // namespace orvotool
