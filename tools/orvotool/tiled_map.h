// A map file as a Tiled map and back: the cell layers painted from the tilesets, and what
// tiles cannot show (header bytes, hidden cell bytes, values outside the catalogue) kept in
// the map's custom properties, so that the round trip gives back every byte.
#pragma once

#include "map_data.h"
#include "tiled_reader.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orvotool {

// The tile layers of a map, by name; import needs all four, in any order.
const std::vector<std::string>& MapLayerNames();

// How the layer data is written: Tiled's layer formats.
enum class LayerFormat { Csv, Base64, Zlib, Gzip, Zstd };
// Each format's name on the command line, and the words of Tiled's file for it: the data's
// encoding and its compression (empty for none).
struct LayerFormatNames {
    LayerFormat Format;
    const char* Name;
    const char* Encoding;
    const char* Compression;
};
inline constexpr std::array<LayerFormatNames, 5> kLayerFormats{{
    {LayerFormat::Csv, "csv", "csv", ""},
    {LayerFormat::Base64, "base64", "base64", ""},
    {LayerFormat::Zlib, "zlib", "base64", "zlib"},
    {LayerFormat::Gzip, "gzip", "base64", "gzip"},
    {LayerFormat::Zstd, "zstd", "base64", "zstd"},
}};
const LayerFormatNames& NamesOf(LayerFormat format);
// The format by its name on the command line.
bool ParseLayerFormat(const std::string& name, LayerFormat& format);

// The TMX text for `map`, referring to the tilesets by their file names in the same folder.
std::string ExportTmx(const MapData& map, LayerFormat format = LayerFormat::Csv);
// The map a Tiled document describes; `name` goes into errors. Tilesets are ours by their
// picture's file name or by their name. Refused, in one line each: a flipped or turned tile
// (the first and the count), a tile on a layer where the game draws it elsewhere than Tiled
// (an oak on the ground), a tile of a tileset that is none of ours. Warned of in `warnings`,
// which keeps what it holds: layers whose offsets make Tiled show them elsewhere than the
// game, tilesets not ours or taken by their picture.
MapData ImportTiled(const TiledDocument& doc, const std::string& name, std::vector<std::string>& warnings);

// The commands: export writes the tilesets next to the TMX; import writes the map file whole
// or not at all. Warnings go to `warnings`, also when the import is refused after them.
void ExportMap(const std::filesystem::path& input, const std::filesystem::path& output,
               LayerFormat format = LayerFormat::Csv);
void ImportMap(const std::filesystem::path& input, const std::filesystem::path& output,
               std::vector<std::string>& warnings);

// Where a cell of the map lies in Tiled: Tiled's x follows the rows, its y runs against the
// columns, so the town is neither mirrored nor turned.
struct TiledCell {
    std::int64_t X;
    std::int64_t Y;
};
constexpr TiledCell ToTiled(std::int64_t mapWidth, std::int64_t column, std::int64_t row)
{
    return {row, mapWidth - 1 - column};
}
// The map's (column, row) of Tiled's cell (x, y).
constexpr TiledCell FromTiled(std::int64_t mapWidth, std::int64_t x, std::int64_t y)
{
    return {mapWidth - 1 - y, x};
}
static_assert(FromTiled(5, ToTiled(5, 1, 3).X, ToTiled(5, 1, 3).Y).X == 1);
static_assert(FromTiled(5, ToTiled(5, 1, 3).X, ToTiled(5, 1, 3).Y).Y == 3);

} // namespace orvotool
