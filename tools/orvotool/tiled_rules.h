// What the game does with each tile, in Tiled's words: the class and properties the exported
// tilesets carry, and where on the two tile layers a tile is drawn as Tiled draws it. Every
// fact comes from the engine's tile classes, catalogue and drawing rule.
#pragma once

#include "tiled_tilesets.h"

#include <optional>
#include <string>
#include <vector>

namespace orvotool {

// The two tile layers that hold catalogue tiles.
enum class TileLayer { Ground, Overlay };

// How many pixels higher than Tiled the game draws catalogue tile `tile` on `layer` of a
// level-0 cell, the layer standing at the offset map export gives it; none when the game
// draws nothing of it there.
std::optional<int> GameRiseOverTiled(TileLayer layer, int tile);
// The tile may be painted on the layer: the game draws it just where Tiled does.
bool DrawnWhereTiledDrawsIt(TileLayer layer, int tile);
// Why it may not, for the line that refuses it ("as ground the game draws it 89 pixels
// higher than Tiled").
std::string MisplacedBecause(TileLayer layer, int tile);

struct TileProperty {
    std::string Name;
    std::string Type; // Tiled's property type: "string", "bool" or "int"
    std::string Value;
};
struct TileRules {
    std::string Class; // Tiled's tile type
    std::vector<TileProperty> Properties;
};
// The class and properties of tile `local` of `tileset`.
TileRules RulesOfTile(const TiledTileset& tileset, int local);

} // namespace orvotool
