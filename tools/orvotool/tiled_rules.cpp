// The tiles' rules: the scene's drawing rule set against Tiled's placement, and the walking
// rule's tile classes written out as tile classes and properties.
#include "tiled_rules.h"

#include "catalogue/TileCatalogue.h"
#include "map/TileClasses.h"
#include "world/SceneRules.h"

#include <cstdlib>

namespace orvotool {

namespace {

// Tiled puts a tile's bottom edge on its cell's bottom edge, moved by the layer's and the
// tileset's offsets; the game lifts it from the same line by the drawing rule's rise.
int TiledRise(TileLayer layer, const TiledTileset& tileset)
{
    const int layerOffsetY = layer == TileLayer::Overlay ? OverlayLayerOffsetY() : 0;
    return -(layerOffsetY + tileset.OffsetY);
}

TileProperty Text(const char* name, std::string value)
{
    return {name, "string", std::move(value)};
}
TileProperty Flag(const char* name, bool value)
{
    return {name, "bool", value ? "true" : "false"};
}
TileProperty Number(const char* name, int value)
{
    return {name, "int", std::to_string(value)};
}

TileRules CatalogueRules(int tile)
{
    const map_tiles::TTileTraits& traits = map_tiles::kTileTraits[std::size_t(tile)];
    const bool asGround = DrawnWhereTiledDrawsIt(TileLayer::Ground, tile);
    const bool asOverlay = DrawnWhereTiledDrawsIt(TileLayer::Overlay, tile);
    TileRules rules;
    // The class says what the tile is where it may be painted: as an overlay only a standing
    // object blocks, whatever the tile would do as ground.
    if (asGround)
        rules.Class = traits.Door ? "door" : traits.Blocking ? "blocking ground" : traits.Walled ? "wall" : "ground";
    else
        rules.Class = traits.Obstacle ? "standing object" : "overlay piece";
    rules.Properties.push_back(Text("layer", asGround && asOverlay ? "ground or overlay"
                                             : asGround            ? "ground only"
                                             : asOverlay           ? "overlay only"
                                                                   : "neither"));
    // What the walking rule and the lift make of it as ground matters only where it may be
    // painted as ground.
    if (asGround) {
        rules.Properties.push_back(Flag("blocks as ground", traits.Blocking || traits.Walled));
        rules.Properties.push_back(Number("height step", TileCatalogue[std::size_t(tile)].HeightStep));
        rules.Properties.push_back(Number("climb step", traits.ClimbStep));
        if (traits.Door)
            rules.Properties.push_back(Number("opens as", map_tiles::OpenDoorTile(tile)));
    }
    if (asOverlay)
        rules.Properties.push_back(Flag("blocks as overlay", traits.Obstacle));
    return rules;
}

TileRules LevelRules(int level)
{
    return {"level",
            {Number("level", level),
             Text("does", "raises the cell " + std::to_string(level) +
                              " levels: its ground and overlay are drawn that many height steps higher, "
                              "and a walker climbs them as that many levels up")}};
}

TileRules FlagRules(int tile)
{
    const std::uint8_t bits = FlagBits(tile);
    const char* does = tile == 0   ? "a crossing: the cell may always be entered, whatever its tiles (a bridge)"
                       : tile == 1 ? "a fence-off: the cell may never be entered, whatever its tiles"
                                   : "a crossing and a fence-off: the crossing wins, the cell may always be entered";
    return {tile == 0   ? "crossing"
            : tile == 1 ? "fence-off"
                        : "crossing and fence-off",
            {Number("flag bits", bits), Text("does", does)}};
}

} // namespace

std::optional<int> GameRiseOverTiled(TileLayer layer, int tile)
{
    orvo_files::TMapCell cell{};
    if (layer == TileLayer::Ground)
        cell.Ground = std::int16_t(tile);
    else
        cell.Overlay = std::int16_t(tile);
    const scene_rules::TCellDrawing drawing = scene_rules::CellDrawing(cell, 0);
    const bool drawn = layer == TileLayer::Ground ? drawing.DrawGround : drawing.DrawOverlay;
    if (!drawn)
        return std::nullopt;
    const int rise = layer == TileLayer::Ground ? drawing.GroundRise : drawing.OverlayRise;
    return rise - TiledRise(layer, TilesetOfTile(tile));
}

bool DrawnWhereTiledDrawsIt(TileLayer layer, int tile)
{
    // Tile 0 is the empty corner of the first sheet: as an overlay it stands for none.
    if (layer == TileLayer::Overlay && tile == 0)
        return true;
    const std::optional<int> rise = GameRiseOverTiled(layer, tile);
    return rise && *rise == 0;
}

std::string MisplacedBecause(TileLayer layer, int tile)
{
    const char* as = layer == TileLayer::Ground ? "as ground" : "as overlay";
    const std::optional<int> rise = GameRiseOverTiled(layer, tile);
    if (!rise)
        return std::string(as) + " the game draws nothing of it";
    return std::string(as) + " the game draws it " + std::to_string(std::abs(*rise)) + " pixels " +
           (*rise > 0 ? "higher" : "lower") + " than Tiled";
}

TileRules RulesOfTile(const TiledTileset& tileset, int local)
{
    switch (tileset.Kind) {
    case TilesetKind::Levels:
        return LevelRules(local);
    case TilesetKind::Flags:
        return FlagRules(local);
    case TilesetKind::Catalogue:
        break;
    }
    return CatalogueRules(tileset.FirstTile + local);
}

} // namespace orvotool
