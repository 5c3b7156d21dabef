// The Tiled tilesets a map is painted from: one per block of the tile catalogue, each cut
// from its sheet, plus the level numbers and the crossing / fence-off flags.
#pragma once

#include "files/image.h"
#include "files/map_format.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace orvotool {

enum class TilesetKind { Catalogue, Levels, Flags };

struct TiledTileset {
    std::string Name; // shown in Tiled; import recognises a tileset by it
    std::string File; // base name of the .tsx and .png beside the map
    TilesetKind Kind = TilesetKind::Catalogue;
    int FirstTile = 0; // catalogue index of the tileset's tile 0
    int TileCount = 0;
    int Sheet = 0; // 1..8, catalogue tilesets only
    RECT Area{};   // the block on its sheet
    int TileWidth = 0;
    int TileHeight = 0;
    int Columns = 0;
    // Where the game's anchor differs from Tiled's bottom-left one (see tiled_tilesets.cpp).
    int OffsetX = 0;
    int OffsetY = 0;
    std::uint32_t FirstGid = 0; // in the maps map export writes
};

// A ground diamond, which is also the cell size of the Tiled map.
inline constexpr int kCellWidth = 64;
inline constexpr int kCellHeight = 24;
// The overlay layer stands one storey up, as the game draws every overlay but the trees.
int OverlayLayerOffsetY();

// The Flags bits that the flags layer paints, the walking rule's own. Other bits travel with
// the map's hidden cell bytes.
using orvo_files::kFlagCrossing;
using orvo_files::kFlagFenceOff;
inline constexpr std::uint8_t kPaintedFlags = kFlagCrossing | kFlagFenceOff;
// The flags tiles: crossing, fence-off, both.
int FlagTile(std::uint8_t painted);
std::uint8_t FlagBits(int tile);
// The level tiles show 0..kMapMaxLevel, the range the game gives levels.
using orvo_files::kMapMaxLevel;

// Every tileset in the order map export numbers them.
const std::vector<TiledTileset>& TiledTilesets();
// The tileset by name, or null.
const TiledTileset* FindTiledTileset(const std::string& name);
// The tileset by its picture's file name ("tiles-0-49.png", in any folder and letter case),
// or null.
const TiledTileset* FindTiledTilesetByPicture(const std::string& image);
// The catalogue tileset holding `tile` (0..kTileCount - 1), and the levels or flags tileset.
const TiledTileset& TilesetOfTile(int tile);
const TiledTileset& TilesetOfKind(TilesetKind kind);

// The eight tile sheets, sheet 1 first, as the game has them built in.
std::array<orvo_image::RgbaImage, 8> BuiltInSheets();

// Writes every tileset (.tsx and .png) into `outdir`, cutting the catalogue tiles from
// `sheets` (sheet 1 first, 640 x 480 each). Black is the sheets' colour key: it becomes
// transparent in the PNGs. Each file is written whole or not at all.
void WriteTiledTilesets(const std::filesystem::path& outdir, const std::array<orvo_image::RgbaImage, 8>& sheets);
// The same with the built-in sheets.
void WriteTiledTilesets(const std::filesystem::path& outdir);

// The pictures (exposed for the tests).
orvo_image::RgbaImage TilesetPicture(const TiledTileset& tileset, const std::array<orvo_image::RgbaImage, 8>& sheets);
std::string TilesetXml(const TiledTileset& tileset);
// The XML declaration and the root `element` of a TMX or TSX file, with the format and Tiled
// versions the files are written for.
pugi::xml_node StartTiledDocument(pugi::xml_document& doc, const char* element);

} // namespace orvotool
