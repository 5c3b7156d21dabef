// The map's start as a point object in Tiled: reading object layers, the placing of an object
// in an isometric map, and the start's way into and out of the map file.
#pragma once

#include "map_data.h"
#include "platform/types.h"
#include "tiled_reader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace orvotool {

// The object that says where the character starts: a point object of this name, on any
// object layer.
inline constexpr const char* kStartObjectName = "start";
// The object layer map export writes the start on.
inline constexpr const char* kStartLayerName = "objects";

// The objects of a TMX <objectgroup>, or of every object layer inside a <group>, into
// doc.Objects. `offsetX`, `offsetY`: the offset of the groups around it.
void ReadTmxObjects(const pugi::xml_node& layer, const std::string& name, TiledDocument& doc, double offsetX = 0.0,
                    double offsetY = 0.0);
// The same for a JSON layer of type "objectgroup" or "group".
void ReadTmjObjects(const nlohmann::json& layer, const std::string& name, TiledDocument& doc, double offsetX = 0.0,
                    double offsetY = 0.0);

// Tiled's object coordinates in an isometric map run along its tile axes, tileheight (24)
// pixels to a cell; its picture puts them on the screen as the game's world pixels are, 64
// pixels to the right and 36 down. `mapWidth` is the map file's width (Tiled's height).
struct TiledObjectPlace {
    double X;
    double Y;
};
// Exact: world pixels become multiples of 1/8.
TiledObjectPlace ToTiledObject(std::int64_t mapWidth, POINT world);
// The world pixel, to the nearest, where Tiled draws the object.
POINT FromTiledObject(std::int64_t mapWidth, const TiledObject& object);

// Why the character cannot start at `start` on `map` (off the map, or a cell that cannot be
// entered), naming the cell as Tiled does; empty when it can. The cell alone is judged, as
// the footprint comes with the archive: the game moves a start on which the footprint does
// not fit to the nearest cell where it does.
std::string StartProblem(const MapData& map, POINT start);

// The start map export writes as an object: the header's record when import would take it
// back. A record it would refuse stays in the header bytes.
std::optional<POINT> ExportedStart(const MapData& map);
// Adds the object layer with the start object to a TMX <map>, as layer `layerId`.
void AppendStartLayer(pugi::xml_node& map, std::int64_t mapWidth, POINT start, int layerId);

// The objects that are not the start, one warning per layer; the readers give them as they
// read, so that they come before a refusal too.
void WarnOfObjectsLeftOut(const TiledDocument& doc, const std::string& name, std::vector<std::string>& warnings);

// The start the document's objects give, written into the map's header. One line of
// ToolError for two starts, a start that is not a point, or one the character cannot start at.
void ImportStart(const TiledDocument& doc, const std::string& name, MapData& map);

} // namespace orvotool
