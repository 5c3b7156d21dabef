// The tilesets: their table, built from the catalogue's blocks, and their .tsx and pictures.
#include "tiled_tilesets.h"

#include "catalogue/TileCatalogue.h"
#include "commands.h"
#include "files/bmp_reader.h"
#include "platform/win/resources.h"
#include "tiled_rules.h"
#include "world/Projection.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <span>
#include <sstream>

namespace orvotool {

// The cell size is tied to the game's projection: one step along a map axis moves 32 pixels
// across, and one level lifts by half of kCellHeight, 12 pixels. If the projection changes, the
// build stops here instead of exporting maps on a grid that no longer fits.
static_assert(2 * (projection::CellX(1, 0) - projection::CellX(0, 0)) == kCellWidth);
static_assert(2 * (projection::CellY(0, 0, 1) - projection::CellY(0, 0, 0)) == kCellHeight);

namespace {

using orvo_image::Rgba;
using orvo_image::RgbaImage;

// Tiled puts a tile's picture with its bottom-left corner on the left corner of the cell's
// bottom edge; the game centres it on the cell. Trees and standing objects (sheet 3) are the
// only tiles wider than a cell, and they are overlays: 7 pixels up, where the overlay layer
// already stands a storey up.
void PlaceLikeTheGame(TiledTileset& tileset)
{
    // Tiles of the other sheets keep offset 0, and TilesetXml then writes no tileoffset for them.
    if (tileset.Sheet != 3)
        return;
    // Half a cell less half a tile puts the two centres on one line: a tile 128 wide gets 32 - 64
    // = -32, so it moves 32 pixels left.
    tileset.OffsetX = kCellWidth / 2 - tileset.TileWidth / 2;
    // Tiled's y grows downward. Added to the overlay layer's own -kOverlayRise this leaves
    // -kTreeOverlayRise, the lift the game gives trees.
    tileset.OffsetY = projection::kOverlayRise - projection::kTreeOverlayRise;
}

// The order here (catalogue blocks, single leftover tiles, levels, flags) decides every FirstGid,
// so a tileset added or resized in the middle shifts the numbers of all that follow.
std::vector<TiledTileset> BuildTable()
{
    std::vector<TiledTileset> table;
    for (const auto& block : tile_catalogue_detail::kBlocks) {
        TiledTileset set;
        set.Name = "tiles " + std::to_string(block.First) + "-" + std::to_string(block.Last);
        set.File = "tiles-" + std::to_string(block.First) + "-" + std::to_string(block.Last);
        set.FirstTile = block.First;
        // Last is inclusive: a block 0-49 holds 50 tiles.
        set.TileCount = block.Last - block.First + 1;
        set.Sheet = block.Sheet;
        set.TileWidth = block.Width;
        set.TileHeight = block.Height;
        set.Columns = block.TilesPerRow;
        // Rounded up so that a part-filled last row counts: 50 tiles at 8 per row give 57 / 8 = 7
        // rows.
        const int rows = (set.TileCount + block.TilesPerRow - 1) / block.TilesPerRow;
        // A block starts at the sheet's left edge. Right and bottom are exclusive, so their
        // differences are the picture's size.
        set.Area = {0, block.Top, block.TilesPerRow * block.Width, block.Top + rows * block.Height};
        PlaceLikeTheGame(set);
        table.push_back(set);
    }
    // Whatever tiles lie outside the regular blocks, one tileset each.
    std::vector<bool> covered(kTileCount, false);
    // The marks are set without a bounds check, so the blocks must stay within 0..kTileCount - 1.
    for (const TiledTileset& set : table)
        for (int t = set.FirstTile; t < set.FirstTile + set.TileCount; ++t)
            covered[std::size_t(t)] = true;
    for (int t = 0; t < kTileCount; ++t) {
        if (covered[std::size_t(t)])
            continue;
        const TTileEntry& entry = TileCatalogue[std::size_t(t)];
        TiledTileset set;
        set.Name = "tiles " + std::to_string(t);
        set.File = "tiles-" + std::to_string(t);
        set.FirstTile = t;
        set.TileCount = 1;
        set.Sheet = entry.Sheet;
        // Unlike a block, a single tile may lie anywhere on its sheet, so its rectangle comes
        // straight from its catalogue entry.
        set.Area = entry.Source;
        set.TileWidth = entry.Source.right - entry.Source.left;
        set.TileHeight = entry.Source.bottom - entry.Source.top;
        set.Columns = 1;
        PlaceLikeTheGame(set);
        table.push_back(set);
    }
    TiledTileset levels;
    levels.Name = "levels";
    levels.File = "levels";
    levels.Kind = TilesetKind::Levels;
    // Levels run from 0 to kMapMaxLevel inclusive, hence one more tile than the highest level.
    // LevelsPicture draws the same number in one row.
    levels.TileCount = kMapMaxLevel + 1;
    levels.TileWidth = kCellWidth;
    levels.TileHeight = kCellHeight;
    levels.Columns = levels.TileCount;
    table.push_back(levels);
    // The copy carries over the cell size; all else that differs must be set again below. FirstGid
    // is still 0 in both, as numbering comes last.
    TiledTileset flags = levels;
    flags.Name = "flags";
    flags.File = "flags";
    flags.Kind = TilesetKind::Flags;
    flags.TileCount = 3;
    flags.Columns = 3;
    table.push_back(flags);

    // Gid 0 means an empty cell in Tiled, so numbering starts at 1. The ranges follow one another
    // without gaps: sets of 50 and 30 tiles start at 1 and 51, and the next at 81.
    std::uint32_t gid = 1;
    for (TiledTileset& set : table) {
        set.FirstGid = gid;
        gid += std::uint32_t(set.TileCount);
    }
    return table;
}

// Inside the cell's diamond, with a margin of `inset` pixels.
bool InDiamond(int x, int y, double inset = 0)
{
    // Measured from the pixel's centre, which keeps the diamond symmetric. In row 0 the y part is
    // 11.5 / 12 = 0.958; x = 31 and 32 add 0.016 and are inside, x = 33 adds 0.047 and is out.
    const double dx = std::abs(x + 0.5 - kCellWidth / 2.0) / (kCellWidth / 2.0 - inset);
    // The vertical margin is half the horizontal one, as the diamond is much flatter than wide: an
    // inset of 2.5 leaves half-axes of 29.5 and 10.75.
    const double dy = std::abs(y + 0.5 - kCellHeight / 2.0) / (kCellHeight / 2.0 - inset / 2);
    return dx + dy <= 1.0;
}

// `left` is the tile's first pixel column in the picture. Pixels outside the diamond are not
// touched, so they keep the picture's transparent background; those inside that fail the inset
// test form the edge.
void FillDiamond(RgbaImage& image, int left, Rgba fill, Rgba edge)
{
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            if (InDiamond(x, y))
                image.At(left + x, y) = InDiamond(x, y, 2.5) ? fill : edge;
}

// 3 x 5 digits, one row of three bits per entry, top row first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// Takes numbers from 0 up only: each character is used as an index into kDigits, which has no
// minus sign.
void DrawNumber(RgbaImage& image, int left, int number)
{
    const std::string text = std::to_string(number);
    constexpr int kScale = 2;
    // Each digit takes 3 columns and a gap, 8 pixels when scaled, and the gap after the last is
    // dropped. One digit is 6 wide and starts at 29 in the cell, two are 14 wide and start at 25.
    const int width = int(text.size()) * 4 * kScale - kScale;
    int x0 = left + (kCellWidth - width) / 2;
    const int y0 = (kCellHeight - 5 * kScale) / 2;
    for (char ch : text) {
        const auto& glyph = kDigits[std::size_t(ch - '0')];
        // The mask 4 >> gx walks a row's three bits from the left column to the right one, and
        // each set bit becomes a 2 x 2 block.
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (glyph[std::size_t(gy)] & (4 >> gx))
                    for (int sy = 0; sy < kScale; ++sy)
                        for (int sx = 0; sx < kScale; ++sx)
                            image.At(x0 + gx * kScale + sx, y0 + gy * kScale + sy) = {255, 255, 255, 255};
        x0 += 4 * kScale;
    }
}

RgbaImage LevelsPicture()
{
    RgbaImage image(kCellWidth * (kMapMaxLevel + 1), kCellHeight, {0, 0, 0, 0});
    for (int level = 0; level <= kMapMaxLevel; ++level) {
        // From blue for the lowest to orange for the highest.
        const auto t = double(level) / kMapMaxLevel;
        // The blend runs from (40, 90, 220) at level 0 to (240, 150, 30) at the top. Alpha 120
        // lets the layers below show through the fill; the edge at 230 is nearly solid.
        const Rgba fill{std::uint8_t(40 + 200 * t), std::uint8_t(90 + 60 * t), std::uint8_t(220 - 190 * t), 120};
        FillDiamond(image, level * kCellWidth, fill, {fill.r, fill.g, fill.b, 230});
        // Drawn after the diamond, because pixels are overwritten and not blended.
        DrawNumber(image, level * kCellWidth, level);
    }
    return image;
}

// Crossing green, fence-off red with a cross, both: half and half.
RgbaImage FlagsPicture()
{
    // The tiles stand in the order FlagTile and FlagBits use: crossing, fence-off, both. Changing
    // one means changing all three.
    RgbaImage image(kCellWidth * 3, kCellHeight, {0, 0, 0, 0});
    const Rgba green{40, 200, 60, 110}, greenEdge{40, 200, 60, 230};
    const Rgba red{220, 40, 40, 110}, redEdge{220, 40, 40, 230};
    FillDiamond(image, 0, green, greenEdge);
    FillDiamond(image, kCellWidth, red, redEdge);
    FillDiamond(image, 2 * kCellWidth, green, greenEdge);
    // The third tile is already a full green diamond; its right half, from x = 32 on, is now
    // painted over in red.
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = kCellWidth / 2; x < kCellWidth; ++x)
            if (InDiamond(x, y))
                image.At(2 * kCellWidth + x, y) = InDiamond(x, y, 2.5) ? red : redEdge;
    // Only the two tiles that contain a fence-off get the cross.
    for (int left : {kCellWidth, 2 * kCellWidth})
        for (int x = 20; x < 44; ++x) {
            // The stroke falls from y = 4 at x = 20 to y = 19 at x = 43. The second line below
            // mirrors it top to bottom; with both two pixels thick, the cross stays within rows 3
            // to 20 of the 24.
            const int y = (x - 20) * (kCellHeight - 8) / 24 + 4;
            for (int w = 0; w < 2; ++w) {
                image.At(left + x, y + w) = {255, 255, 255, 255};
                image.At(left + x, kCellHeight - 1 - y - w) = {255, 255, 255, 255};
            }
        }
    return image;
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A built-in sheet, read by the game's own bitmap reader: any picture the game takes.
RgbaImage DecodeResourceBitmap(const std::uint8_t* bytes, std::size_t size, const std::string& name)
{
    const orvo_image::DecodedBmp bitmap = orvo_image::DecodeBmpResource(std::span(bytes, size));
    if (!bitmap)
        throw ToolError(name + ": " + bitmap.refusal);
    // The catalogue's rectangles are pixel positions on a sheet of exactly this size, so another
    // size is refused rather than scaled.
    if (bitmap.width != kSheetWidth || bitmap.height != kSheetHeight)
        throw ToolError(name + ": the built-in sheet is " + std::to_string(bitmap.width) + " x " +
                        std::to_string(bitmap.height) + ", not " + std::to_string(kSheetWidth) + " x " +
                        std::to_string(kSheetHeight));
    RgbaImage image(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t rgb = bitmap.RgbAt(x, y);
            // Red sits in bits 16 to 23, and the casts drop what lies above each byte. Every pixel
            // is opaque here; black turns transparent only in TilesetPicture.
            image.At(x, y) = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
        }
    return image;
}

} // namespace

int OverlayLayerOffsetY()
{
    // Negative because Tiled's y grows downward. PlaceLikeTheGame and the rise comparison in
    // tiled_rules.cpp both count on this value.
    return -projection::kOverlayRise;
}

const std::vector<TiledTileset>& TiledTilesets()
{
    // Built at the first call and kept until the program ends, so the pointers and references the
    // lookups below return stay valid. BuildTable must not call anything that comes back here,
    // such as TilesetOfTile or RulesOfTile: the table would be entered while still being
    // initialised.
    static const std::vector<TiledTileset> table = BuildTable();
    return table;
}

// The name must match exactly, letter case included.
const TiledTileset* FindTiledTileset(const std::string& name)
{
    for (const TiledTileset& set : TiledTilesets())
        if (set.Name == name)
            return &set;
    return nullptr;
}

const TiledTileset* FindTiledTilesetByPicture(const std::string& image)
{
    const auto lower = [](std::string text) {
        // The cast matters: std::tolower is undefined for the negative values a plain char can
        // have.
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // Tiled writes the picture's path relative to the tileset; only the file name is ours.
    const std::string file = lower(std::filesystem::path(image).filename().string());
    for (const TiledTileset& set : TiledTilesets())
        if (lower(set.File + ".png") == file)
            return &set;
    return nullptr;
}

// The kind is tested because levels and flags also have FirstTile 0. BuildTable gives every tile
// from 0 to kTileCount - 1 a tileset, so the throw is for numbers outside that range.
const TiledTileset& TilesetOfTile(int tile)
{
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == TilesetKind::Catalogue && tile >= set.FirstTile && tile < set.FirstTile + set.TileCount)
            return set;
    throw ToolError("tile " + std::to_string(tile) + " has no tileset");
}

// Meant for Levels and Flags, which occur once each; for Catalogue it would just give the first
// block.
const TiledTileset& TilesetOfKind(TilesetKind kind)
{
    for (const TiledTileset& set : TiledTilesets())
        if (set.Kind == kind)
            return set;
    throw ToolError("no tileset of that kind");
}

// Everything but the two single flags gives 2, even 0. The caller must mask with kPaintedFlags and
// leave out cells with neither flag first.
int FlagTile(std::uint8_t painted)
{
    return painted == kFlagCrossing ? 0 : painted == kFlagFenceOff ? 1 : 2;
}

// Undoes FlagTile for the three painted values; a tile other than 0 and 1 gives both bits.
std::uint8_t FlagBits(int tile)
{
    return tile == 0 ? kFlagCrossing : tile == 1 ? kFlagFenceOff : kPaintedFlags;
}

std::array<RgbaImage, 8> BuiltInSheets()
{
    std::array<RgbaImage, 8> sheets;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "PAROLA" + std::to_string(i + 1);
        // A null name means the running executable, so the sheets must be linked into the tool
        // itself.
        HMODULE module = GetModuleHandleA(nullptr);
        HRSRC resource = FindResourceA(module, name.c_str(), RT_BITMAP);
        if (!resource)
            throw ToolError(name + ": the program has no such built-in sheet");
        // The resource memory belongs to the loaded module and needs no freeing; decoding copies
        // the pixels out of it.
        const void* data = LockResource(LoadResource(module, resource));
        sheets[std::size_t(i)] =
            DecodeResourceBitmap(static_cast<const std::uint8_t*>(data), SizeofResource(module, resource), name);
    }
    return sheets;
}

RgbaImage TilesetPicture(const TiledTileset& tileset, const std::array<RgbaImage, 8>& sheets)
{
    // Levels and flags are drawn, not cut, and must leave before the sheet lookup: their Sheet is
    // 0, which has no entry.
    if (tileset.Kind == TilesetKind::Levels)
        return LevelsPicture();
    if (tileset.Kind == TilesetKind::Flags)
        return FlagsPicture();
    const RgbaImage& sheet = sheets[std::size_t(tileset.Sheet - 1)];
    const RECT& area = tileset.Area;
    // The sheets come from the caller, so their size is checked before the loop reads the whole
    // area.
    if (sheet.width < area.right || sheet.height < area.bottom)
        throw ToolError("sheet " + std::to_string(tileset.Sheet) + ": " + std::to_string(sheet.width) + " x " +
                        std::to_string(sheet.height) + " is too small for tileset \"" + tileset.Name + "\"");
    RgbaImage image(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgba p = sheet.At(area.left + x, area.top + y);
            // The display's colour key is black, whatever palette entry holds it.
            if (p.r == 0 && p.g == 0 && p.b == 0)
                p.a = 0;
            // `p` is a copy, so the sheet itself keeps its opaque black.
            image.At(x, y) = p;
        }
    return image;
}

// The declaration has to be appended before the root to come first in the file. The returned node
// is only a handle into `doc`, which must outlive it.
pugi::xml_node StartTiledDocument(pugi::xml_document& doc, const char* element)
{
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child(element);
    root.append_attribute("version") = "1.8";
    root.append_attribute("tiledversion") = "1.8.2";
    return root;
}

std::string TilesetXml(const TiledTileset& tileset)
{
    pugi::xml_document doc;
    pugi::xml_node root = StartTiledDocument(doc, "tileset");
    root.append_attribute("name") = tileset.Name.c_str();
    root.append_attribute("tilewidth") = tileset.TileWidth;
    root.append_attribute("tileheight") = tileset.TileHeight;
    root.append_attribute("tilecount") = tileset.TileCount;
    root.append_attribute("columns") = tileset.Columns;
    if (tileset.OffsetX != 0 || tileset.OffsetY != 0) {
        auto offset = root.append_child("tileoffset");
        offset.append_attribute("x") = tileset.OffsetX;
        offset.append_attribute("y") = tileset.OffsetY;
    }
    auto image = root.append_child("image");
    image.append_attribute("source") = (tileset.File + ".png").c_str();
    // The same rounding as in BuildTable, so the size stated here agrees with the picture
    // TilesetPicture makes.
    const int rows = (tileset.TileCount + tileset.Columns - 1) / tileset.Columns;
    image.append_attribute("width") = tileset.Columns * tileset.TileWidth;
    image.append_attribute("height") = rows * tileset.TileHeight;
    // What the game does with each tile, for Tiled's tile properties: the import reads none
    // of it back.
    for (int local = 0; local < tileset.TileCount; ++local) {
        // Rules are asked for by the number within the tileset; RulesOfTile adds FirstTile for
        // catalogue tiles. The id written below is that same local number, not a gid.
        const TileRules rules = RulesOfTile(tileset, local);
        auto tile = root.append_child("tile");
        tile.append_attribute("id") = local;
        tile.append_attribute("type") = rules.Class.c_str();
        auto properties = tile.append_child("properties");
        for (const TileProperty& property : rules.Properties) {
            auto node = properties.append_child("property");
            node.append_attribute("name") = property.Name.c_str();
            // Tiled takes a property without a type as a string.
            if (property.Type != "string")
                node.append_attribute("type") = property.Type.c_str();
            node.append_attribute("value") = property.Value.c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void WriteTiledTilesets(const std::filesystem::path& outdir, const std::array<RgbaImage, 8>& sheets)
{
    for (const TiledTileset& set : TiledTilesets()) {
        // The picture goes first, so a .tsx is not written before the image it names. A fault
        // midway throws and leaves the files already written in place.
        orvo_image::WriteFileAtomically(outdir / (set.File + ".png"),
                                        orvo_image::EncodePng(TilesetPicture(set, sheets)));
        orvo_image::WriteFileAtomically(outdir / (set.File + ".tsx"), Bytes(TilesetXml(set)));
    }
}

void WriteTiledTilesets(const std::filesystem::path& outdir)
{
    // All eight sheets are decoded before the first write, so a missing or refused sheet throws
    // with `outdir` untouched.
    WriteTiledTilesets(outdir, BuiltInSheets());
}

} // namespace orvotool
