// Tiled maps as read from TMX or JSON: what the import needs of them, in Tiled's own terms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvotool {

// A tileset as the map or its .tsx / .tsj says; a number the file leaves out is 0, a text
// empty.
struct TiledTilesetRef {
    std::uint32_t FirstGid = 0;
    std::string Name;
    std::int64_t TileCount = 0;
    std::string Image; // the picture's path as written
    std::int64_t TileWidth = 0;
    std::int64_t TileHeight = 0;
    std::int64_t Columns = 0;
    double OffsetX = 0; // the tileoffset
    double OffsetY = 0;
};

struct TiledTileLayer {
    std::string Name;
    std::string Group; // the group layers it lies in, outermost first, joined by "/"; empty for none
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    double OffsetX = 0; // its own offset and those of its groups, added up
    double OffsetY = 0;
    std::vector<std::uint32_t> Gids; // row-major in Tiled's x and y, flip bits included
};

// An object of an object layer, with what placing it needs.
struct TiledObject {
    std::string Layer; // the object layer's name
    std::string Name;
    std::string Shape; // "point", "rectangle", "ellipse", "polygon", "polyline", "text" or "tile"
    double X = 0.0;    // Tiled's object coordinates
    double Y = 0.0;
    double OffsetX = 0.0; // the layer's drawing offset, its groups' included
    double OffsetY = 0.0;
};

struct TiledDocument {
    std::string Orientation;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t TileWidth = 0;
    std::int64_t TileHeight = 0;
    std::vector<TiledTilesetRef> Tilesets;
    std::vector<TiledTileLayer> Layers;
    std::map<std::string, std::string> Properties;
    // Every object of every object layer, groups' included (tiled_objects.h reads them).
    std::vector<TiledObject> Objects;
    // The object layers' names, empty ones included, in the order read.
    std::vector<std::string> ObjectLayers;
};

// Gives the text of an external tileset named by a map's `source` attribute.
using TilesetSource = std::function<std::string(const std::string& source)>;

// Parses a map's text: JSON when it starts with '{', TMX otherwise. `name` goes into errors.
// Every size is checked against what the game's loader accepts before layer data is decoded.
// Only the tile layers named in `layers` are decoded, at the top or inside group layers (a
// warning says so); every other layer is left out with a warning. The warnings go into
// `warnings` as they arise, so that they are there when a later fault throws too.
TiledDocument ParseTiledMap(const std::string& text, const std::string& name, const TilesetSource& tilesets,
                            const std::vector<std::string>& layers, std::vector<std::string>& warnings);
// Reads a .tmx or .tmj file; external tilesets are read relative to it.
TiledDocument ReadTiledMap(const std::filesystem::path& path, const std::vector<std::string>& layers,
                           std::vector<std::string>& warnings);

} // namespace orvotool
