// The start object: object layers read from TMX and JSON, Tiled's isometric object
// coordinates, and the checks on a start before it goes into the map file.
#include "tiled_objects.h"

#include "commands.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"

#include "map/MapStart.h"
#include "map/OvMap.h"
#include "platform/rtl/binary_file.h"
#include "world/StartPoint.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvotool {

namespace {

using nlohmann::json;

// Quotation marks keep an empty or blank layer name visible in a message.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Tiled writes its coordinates as plain decimals; anything else is a damaged file.
double NumberAttribute(const pugi::xml_node& node, const char* attribute, const std::string& where)
{
    // An absent attribute counts as 0: Tiled leaves offsetx and offsety out when a layer has none.
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a)
        return 0.0;
    const char* text = a.value();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The three tests catch different things: no digits at all ("" or "abc"), something left after
    // the number ("12px"), and the "inf", "nan" or overflowing "1e999" that strtod takes without
    // complaint.
    if (end == text || *end != '\0' || !std::isfinite(value))
        throw ToolError(where + ": <" + node.name() + "> " + attribute + "=\"" + text + "\" is not a number");
    return value;
}

// The JSON twin of NumberAttribute. A missing field is 0, but a field of the wrong type is
// refused, so "12" in quotes throws where 12 and 12.5 pass.
double NumberField(const json& object, const char* field, const std::string& where)
{
    const auto it = object.find(field);
    if (it == object.end())
        return 0.0;
    if (!it->is_number())
        throw ToolError(where + ": " + field + " is not a number");
    return it->get<double>();
}

// In TMX the shape is an empty child element, and a plain rectangle has none, so it is what
// remains once the others are ruled out; a gid marks a tile object. ImportStart accepts only
// "point" and puts any other word into its refusal.
std::string XmlShape(const pugi::xml_node& object)
{
    for (const char* shape : {"point", "ellipse", "polygon", "polyline", "text"})
        if (object.child(shape))
            return shape;
    return object.attribute("gid") ? "tile" : "rectangle";
}

std::string JsonShape(const json& object)
{
    // In JSON these two are booleans, so the value counts and not the presence: "point": false
    // falls through to the later tests. The polygon, polyline and text below hold data, and there
    // presence is enough.
    for (const char* shape : {"point", "ellipse"})
        if (const auto it = object.find(shape); it != object.end() && it->is_boolean() && it->get<bool>())
            return shape;
    for (const char* shape : {"polygon", "polyline", "text"})
        if (object.contains(shape))
            return shape;
    return object.contains("gid") ? "tile" : "rectangle";
}

std::string JsonString(const json& object, const char* field)
{
    const auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A multiple of 1/8 written out exactly, as Tiled reads it back.
std::string Eighths(std::int64_t eighths)
{
    // The sign is taken off first, so that the division and remainder below work on a plain
    // magnitude: -20 gives 20, then 2 whole and 4 eighths, written "-2.5".
    const std::uint64_t magnitude = eighths < 0 ? std::uint64_t(-eighths) : std::uint64_t(eighths);
    std::string text = eighths < 0 ? "-" : "";
    text += std::to_string(magnitude / 8);
    if (const std::uint64_t fraction = magnitude % 8) {
        // An eighth is 125 thousandths: 3 gives 1375, cut to "375"; 4 gives 1500, cut to "500" and
        // trimmed to "5". The fraction is 1 to 7 here, so the digits hold something other than
        // zeros and the trimming stops before the string is empty.
        std::string digits = std::to_string(1000 + fraction * 125).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// For messages only: ten significant digits without trailing zeros, so 43.0 reads "43". What goes
// into a TMX file is written by Eighths, which does not round.
std::string Decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.10g", value);
    return text;
}

std::string PlaceText(const TiledObject& object)
{
    return "(" + Decimal(object.X) + ", " + Decimal(object.Y) + ")";
}

// Where a world pixel is drawn in Tiled's picture of the map, as the tiles are.
constexpr std::int64_t kTiledShiftX = 64;
constexpr std::int64_t kTiledShiftY = 36;

} // namespace

void ReadTmxObjects(const pugi::xml_node& layer, const std::string& name, TiledDocument& doc, double offsetX,
                    double offsetY)
{
    const std::string layerName = layer.attribute("name").value();
    const std::string where = name + ": " + layer.name() + " " + Quoted(layerName);
    // The parameters are this call's own copies. Adding to them passes the sum down to the
    // children, while the layers beside this one still start from their parent's offset.
    offsetX += NumberAttribute(layer, "offsetx", where);
    offsetY += NumberAttribute(layer, "offsety", where);
    // Anything that is not a group is read as an object layer below, so callers must pass only
    // objectgroup and group elements, as the loop here and ParseTmx do.
    if (std::string(layer.name()) == "group") {
        for (const pugi::xml_node& child : layer.children()) {
            const std::string kind = child.name();
            if (kind == "objectgroup" || kind == "group")
                ReadTmxObjects(child, name, doc, offsetX, offsetY);
        }
        return;
    }
    // Recorded even when the layer holds no objects, as WarnOfObjectsLeftOut goes through this
    // list to name the layers it ignores.
    doc.ObjectLayers.push_back(layerName);
    for (const pugi::xml_node& node : layer.children("object")) {
        TiledObject object;
        object.Layer = layerName;
        object.Name = node.attribute("name").value();
        object.Shape = XmlShape(node);
        object.X = NumberAttribute(node, "x", where);
        object.Y = NumberAttribute(node, "y", where);
        // The offset stays apart from X and Y because the two are measured differently: X and Y
        // run along the tile axes, the offset along the screen. FromTiledObject adds it after
        // turning the axes.
        object.OffsetX = offsetX;
        object.OffsetY = offsetY;
        doc.Objects.push_back(std::move(object));
    }
}

void ReadTmjObjects(const json& layer, const std::string& name, TiledDocument& doc, double offsetX, double offsetY)
{
    const std::string layerName = JsonString(layer, "name");
    const std::string where = name + ": " + JsonString(layer, "type") + " " + Quoted(layerName);
    offsetX += NumberField(layer, "offsetx", where);
    offsetY += NumberField(layer, "offsety", where);
    if (JsonString(layer, "type") == "group") {
        // A group without a list of layers, or a child that is not an object, is passed over here;
        // JsonLayers goes over the same groups later and refuses both.
        if (const auto layers = layer.find("layers"); layers != layer.end() && layers->is_array())
            for (const json& child : *layers) {
                const std::string type = child.is_object() ? JsonString(child, "type") : std::string();
                if (type == "objectgroup" || type == "group")
                    ReadTmjObjects(child, name, doc, offsetX, offsetY);
            }
        return;
    }
    doc.ObjectLayers.push_back(layerName);
    const auto objects = layer.find("objects");
    if (objects == layer.end() || !objects->is_array())
        return;
    for (const json& item : *objects) {
        if (!item.is_object())
            throw ToolError(where + ": an object is not an object");
        TiledObject object;
        object.Layer = layerName;
        object.Name = JsonString(item, "name");
        object.Shape = JsonShape(item);
        object.X = NumberField(item, "x", where);
        object.Y = NumberField(item, "y", where);
        object.OffsetX = offsetX;
        object.OffsetY = offsetY;
        doc.Objects.push_back(std::move(object));
    }
}

// Tiled's isometric picture: object (x, y) is at screen ((x - y) * 32/24 + 32 * height, (x +
// y) / 2), height being Tiled's (the map file's width). Its inverse turns a world point into
// eighths of a pixel.
TiledObjectPlace ToTiledObject(std::int64_t mapWidth, POINT world)
{
    // Both sums are in eighths of a pixel, which keeps them whole numbers: the inverse has a
    // factor of 3/8 across and 1 down. With mapWidth 10, world (264, 4) gives across 3 * (264 + 64
    // - 320) = 24 and down 8 * 40 = 320, so the object is at (344 / 8, 296 / 8) = (43, 37).
    // Widening to 64 bits before adding keeps coordinates near the 32-bit limits from overflowing.
    const std::int64_t across = 3 * (std::int64_t(world.x) + kTiledShiftX - 32 * mapWidth);
    const std::int64_t down = 8 * (std::int64_t(world.y) + kTiledShiftY);
    return {double(across + down) / 8.0, double(down - across) / 8.0};
}

POINT FromTiledObject(std::int64_t mapWidth, const TiledObject& object)
{
    // The way back for the same example: (43 - 37) * 4 / 3 + 320 = 328 and (43 + 37) / 2 = 40,
    // which less the shifts of 64 and 36 is world (264, 4) again.
    const double screenX = (object.X - object.Y) * 4.0 / 3.0 + 32.0 * double(mapWidth) + object.OffsetX;
    const double screenY = (object.X + object.Y) / 2.0 + object.OffsetY;
    const auto toInt = [](double value) {
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        // Adding a half and taking the floor rounds halves upwards on both sides of zero (2.5 to
        // 3, -2.5 to -2). The clamp has to come before the cast, as converting a double outside
        // the range of int32 is undefined.
        return std::int32_t(std::clamp(std::floor(value + 0.5), lo, hi));
    };
    return {toInt(screenX - double(kTiledShiftX)), toInt(screenY - double(kTiledShiftY))};
}

std::string StartProblem(const MapData& map, POINT start)
{
    // This test must stay first: the column and row index the map's cells further down.
    const projection::TCellPos cell = projection::CellAt(map.Width, start.x, start.y);
    if (cell.Column < 0 || cell.Row < 0 || cell.Column >= map.Width || cell.Row >= map.Height)
        return "lies off the map";
    // The engine's own rule decides; the words only say which part of the cell stands in the way.
    const std::vector<std::uint8_t> bytes = EncodeMapFile(map);
    // The map is encoded and loaded again as a map file, so that the answer comes from the
    // engine's code on the data as it would be saved. That makes each call cost a whole map load.
    TBinaryFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    TMap loaded;
    loaded.LoadFromFile(file, "start");
    if (start_point::CanStandAt(loaded, float(start.x), float(start.y), {}))
        return {};
    const TMapCell& at = map.At(std::int32_t(cell.Column), std::int32_t(cell.Row));
    const TiledCell tiled = ToTiled(map.Width, cell.Column, cell.Row);
    std::string why = "cannot be entered";
    // The order matters: the branches below use the ground value as an index into kTileTraits,
    // which is only right once IsValidTile has accepted it. Only the first reason that applies is
    // given, and "cannot be entered" stays when none does.
    if (!TMap::IsValidTile(at.Ground) || !TMap::IsValidTile(at.Overlay))
        why = "holds a value that is no tile";
    else if (at.Flags & kFlagFenceOff)
        why = "is fenced off on the flags layer";
    else if (map_tiles::kTileTraits[at.Ground].Blocking)
        why = "has ground tile " + std::to_string(at.Ground) + ", which blocks walking";
    else if (map_tiles::kTileTraits[at.Ground].Walled)
        why = "has ground tile " + std::to_string(at.Ground) + ", a wall";
    else if (map_tiles::IsObstacleOverlay(at.Overlay))
        why = "has overlay tile " + std::to_string(at.Overlay) + " standing in the way";
    return "stands on cell " + std::to_string(tiled.X) + "," + std::to_string(tiled.Y) +
           ", where the character cannot stand: it " + why;
}

std::optional<POINT> ExportedStart(const MapData& map)
{
    const std::optional<POINT> start = ReadMapStart(map.Header);
    // StartProblem loads the whole map, so it is asked only when the header has a record at all.
    if (start && StartProblem(map, *start).empty())
        return start;
    return std::nullopt;
}

void AppendStartLayer(pugi::xml_node& map, std::int64_t mapWidth, POINT start, int layerId)
{
    // The sums of ToTiledObject, kept as whole eighths so that Eighths writes them without a
    // double in between. With mapWidth 10, world (257, 4) gives 3 and 320, written as x 40.375 and
    // y 39.625; a change to one place needs the same change in the other.
    const std::int64_t across = 3 * (std::int64_t(start.x) + kTiledShiftX - 32 * mapWidth);
    const std::int64_t down = 8 * (std::int64_t(start.y) + kTiledShiftY);
    pugi::xml_node layer = map.append_child("objectgroup");
    layer.append_attribute("id") = layerId;
    layer.append_attribute("name") = kStartLayerName;
    pugi::xml_node object = layer.append_child("object");
    object.append_attribute("id") = 1;
    object.append_attribute("name") = kStartObjectName;
    object.append_attribute("x") = Eighths(across + down).c_str();
    object.append_attribute("y") = Eighths(down - across).c_str();
    object.append_child("point");
    // Both attributes must already be on the <map>: pugixml gives a null attribute for a missing
    // one, and assigning to that does nothing. The values follow from the ids just used, layerId
    // and 1, so layerId must be the highest layer id in the map.
    map.attribute("nextlayerid") = layerId + 1;
    map.attribute("nextobjectid") = 2;
}

void WarnOfObjectsLeftOut(const TiledDocument& doc, const std::string& name, std::vector<std::string>& warnings)
{
    // Pointers into doc.Objects, good as long as that vector does not change.
    std::vector<const TiledObject*> starts;
    for (const TiledObject& object : doc.Objects)
        if (object.Name == kStartObjectName)
            starts.push_back(&object);
    // Only the start is read of the object layers: a layer without it is left out whole, and
    // the start's own layer names what else it holds.
    for (const std::string& layer : doc.ObjectLayers) {
        const bool holdsStart =
            std::any_of(starts.begin(), starts.end(), [&](const TiledObject* start) { return start->Layer == layer; });
        // Further objects named as the start are not counted here, since ImportStart refuses them
        // with a message of its own. A layer that holds nothing but the start gives no warning.
        const auto others = std::count_if(doc.Objects.begin(), doc.Objects.end(), [&](const TiledObject& object) {
            return object.Layer == layer && object.Name != kStartObjectName;
        });
        if (!holdsStart)
            warnings.push_back(name + ": objectgroup " + Quoted(layer) + " ignored");
        else if (others > 0)
            warnings.push_back(name + ": objectgroup " + Quoted(layer) + ": " + std::to_string(others) + " object" +
                               (others == 1 ? "" : "s") + " beside the start ignored");
    }
}

void ImportStart(const TiledDocument& doc, const std::string& name, MapData& map)
{
    std::vector<const TiledObject*> starts;
    for (const TiledObject& object : doc.Objects)
        if (object.Name == kStartObjectName)
            starts.push_back(&object);
    // Without a start object the header keeps whatever start record it had.
    if (starts.empty())
        return;
    const TiledObject& start = *starts.front();
    const auto described = [](const TiledObject& object) {
        return "on layer " + Quoted(object.Layer) + " at " + PlaceText(object);
    };
    // With three or more the message gives the full count but places only the first two.
    if (starts.size() > 1)
        throw ToolError(name + ": " + std::to_string(starts.size()) + " start objects, " + described(start) + " and " +
                        described(*starts[1]) + "; keep one");
    if (start.Shape != "point")
        throw ToolError(name + ": the start object " + described(start) + " is a " + start.Shape + "; make it a point");
    // StartProblem judges the map as it is now, so the size and tiles must be in `map` before this
    // call. The header is written only after every check has passed, and a refusal leaves it as it
    // was.
    const POINT place = FromTiledObject(map.Width, start);
    if (const std::string problem = StartProblem(map, place); !problem.empty())
        throw ToolError(name + ": the start object " + described(start) + " " + problem);
    WriteMapStart(map.Header, place);
}

} // namespace orvotool
