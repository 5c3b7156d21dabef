// Map file <-> Tiled map: the four layers, the hidden bytes and the checks on what comes in.
#include "tiled_map.h"

#include "catalogue/TileCatalogue.h"
#include "commands.h"
#include "files/image.h"
#include "map/MapStart.h"
#include "tiled_data.h"
#include "tiled_objects.h"
#include "tiled_rules.h"
#include "tiled_tilesets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>

namespace orvotool {

namespace {

// This order is shared by MapLayerNames, the layer arrays of export and import, and the tileset
// kinds in ImportTiled. A change here must be made in all of them.
enum LayerIndex { Ground, Overlay, Level, Flags };

// Map properties holding what no tile shows.
constexpr const char* kHeaderProperty = "header";
// One Residue record per cell in Tiled's cell order, zlib-compressed and then base64.
constexpr const char* kCellsProperty = "cells";
// The map's Trailing bytes as plain base64, without compression.
constexpr const char* kTrailingProperty = "trailing";

// The header without the two sizes, which the map's own size gives.
constexpr std::size_t kLooseHeaderBytes = kMapHeaderSize - 8;
// The two sizes must be adjacent: LooseHeader and ImportTiled treat them as a single 8-byte gap
// between two runs of header bytes.
static_assert(kMapHeightOffset == kMapWidthOffset + 4);

bool InCatalogue(int tile)
{
    return tile >= 0 && tile < kTileCount;
}

// The layers show only tiles the game draws where Tiled does; the import refuses others, so
// a map that holds some anyway keeps them in its hidden bytes.
bool ShownAsGround(int tile)
{
    return InCatalogue(tile) && DrawnWhereTiledDrawsIt(TileLayer::Ground, tile);
}
bool ShownAsOverlay(int tile)
{
    return InCatalogue(tile) && DrawnWhereTiledDrawsIt(TileLayer::Overlay, tile);
}

// A tile's gid is its distance into its tileset added to that set's first gid. In a set with
// FirstTile 100 and FirstGid 201, tile 103 gets gid 204.
std::vector<std::uint32_t> BuildTileGids()
{
    std::vector<std::uint32_t> gids(kTileCount);
    for (int t = 0; t < kTileCount; ++t) {
        const TiledTileset& set = TilesetOfTile(t);
        gids[std::size_t(t)] = set.FirstGid + std::uint32_t(t - set.FirstTile);
    }
    return gids;
}

// The table is built on the first call and kept. The index is not checked, so callers test
// InCatalogue first.
std::uint32_t GidOfTile(int tile)
{
    static const std::vector<std::uint32_t> gids = BuildTileGids();
    return gids[std::size_t(tile)];
}

// What the layers cannot hold of one cell, in the cell's own layout: ground and overlay
// values outside what tiles show (or that the game draws elsewhere than Tiled would on
// that layer), levels above the level tiles, the flag bits that are not
// painted, and the bytes the game does not interpret. An all-zero record means "the layers
// say it all"; none of the kept values can be mistaken for that, as each is non-zero.
TMapCell Residue(const TMapCell& cell)
{
    TMapCell rest = cell;
    if (ShownAsGround(cell.Ground))
        rest.Ground = 0;
    if (ShownAsOverlay(cell.Overlay))
        rest.Overlay = 0;
    if (cell.Level <= kMapMaxLevel)
        rest.Level = 0;
    rest.Flags = std::uint8_t(cell.Flags & ~kPaintedFlags);
    return rest;
}

// Compares raw bytes, so a difference in any part of the cell counts, including the bytes the game
// does not interpret.
bool IsZero(const TMapCell& cell)
{
    static constexpr TMapCell kZero{};
    return std::memcmp(&cell, &kZero, sizeof(cell)) == 0;
}

std::vector<std::uint8_t> LooseHeader(const TMapHeader& header)
{
    // Copied into a vector of its final size: g++ 12 at -O3 takes the growing insert for a
    // read past the header (a false -Warray-bounds).
    std::vector<std::uint8_t> bytes(kLooseHeaderBytes);
    const auto after = std::copy(header.begin(), header.begin() + kMapWidthOffset, bytes.begin());
    std::copy(header.begin() + kMapHeightOffset + 4, header.end(), after);
    return bytes;
}

// Every number but the last is followed by a comma, also at the end of a row. Six gids 1 to 6 at
// width 3 give "1,2,3," and "4,5,6" on lines of their own. The width must not be zero when there
// are gids.
std::string Csv(const std::vector<std::uint32_t>& gids, std::int64_t width)
{
    std::string text = "\n";
    text.reserve(gids.size() * 4);
    for (std::size_t i = 0; i < gids.size(); ++i) {
        text += std::to_string(gids[i]);
        if (i + 1 < gids.size())
            text += ',';
        if ((i + 1) % std::size_t(width) == 0)
            text += '\n';
    }
    return text;
}

std::string LayerText(const std::vector<std::uint32_t>& gids, std::int64_t width, LayerFormat format)
{
    if (format == LayerFormat::Csv)
        return Csv(gids, width);
    // Gids go out low byte first, the order GidsFromBytes reads: 300 becomes 2C 01 00 00.
    // LayerFormat::Base64 passes both compression branches and is encoded as it is.
    std::vector<std::uint8_t> bytes(gids.size() * 4);
    for (std::size_t i = 0; i < gids.size(); ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + std::size_t(b)] = std::uint8_t(gids[i] >> (8 * b));
    if (format == LayerFormat::Zlib || format == LayerFormat::Gzip)
        bytes = Deflate(bytes, format == LayerFormat::Gzip);
    else if (format == LayerFormat::Zstd)
        bytes = CompressZstd(bytes);
    std::string text = "\n";
    text += EncodeBase64(bytes);
    text += '\n';
    return text;
}

void AddProperty(pugi::xml_node& properties, const char* name, const std::string& value)
{
    auto property = properties.append_child("property");
    property.append_attribute("name") = name;
    property.append_attribute("value") = value.c_str();
}

// ---- import ---------------------------------------------------------------------------------

struct KnownTileset {
    std::uint32_t FirstGid;
    std::uint32_t End;        // one past its last gid, as far as the map says
    const TiledTileset* Ours; // null for one whose tiles cannot be used
    std::string Name;         // as the map's refusals name it
    std::string Label;        // with its picture, for the refusal of one not ours
    std::string Why;          // for such a one: what is wrong with it
};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A tileset as a person finds it in Tiled's list: its name, and its picture where it has one.
std::string Named(const TiledTilesetRef& ref)
{
    return "tileset " + Quoted(ref.Name) + (ref.Image.empty() ? "" : " (" + ref.Image + ")");
}

std::string Ours(const TiledTileset& set)
{
    return Quoted(set.Name) + " (" + set.File + ".png)";
}

std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Why a tileset is none of ours, with what would be: every name and picture of ours, and the
// ones whose tiles have the size and number of its own.
std::string NoneOfOurs(const TiledTilesetRef& ref)
{
    const std::vector<TiledTileset>& ours = TiledTilesets();
    std::string why = "none of ours: ours are named " + Quoted(ours.front().Name) + " to " + Quoted(ours.back().Name) +
                      " and cut from " + ours.front().File + ".png to " + ours.back().File +
                      ".png, as map export writes them";
    std::string alike;
    for (const TiledTileset& set : ours)
        if (ref.TileWidth == set.TileWidth && ref.TileHeight == set.TileHeight && ref.TileCount == set.TileCount)
            alike += (alike.empty() ? "" : " or ") + Ours(set);
    if (!alike.empty())
        why += "; by the size and number of its tiles it may be " + alike;
    return why;
}

// One of ours by its picture (a tileset Tiled made anew from our PNG, or one renamed), else by
// its name; null when neither, or when it is cut into other tiles than ours.
const TiledTileset* Recognise(const TiledTilesetRef& ref, const std::string& name, std::string& why,
                              std::vector<std::string>& warnings)
{
    const TiledTileset* byPicture = ref.Image.empty() ? nullptr : FindTiledTilesetByPicture(ref.Image);
    const TiledTileset* byName = FindTiledTileset(ref.Name);
    const TiledTileset* ours = byPicture ? byPicture : byName;
    if (!ours) {
        why = NoneOfOurs(ref);
        warnings.push_back(name + ": " + Named(ref) + " is not one of ours; its tiles cannot be used");
        return nullptr;
    }
    if (byPicture && byName != byPicture)
        warnings.push_back(name + ": " + Named(ref) + " is taken as " + Quoted(ours->Name) + " by its picture");
    else if (!byPicture && !ref.Image.empty())
        warnings.push_back(name + ": " + Named(ref) + " shows another picture than " + ours->File +
                           ".png; the game draws its tiles from its own sheets");
    // A tileset of only a name and a count says nothing of its cut; Tiled always writes it.
    if (ref.TileWidth == 0 && ref.TileHeight == 0)
        return ours;
    if (ref.TileWidth != ours->TileWidth || ref.TileHeight != ours->TileHeight ||
        (ref.Columns != 0 && ref.Columns != ours->Columns)) {
        why = "cut into " + std::to_string(ref.TileWidth) + " x " + std::to_string(ref.TileHeight) + " tiles, " +
              std::to_string(ref.Columns) + " to a row; " + Ours(*ours) + " is cut into " +
              std::to_string(ours->TileWidth) + " x " + std::to_string(ours->TileHeight) + ", " +
              std::to_string(ours->Columns) + " to a row";
        warnings.push_back(name + ": " + Named(ref) + " is " + why + "; its tiles cannot be used");
        return nullptr;
    }
    if (ref.OffsetX != ours->OffsetX || ref.OffsetY != ours->OffsetY)
        warnings.push_back(name + ": " + Named(ref) + " moves its tiles by " + Number(ref.OffsetX) + "," +
                           Number(ref.OffsetY) + " where map export moves them by " + std::to_string(ours->OffsetX) +
                           "," + std::to_string(ours->OffsetY) + "; Tiled shows them elsewhere than the game");
    return ours;
}

class GidResolver {
  public:
    GidResolver(const TiledDocument& doc, const std::string& name, std::vector<std::string>& warnings)
    {
        std::vector<TiledTilesetRef> sets = doc.Tilesets;
        std::sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.FirstGid < b.FirstGid; });
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const TiledTilesetRef& ref = sets[i];
            if (i > 0 && ref.FirstGid == sets[i - 1].FirstGid)
                throw ToolError(name + ": tilesets \"" + sets[i - 1].Name + "\" and \"" + ref.Name +
                                "\" share firstgid " + std::to_string(ref.FirstGid));
            std::string why;
            const TiledTileset* ours = Recognise(ref, name, why, warnings);
            std::uint64_t end = i + 1 < sets.size() ? sets[i + 1].FirstGid : std::uint64_t(UINT32_MAX) + 1;
            if (ref.TileCount > 0)
                end = std::min<std::uint64_t>(end, std::uint64_t(ref.FirstGid) + std::uint64_t(ref.TileCount));
            known_.push_back({ref.FirstGid, std::uint32_t(std::min<std::uint64_t>(end, UINT32_MAX)), ours,
                              "tileset " + Quoted(ref.Name), Named(ref), why});
        }
    }

    // The tileset whose range holds a gid, and the tile's number in it; null for none.
    const KnownTileset* Find(std::uint32_t gid, std::uint32_t& local) const
    {
        auto it = std::upper_bound(known_.begin(), known_.end(), gid,
                                   [](std::uint32_t g, const KnownTileset& set) { return g < set.FirstGid; });
        if (it == known_.begin())
            return nullptr;
        --it;
        if (gid >= it->End)
            return nullptr;
        local = gid - it->FirstGid;
        return &*it;
    }

  private:
    std::vector<KnownTileset> known_;
};

// Tiled keeps flips and turns in the top bits of a gid; a map cell has no room for them.
constexpr std::uint32_t kGidFlipBits = 0xF0000000u;

// Where a person finds a cell in Tiled: the layer and Tiled's own x,y.
std::string CellIn(const std::string& name, const std::string& layer, std::size_t i, std::int64_t width)
{
    return name + ": layer " + Quoted(layer) + ", cell " + std::to_string(std::int64_t(i) % width) + "," +
           std::to_string(std::int64_t(i) / width);
}

// The game draws tiles only as they are; a flipped one would silently come out unflipped.
void RefuseFlips(const std::array<const TiledTileLayer*, 4>& layers, const std::string& name, std::int64_t width)
{
    std::size_t count = 0;
    std::string first;
    for (const TiledTileLayer* layer : layers)
        for (std::size_t i = 0; i < layer->Gids.size(); ++i)
            if (layer->Gids[i] & kGidFlipBits) {
                if (count++ == 0)
                    first = CellIn(name, layer->Name, i, width);
            }
    if (count > 0)
        throw ToolError(first + ": a tile flipped or turned in Tiled (" + std::to_string(count) +
                        (count == 1 ? " cell" : " cells") + " in all); the game draws tiles only as they are");
}

// Tiled shows a layer where its offsets put it; the game's places are those map export gives.
void WarnOfOffsets(const std::array<const TiledTileLayer*, 4>& layers, const std::string& name,
                   std::vector<std::string>& warnings)
{
    for (int l = 0; l < 4; ++l) {
        const TiledTileLayer& layer = *layers[std::size_t(l)];
        const double wantedY = l == 1 ? OverlayLayerOffsetY() : 0;
        const double dx = layer.OffsetX, dy = layer.OffsetY - wantedY;
        if (dx == 0 && dy == 0)
            continue;
        std::string off;
        if (dx != 0)
            off = Number(std::abs(dx)) + " pixels " + (dx > 0 ? "right of" : "left of");
        if (dy != 0)
            off += (off.empty() ? "" : " and ") + Number(std::abs(dy)) + " pixels " + (dy > 0 ? "below" : "above");
        warnings.push_back(name + ": layer " + Quoted(layer.Name) +
                           (layer.Group.empty() ? "" : " in group " + Quoted(layer.Group)) + " stands at offset " +
                           Number(layer.OffsetX) + "," + Number(layer.OffsetY) + " where map export puts it at 0," +
                           Number(wantedY) + "; Tiled shows it " + off + " where the game draws it");
    }
}

// A property that is missing and one that is empty both give no bytes, and ImportTiled takes
// either as nothing hidden. Malformed base64 throws with the property's name.
std::vector<std::uint8_t> PropertyBytes(const TiledDocument& doc, const char* property, const std::string& name)
{
    const auto it = doc.Properties.find(property);
    if (it == doc.Properties.end())
        return {};
    return DecodeBase64(it->second, name + ": property \"" + property + "\"");
}

} // namespace

const LayerFormatNames& NamesOf(LayerFormat format)
{
    return *std::find_if(kLayerFormats.begin(), kLayerFormats.end(),
                         [format](const LayerFormatNames& names) { return names.Format == format; });
}

bool ParseLayerFormat(const std::string& name, LayerFormat& format)
{
    for (const LayerFormatNames& names : kLayerFormats)
        if (name == names.Name) {
            format = names.Format;
            return true;
        }
    return false;
}

const std::vector<std::string>& MapLayerNames()
{
    static const std::vector<std::string> names{"ground", "overlay", "level", "flags"};
    return names;
}

std::string ExportTmx(const MapData& map, LayerFormat format)
{
    const std::int64_t tiledWidth = map.Height, tiledHeight = map.Width;
    const std::size_t count = map.Cells.size();
    std::array<std::vector<std::uint32_t>, 4> layers;
    for (auto& layer : layers)
        layer.assign(count, 0);
    std::vector<TMapCell> residue(count);
    bool anyResidue = false;
    const TiledTileset& levels = TilesetOfKind(TilesetKind::Levels);
    const TiledTileset& flags = TilesetOfKind(TilesetKind::Flags);
    for (std::int32_t row = 0; row < map.Height; ++row) {
        for (std::int32_t column = 0; column < map.Width; ++column) {
            const TMapCell& cell = map.At(column, row);
            const TiledCell at = ToTiled(map.Width, column, row);
            const std::size_t i = std::size_t(at.Y) * std::size_t(tiledWidth) + std::size_t(at.X);
            if (ShownAsGround(cell.Ground))
                layers[Ground][i] = GidOfTile(cell.Ground);
            if (cell.Overlay > 0 && ShownAsOverlay(cell.Overlay))
                layers[Overlay][i] = GidOfTile(cell.Overlay);
            if (cell.Level > 0 && cell.Level <= kMapMaxLevel)
                layers[Level][i] = levels.FirstGid + cell.Level;
            if (const std::uint8_t painted = cell.Flags & kPaintedFlags)
                layers[Flags][i] = flags.FirstGid + std::uint32_t(FlagTile(painted));
            residue[i] = Residue(cell);
            anyResidue = anyResidue || !IsZero(residue[i]);
        }
    }

    pugi::xml_document doc;
    pugi::xml_node root = StartTiledDocument(doc, "map");
    root.append_attribute("orientation") = "isometric";
    root.append_attribute("renderorder") = "right-down";
    root.append_attribute("width") = tiledWidth;
    root.append_attribute("height") = tiledHeight;
    root.append_attribute("tilewidth") = kCellWidth;
    root.append_attribute("tileheight") = kCellHeight;
    root.append_attribute("infinite") = 0;
    root.append_attribute("nextlayerid") = 5;
    root.append_attribute("nextobjectid") = 1;

    // A start the object layer shows is not kept twice: moved or deleted in Tiled, it must not
    // come back from the header bytes.
    const std::optional<POINT> start = ExportedStart(map);
    TMapHeader loose = map.Header;
    if (start)
        ClearMapStart(loose);
    const std::vector<std::uint8_t> header = LooseHeader(loose);
    const bool anyHeader = std::any_of(header.begin(), header.end(), [](std::uint8_t b) { return b != 0; });
    if (anyHeader || anyResidue || !map.Trailing.empty()) {
        auto properties = root.append_child("properties");
        if (anyHeader)
            AddProperty(properties, kHeaderProperty, EncodeBase64(header));
        if (anyResidue) {
            // Stored in Tiled's cell order, so the bytes stay with their cell's position.
            std::vector<std::uint8_t> bytes(count * sizeof(TMapCell));
            std::memcpy(bytes.data(), residue.data(), bytes.size());
            AddProperty(properties, kCellsProperty, EncodeBase64(Deflate(bytes)));
        }
        if (!map.Trailing.empty())
            AddProperty(properties, kTrailingProperty, EncodeBase64(map.Trailing));
    }
    for (const TiledTileset& set : TiledTilesets()) {
        auto node = root.append_child("tileset");
        node.append_attribute("firstgid") = set.FirstGid;
        node.append_attribute("source") = (set.File + ".tsx").c_str();
    }
    for (int i = 0; i < 4; ++i) {
        auto layer = root.append_child("layer");
        layer.append_attribute("id") = i + 1;
        layer.append_attribute("name") = MapLayerNames()[std::size_t(i)].c_str();
        layer.append_attribute("width") = tiledWidth;
        layer.append_attribute("height") = tiledHeight;
        // The hills show as tinted numbers over the ground; the flags are for painting, and
        // hidden the map looks like the game. The import reads both whether shown or not.
        if (i == Level)
            layer.append_attribute("opacity") = 0.5;
        if (i == Flags) {
            layer.append_attribute("visible") = 0;
            layer.append_attribute("opacity") = 0.7;
        }
        if (i == Overlay)
            layer.append_attribute("offsety") = OverlayLayerOffsetY();
        auto data = layer.append_child("data");
        const LayerFormatNames& names = NamesOf(format);
        data.append_attribute("encoding") = names.Encoding;
        if (*names.Compression)
            data.append_attribute("compression") = names.Compression;
        data.append_child(pugi::node_pcdata).set_value(LayerText(layers[std::size_t(i)], tiledWidth, format).c_str());
    }
    if (start)
        AppendStartLayer(root, map.Width, *start, 5);
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

MapData ImportTiled(const TiledDocument& doc, const std::string& name, std::vector<std::string>& warnings)
{
    if (doc.Orientation != "isometric")
        throw ToolError(name + ": orientation \"" + doc.Orientation + "\"; the game's maps are isometric");
    if (doc.TileWidth != kCellWidth || doc.TileHeight != kCellHeight)
        throw ToolError(name + ": cells of " + std::to_string(doc.TileWidth) + " x " + std::to_string(doc.TileHeight) +
                        " pixels; the game's cells are " + std::to_string(kCellWidth) + " x " +
                        std::to_string(kCellHeight));
    if (!IsLoadableMapSize(doc.Height, doc.Width))
        throw ToolError(name + ": a map of " + std::to_string(doc.Width) + " x " + std::to_string(doc.Height) +
                        " cells is more than the game loads");
    std::array<const TiledTileLayer*, 4> layers{};
    for (int i = 0; i < 4; ++i) {
        const std::string& wanted = MapLayerNames()[std::size_t(i)];
        for (const TiledTileLayer& layer : doc.Layers) {
            if (layer.Name != wanted)
                continue;
            if (layers[std::size_t(i)])
                throw ToolError(name + ": two tile layers named \"" + wanted + "\"");
            layers[std::size_t(i)] = &layer;
        }
        if (!layers[std::size_t(i)])
            throw ToolError(name + ": no tile layer named \"" + wanted + "\"");
    }
    const std::size_t count = std::size_t(doc.Width) * std::size_t(doc.Height);
    for (const TiledTileLayer* layer : layers)
        if (layer->Width != doc.Width || layer->Height != doc.Height || layer->Gids.size() != count)
            throw ToolError(name + ": layer \"" + layer->Name + "\" is " + std::to_string(layer->Width) + " x " +
                            std::to_string(layer->Height) + ", the map " + std::to_string(doc.Width) + " x " +
                            std::to_string(doc.Height));

    MapData map;
    map.Width = std::int32_t(doc.Height);
    map.Height = std::int32_t(doc.Width);
    const std::vector<std::uint8_t> header = PropertyBytes(doc, kHeaderProperty, name);
    if (!header.empty()) {
        if (header.size() != kLooseHeaderBytes)
            throw ToolError(name + ": property \"header\" holds " + std::to_string(header.size()) + " bytes, not " +
                            std::to_string(kLooseHeaderBytes));
        std::memcpy(map.Header.data(), header.data(), kMapWidthOffset);
        std::memcpy(map.Header.data() + kMapHeightOffset + 4, header.data() + kMapWidthOffset,
                    kLooseHeaderBytes - kMapWidthOffset);
    }
    map.Trailing = PropertyBytes(doc, kTrailingProperty, name);
    std::vector<TMapCell> residue(count);
    if (const std::vector<std::uint8_t> packed = PropertyBytes(doc, kCellsProperty, name); !packed.empty()) {
        const std::vector<std::uint8_t> bytes =
            Inflate(packed, false, count * sizeof(TMapCell), name + ": property \"cells\"");
        std::memcpy(residue.data(), bytes.data(), bytes.size());
    }

    WarnOfOffsets(layers, name, warnings);
    const GidResolver resolver(doc, name, warnings);
    RefuseFlips(layers, name, doc.Width);
    const std::array<TilesetKind, 4> kinds{TilesetKind::Catalogue, TilesetKind::Catalogue, TilesetKind::Levels,
                                           TilesetKind::Flags};
    map.Cells.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t x = std::int64_t(i % std::size_t(doc.Width)), y = std::int64_t(i / std::size_t(doc.Width));
        const TiledCell at = FromTiled(doc.Height, x, y);
        const std::int32_t column = std::int32_t(at.X), row = std::int32_t(at.Y);
        const TMapCell& rest = residue[i];
        std::array<std::optional<int>, 4> tiles;
        for (int l = 0; l < 4; ++l) {
            const std::uint32_t gid = layers[std::size_t(l)]->Gids[i];
            if (gid == 0)
                continue;
            const auto where = [&] { return CellIn(name, MapLayerNames()[std::size_t(l)], i, doc.Width); };
            std::uint32_t local = 0;
            const KnownTileset* set = resolver.Find(gid, local);
            if (!set)
                throw ToolError(where() + ": gid " + std::to_string(gid) +
                                " is from no known tileset: no tileset of the map holds it");
            if (!set->Ours)
                throw ToolError(where() + ": gid " + std::to_string(gid) + " is from no known tileset: " + set->Label +
                                " is " + set->Why);
            if (set->Ours->Kind != kinds[std::size_t(l)])
                throw ToolError(where() + ": a tile of " + set->Name + " does not belong in this layer");
            if (local >= std::uint32_t(set->Ours->TileCount))
                throw ToolError(where() + ": tile " + std::to_string(local) + " of " + set->Name +
                                " is outside the catalogue");
            const int tile = set->Ours->FirstTile + int(local);
            if (l == Ground || l == Overlay) {
                const TileLayer layer = l == Ground ? TileLayer::Ground : TileLayer::Overlay;
                const TileLayer other = l == Ground ? TileLayer::Overlay : TileLayer::Ground;
                const std::string otherName = MapLayerNames()[std::size_t(l == Ground ? Overlay : Ground)];
                if (!DrawnWhereTiledDrawsIt(layer, tile))
                    throw ToolError(where() + ": tile " + std::to_string(tile) + " (tile " + std::to_string(local) +
                                    " of " + set->Name + ") belongs on " +
                                    (DrawnWhereTiledDrawsIt(other, tile) ? Quoted(otherName) : "no layer") + ": " +
                                    MisplacedBecause(layer, tile));
            }
            tiles[std::size_t(l)] = tile;
        }
        TMapCell& cell = map.At(column, row);
        cell = rest;
        cell.Ground = tiles[Ground] ? std::int16_t(*tiles[Ground]) : rest.Ground;
        cell.Overlay = tiles[Overlay] ? std::int16_t(*tiles[Overlay]) : rest.Overlay;
        cell.Level = tiles[Level] ? std::uint8_t(*tiles[Level]) : rest.Level;
        cell.Flags = std::uint8_t((rest.Flags & ~kPaintedFlags) | (tiles[Flags] ? FlagBits(*tiles[Flags]) : 0));
    }
    ImportStart(doc, name, map);
    return map;
}

void ExportMap(const std::filesystem::path& input, const std::filesystem::path& output, LayerFormat format)
{
    const MapData map = ReadMapFile(input);
    const std::string tmx = ExportTmx(map, format);
    MakeFolderFor(output.string());
    std::filesystem::path folder = output.parent_path();
    if (folder.empty())
        folder = ".";
    WriteTiledTilesets(folder);
    orvo_image::WriteFileAtomically(output, std::vector<std::uint8_t>(tmx.begin(), tmx.end()));
}

void ImportMap(const std::filesystem::path& input, const std::filesystem::path& output,
               std::vector<std::string>& warnings)
{
    warnings.clear();
    const TiledDocument doc = ReadTiledMap(input, MapLayerNames(), warnings);
    const MapData map = ImportTiled(doc, input.string(), warnings);
    MakeFolderFor(output.string());
    orvo_image::WriteFileAtomically(output, EncodeMapFile(map));
}

} // namespace orvotool
