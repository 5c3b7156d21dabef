// The tileset pictures map export cuts from the sheets, going back into the sheets: each tile
// a person edited in a tileset picture is pasted where it was cut from.
#pragma once

#include "files/image.h"
#include "tiled_tilesets.h"
#include "written_files.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvotool {

// One catalogue tile: where it lies on its sheet and in its tileset's picture.
struct SheetTile {
    const TiledTileset* Set = nullptr;
    int X = 0, Y = 0; // on the sheet
    int PictureX = 0, PictureY = 0;
};

// The catalogue tiles of the tilesets cut from sheet `sheet` (1..8), tileset by tileset in
// the table's order; and those of one tileset.
std::vector<SheetTile> TilesOfSheet(int sheet);
std::vector<SheetTile> TilesOfTileset(const TiledTileset& set);

// A tile's pixels as the game sees them: transparent and black are both the key.
std::uint64_t TileHash(const orvo_image::RgbaImage& picture, int x, int y, int width, int height);
// Every tile's hash, as the record keeps them: of a sheet picture, of a tileset picture.
std::vector<std::uint64_t> SheetTileHashes(const orvo_image::RgbaImage& sheet, int sheetNumber);
std::vector<std::uint64_t> TilesetTileHashes(const orvo_image::RgbaImage& picture, const TiledTileset& set);

// The catalogue tileset whose picture is called `file` (as "tiles-0-49.png"), or null.
const TiledTileset* TilesetOfPicture(const std::string& file);

// Whether `folder` holds any catalogue tileset's picture.
bool HoldsTilesetPictures(const std::filesystem::path& folder);

// Where the tileset pictures differ from a sheet, and who edited what.
struct PastedTiles {
    int Tiles = 0;      // tiles pasted into the sheet
    int BothEdited = 0; // of those, tiles the sheet's own picture changed too
};

// Pastes into `sheet` (sheet number `sheetNumber`, transparent where the key is) every tile
// of the tileset pictures in `folder` that was edited since orvotool wrote the picture (by
// `record`) and now differs from the sheet. `sheetFile`, when the sheet came from a picture
// in the same folder, is that picture's name: a tile edited in both counts in BothEdited, and
// the tileset picture wins. A tileset picture the record does not know counts as edited
// where the sheet's picture is known not to be; where neither is known, the sheet's is kept.
// Colours within `keyDistance` of black in a tileset picture become the key. `madeFrom`, when
// the sheet is a bitmap an earlier import made, holds the hash of what each of its tiles was
// made from: a tile that was pasted already is not pasted (and quantised) again. Lines for
// the person (what went where, warnings on the pictures) go to `lines`. Throws ToolError for
// a tileset picture of the wrong size.
PastedTiles PasteTilesetPictures(orvo_image::RgbaImage& sheet, int sheetNumber, const std::filesystem::path& folder,
                                 const WrittenRecord& record, const std::string& sheetFile, int keyDistance,
                                 const std::vector<std::uint64_t>* madeFrom, std::vector<std::string>& lines);

// Adds to `writer` every file in `staging`, with the tile hashes of the tileset pictures.
void AddStagedFiles(FolderWriter& writer, const StagingFolder& staging);
// Adds every Tiled tileset (.tsx and .png), cut from `sheets` as map export cuts them.
void AddTiledTilesets(FolderWriter& writer, const std::array<orvo_image::RgbaImage, 8>& sheets);

// A picture made for a tile sheet, with the key transparent: a picture without any
// transparent pixel keeps the bitmaps' rule that black is the key.
void KeyAsTransparent(orvo_image::RgbaImage& picture);

} // namespace orvotool
