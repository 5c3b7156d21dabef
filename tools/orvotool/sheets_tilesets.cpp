// Tileset pictures back into their sheets, tile by tile.
#include "sheets_tilesets.h"

#include "commands.h"
#include "picture_checks.h"
#include "sheets_pictures.h"
#include "sheets_quantise.h"

#include <system_error>

namespace orvotool {

namespace {

using orvo_image::Rgba;
using orvo_image::RgbaImage;

// Reduces a pixel to what counts when tiles are compared. Black and anything with alpha below
// kOpaqueAlpha become the same all-zero value, and other pixels become fully opaque: {0, 0, 0,
// 255} and {90, 10, 10, 127} both give {0, 0, 0, 0}, while {8, 0, 0, 200} gives {8, 0, 0, 255}.
Rgba Seen(Rgba p)
{
    if (p.a < kOpaqueAlpha || (p.r == 0 && p.g == 0 && p.b == 0))
        return {0, 0, 0, 0};
    p.a = 255;
    return p;
}

// Compares through Seen, so a different alpha on the same side of the limit, or black against
// transparent, is no difference. Both rectangles must lie inside their pictures.
bool SameTile(const RgbaImage& a, int ax, int ay, const RgbaImage& b, int bx, int by, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Seen(a.At(ax + x, ay + y)) != Seen(b.At(bx + x, by + y)))
                return false;
    return true;
}

int PictureWidth(const TiledTileset& set)
{
    return set.Columns * set.TileWidth;
}

// Rounds the number of rows up, so a partly filled last row still has its full height: 50 tiles in
// 8 columns make (50 + 7) / 8 = 7 rows.
int PictureHeight(const TiledTileset& set)
{
    return (set.TileCount + set.Columns - 1) / set.Columns * set.TileHeight;
}

} // namespace

// Walks the tiles row by row: with 8 columns, tile 10 is in column 2 of row 1. The same offset is
// used in the picture and, from the corner of Area, on the sheet. Each tile keeps a pointer to
// `set`, which must outlive the result; a set of another kind gives an empty list.
std::vector<SheetTile> TilesOfTileset(const TiledTileset& set)
{
    std::vector<SheetTile> tiles;
    if (set.Kind != TilesetKind::Catalogue)
        return tiles;
    for (int i = 0; i < set.TileCount; ++i) {
        const int px = i % set.Columns * set.TileWidth, py = i / set.Columns * set.TileHeight;
        tiles.push_back({&set, int(set.Area.left) + px, int(set.Area.top) + py, px, py});
    }
    return tiles;
}

// A tile's position in this list is its position in the hash lists of a sheet.
// PasteTilesetPictures counts along the same order, so the two loops must skip the same sets.
std::vector<SheetTile> TilesOfSheet(int sheet)
{
    std::vector<SheetTile> tiles;
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == TilesetKind::Catalogue && set.Sheet == sheet)
            for (const SheetTile& tile : TilesOfTileset(set))
                tiles.push_back(tile);
    return tiles;
}

// Hashes the pixels as Seen gives them, so saving a picture again with other alpha values for the
// key does not look like an edit. The results are compared with hashes kept in the record:
// changing Seen or the byte order here would make unchanged tiles look edited.
std::uint64_t TileHash(const RgbaImage& picture, int x, int y, int width, int height)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            const Rgba p = Seen(picture.At(column, row));
            bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
        }
    return ContentHash(bytes);
}

std::vector<std::uint64_t> SheetTileHashes(const RgbaImage& sheet, int sheetNumber)
{
    std::vector<std::uint64_t> hashes;
    for (const SheetTile& tile : TilesOfSheet(sheetNumber))
        hashes.push_back(TileHash(sheet, tile.X, tile.Y, tile.Set->TileWidth, tile.Set->TileHeight));
    return hashes;
}

std::vector<std::uint64_t> TilesetTileHashes(const RgbaImage& picture, const TiledTileset& set)
{
    std::vector<std::uint64_t> hashes;
    // A picture of another size gives an empty list instead of an error. PasteTilesetPictures
    // drops a recorded list whose length is not the tile count.
    if (picture.width != PictureWidth(set) || picture.height != PictureHeight(set))
        return hashes;
    for (const SheetTile& tile : TilesOfTileset(set))
        hashes.push_back(TileHash(picture, tile.PictureX, tile.PictureY, set.TileWidth, set.TileHeight));
    return hashes;
}

// The name must match exactly, including its case, unlike the searches in a folder, which go
// through FindIgnoringCase.
const TiledTileset* TilesetOfPicture(const std::string& file)
{
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == TilesetKind::Catalogue && set.File + ".png" == file)
            return &set;
    return nullptr;
}

bool HoldsTilesetPictures(const std::filesystem::path& folder)
{
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == TilesetKind::Catalogue && FindIgnoringCase(folder, set.File + ".png"))
            return true;
    return false;
}

void AddStagedFiles(FolderWriter& writer, const StagingFolder& staging)
{
    for (OutputFile& file : staging.Files()) {
        std::vector<std::uint64_t> tiles;
        // The picture is read and hashed before `file` is moved away, as its name is needed here.
        // Files that are no catalogue picture, such as the .tsx ones, go in with an empty list.
        if (const TiledTileset* set = TilesetOfPicture(file.name.string()))
            tiles = TilesetTileHashes(orvo_image::ReadPng(staging.Path() / file.name), *set);
        writer.Add(std::move(file), std::move(tiles));
    }
}

void AddTiledTilesets(FolderWriter& writer, const std::array<orvo_image::RgbaImage, 8>& sheets)
{
    // Must stay in scope until AddStagedFiles is done, which reads the pictures back from this
    // folder.
    const StagingFolder staging;
    WriteTiledTilesets(staging.Path(), sheets);
    AddStagedFiles(writer, staging);
}

void KeyAsTransparent(RgbaImage& picture)
{
    if (HasTransparency(picture))
        return;
    for (Rgba& p : picture.pixels)
        if (p.r == 0 && p.g == 0 && p.b == 0)
            p.a = 0;
}

PastedTiles PasteTilesetPictures(RgbaImage& sheet, int sheetNumber, const std::filesystem::path& folder,
                                 const WrittenRecord& record, const std::string& sheetFile, int keyDistance,
                                 const std::vector<std::uint64_t>* madeFrom, std::vector<std::string>& lines)
{
    // A list of another length cannot be matched to the tiles by position, so it is ignored and
    // the pixels are compared instead.
    if (madeFrom && madeFrom->size() != TilesOfSheet(sheetNumber).size())
        madeFrom = nullptr;
    PastedTiles total;
    // The sheet's own tiles as orvotool wrote them, to tell its edits from the tileset's.
    const WrittenFile* sheetRecord = sheetFile.empty() ? nullptr : record.Find(sheetFile);
    const std::vector<SheetTile> sheetTiles = TilesOfSheet(sheetNumber);
    // Without a usable record, every tile of a sheet that came from a picture counts below as
    // possibly edited.
    if (sheetRecord && sheetRecord->Tiles.size() != sheetTiles.size())
        sheetRecord = nullptr;
    std::size_t sheetPosition = 0;
    const std::string sheetName = SheetSlots()[std::size_t(sheetNumber - 1)].name;
    for (const TiledTileset& set : TiledTilesets()) {
        if (set.Kind != TilesetKind::Catalogue || set.Sheet != sheetNumber)
            continue;
        // The place of this set's first tile in the sheet-wide lists. The count moves on before
        // the picture is looked for, so a missing picture does not shift the sets after it: after
        // a set of 50 tiles the next starts at 50 either way.
        const std::size_t first = sheetPosition;
        sheetPosition += std::size_t(set.TileCount);
        const std::optional<std::filesystem::path> path = FindIgnoringCase(folder, set.File + ".png");
        if (!path)
            continue;
        const std::string file = path->filename().string();
        const RgbaImage picture = orvo_image::ReadPng(*path);
        // Pictures of earlier sets may already be pasted when this throws, so `sheet` can be
        // partly changed.
        if (picture.width != PictureWidth(set) || picture.height != PictureHeight(set))
            throw ToolError(path->string() + ": the picture is " + std::to_string(picture.width) + " x " +
                            std::to_string(picture.height) + " pixels; tileset \"" + set.Name + "\" is " +
                            std::to_string(PictureWidth(set)) + " x " + std::to_string(PictureHeight(set)));
        const WrittenFile* written = record.Find(file);
        if (written && written->Tiles.size() != std::size_t(set.TileCount))
            written = nullptr;
        // The untouched `picture` is kept for comparison with the record, whose hashes were taken
        // from the file as written. What is compared with the sheet and pasted is the keyed copy.
        RgbaImage keyed = picture;
        TakeNearKeyAsKey(keyed, keyDistance);
        KeyAsTransparent(keyed);
        PastedTiles pasted;
        int leftOut = 0;
        const std::vector<SheetTile> tiles = TilesOfTileset(set);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const SheetTile& tile = tiles[i];
            const int w = set.TileWidth, h = set.TileHeight;
            if (written && TileHash(picture, tile.PictureX, tile.PictureY, w, h) == written->Tiles[i])
                continue; // as orvotool wrote it: whatever the sheet holds there is newer
            // Skips a tile the sheet already holds. With madeFrom, source is compared with source,
            // because quantising may have changed the sheet's own colours and a pixel comparison
            // would then paste the tile again. For a set starting at 50, tile 3 is compared with
            // entry 53.
            if (madeFrom ? TileHash(keyed, tile.PictureX, tile.PictureY, w, h) == (*madeFrom)[first + i]
                         : SameTile(keyed, tile.PictureX, tile.PictureY, sheet, tile.X, tile.Y, w, h))
                continue;
            // False when no sheet picture lies beside the tileset picture, so the tileset's tile
            // is then taken. With a sheet picture, it is true if the tile's hash has changed or no
            // record can tell. It must be worked out before the paste overwrites the tile.
            const bool sheetEdited = !sheetFile.empty() && (!sheetRecord || TileHash(sheet, tile.X, tile.Y, w, h) !=
                                                                                sheetRecord->Tiles[first + i]);
            // A tileset picture orvotool has no record of beside a sheet that may be edited:
            // which of the two changed is not known, and the sheet's picture is kept.
            if (!written && sheetEdited) {
                ++leftOut;
                continue;
            }
            pasted.BothEdited += sheetEdited;
            ++pasted.Tiles;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    sheet.At(tile.X + x, tile.Y + y) = keyed.At(tile.PictureX + x, tile.PictureY + y);
        }
        // Reported before the check for pasted tiles, so the person hears of tiles left out even
        // when the picture changed nothing.
        if (leftOut > 0)
            lines.push_back(file + ": " + std::to_string(leftOut) + " tile" + (leftOut == 1 ? "" : "s") +
                            " differ from " + sheetFile + ", and " + kWrittenRecord +
                            " does not say which picture was edited: " + sheetFile +
                            " is taken (export again to edit both ways)");
        if (pasted.Tiles == 0)
            continue;
        // Warnings come just for pictures that gave at least one tile, and they look at the
        // picture as the person saved it, not at the keyed copy.
        SheetPictureWarnings(file, picture, keyDistance, lines);
        std::string line = file + ": " + std::to_string(pasted.Tiles) + " edited tile" +
                           (pasted.Tiles == 1 ? "" : "s") + " into " + sheetName;
        if (pasted.BothEdited > 0)
            line += "; " + std::to_string(pasted.BothEdited) + " of them edited in " + sheetFile +
                    " as well, where the tileset picture wins";
        lines.push_back(line);
        total.Tiles += pasted.Tiles;
        total.BothEdited += pasted.BothEdited;
    }
    return total;
}

} // namespace orvotool
