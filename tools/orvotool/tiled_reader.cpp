// Reading Tiled's TMX (pugixml) and JSON (nlohmann-json) maps and their tilesets.
#include "tiled_reader.h"

#include "commands.h"
#include "map_data.h"
#include "tiled_data.h"
#include "tiled_objects.h"

#include "map/OvMap.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvotool {

namespace {

using nlohmann::json;

// An exact comparison, capitals included. Layers that fail it are not decoded, so damaged data in
// one of them does not stop the import.
bool IsWanted(const std::vector<std::string>& layers, const std::string& name)
{
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The map's size, checked before any layer is decoded.
void CheckMapSize(const TiledDocument& doc, const std::string& name)
{
    // The signs are tested here because CellCount turns both sides into unsigned numbers, and the
    // layer readers reserve memory by its result.
    if (doc.Width <= 0 || doc.Height <= 0 || !IsLoadableMapSize(doc.Width, doc.Height))
        throw ToolError(name + ": a map of " + std::to_string(doc.Width) + " x " + std::to_string(doc.Height) +
                        " cells is not one the game loads (at most " + std::to_string(TMap::kMaxCells) + " cells)");
}

// The number of cells alone would not do: a 10 x 20 layer has the 200 cells of a 20 x 10 map, but
// its rows would break in the wrong places.
void CheckLayerSize(const TiledDocument& doc, const TiledTileLayer& layer, const std::string& where)
{
    if (layer.Width != doc.Width || layer.Height != doc.Height)
        throw ToolError(where + " is " + std::to_string(layer.Width) + " x " + std::to_string(layer.Height) +
                        ", the map " + std::to_string(doc.Width) + " x " + std::to_string(doc.Height));
}

// Only meaningful after CheckMapSize: a negative side would become a huge unsigned number.
std::size_t CellCount(const TiledDocument& doc)
{
    return std::size_t(doc.Width) * std::size_t(doc.Height);
}

// What the layer readers share: the map's name, the layers wanted and where warnings go.
struct LayerSearch {
    // All three are references, so a LayerSearch must not outlive what it was made from; the
    // parsers build one for the length of a single call. Passing it as const still lets the
    // readers add to Warnings, as the constness does not reach through the reference.
    const std::string& Name;
    const std::vector<std::string>& Layers;
    std::vector<std::string>& Warnings;
};

// Groups inside groups deeper than this are no map a person made.
constexpr int kMaxGroupDepth = 32;

// Where a layer lies: the groups around it and their offsets, added up.
struct Placement {
    // The names of the groups from the outside in, joined by "/", as in "ground/north"; empty for
    // a layer directly in the map.
    std::string Group;
    double OffsetX = 0;
    double OffsetY = 0;
    // Counted apart from Group, because a group without a name adds a level but may add nothing to
    // the path.
    int Depth = 0;

    // Adds a layer's own offset and leaves the groups alone: a layer offset by 5 in a group offset
    // by 10 lies at 15. The readers call it for groups too, before Within, so that a group's
    // offset reaches all it holds.
    Placement Inside(double x, double y) const { return {Group, OffsetX + x, OffsetY + y, Depth}; }
    Placement Within(const std::string& name, const std::string& mapName) const
    {
        // Layers directly in the map have Depth 0, so 32 groups inside one another pass and the
        // 33rd is refused. This is also what bounds the recursion of XmlLayers and JsonLayers.
        if (Depth == kMaxGroupDepth)
            throw ToolError(mapName + ": group layers nested more than " + std::to_string(kMaxGroupDepth) + " deep");
        return {Group.empty() ? name : Group + "/" + name, OffsetX, OffsetY, Depth + 1};
    }
    // Begins with a space so that it can be put straight after a layer's name, and is empty at the
    // top level.
    std::string In() const { return Group.empty() ? "" : " in group " + Quoted(Group); }
    // Gives the layer its place; one taken from inside a group is named in a warning, as a
    // person who grouped the layers may not know the import looks only at their names.
    void PlaceLayer(TiledTileLayer& layer, const LayerSearch& search) const
    {
        // Called on the placement that Inside returned, so the offsets already include the layer's
        // own. The layer's Name has to be set before, as the warning quotes it.
        layer.Group = Group;
        layer.OffsetX = OffsetX;
        layer.OffsetY = OffsetY;
        if (!Group.empty())
            search.Warnings.push_back(search.Name + ": layer " + Quoted(layer.Name) + " taken from inside group " +
                                      Quoted(Group) + " by its name");
    }
};

// ---- TMX ------------------------------------------------------------------------------------

pugi::xml_document ParseXml(const std::string& text, const std::string& name)
{
    // load_buffer works on a copy, so `text` may go once this returns. Nodes are only handles into
    // the document, though: callers must keep the returned document for as long as they use a node
    // from it.
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result)
        throw ToolError(name + ": malformed XML at byte " + std::to_string(result.offset) + " (" +
                        result.description() + ")");
    return doc;
}

// For attributes that must be there; OptionalInt is for those that may be missing.
std::int64_t IntAttribute(const pugi::xml_node& node, const char* attribute, const std::string& where)
{
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a)
        throw ToolError(where + ": <" + node.name() + "> has no " + attribute);
    const std::string text = a.value();
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // stoll throws both for text without digits and for a number too large for 64 bits;
        // setting 0 sends both to the refusal below.
        used = 0;
    }
    // stoll stops at the first character it cannot use, so "12px" and "1.5" are caught by the
    // length: it used 2 of 4 and 1 of 3 characters.
    if (used == 0 || used != text.size())
        throw ToolError(where + ": <" + node.name() + "> " + attribute + "=\"" + text + "\" is not a number");
    return value;
}

// Only a missing attribute becomes 0; one that is there but is no whole number still throws.
std::int64_t OptionalInt(const pugi::xml_node& node, const char* attribute, const std::string& where)
{
    return node.attribute(attribute) ? IntAttribute(node, attribute, where) : 0;
}

// Serves both a tileset written inside the map and the root of a tileset file. FirstGid is left
// for ParseTmx to fill in, as that number belongs to the map's reference and not to the tileset.
TiledTilesetRef TilesetFromXml(const pugi::xml_node& node, const std::string& where)
{
    TiledTilesetRef ref;
    ref.Name = node.attribute("name").value();
    ref.TileCount = OptionalInt(node, "tilecount", where);
    ref.TileWidth = OptionalInt(node, "tilewidth", where);
    ref.TileHeight = OptionalInt(node, "tileheight", where);
    ref.Columns = OptionalInt(node, "columns", where);
    // pugixml answers a missing child or attribute with a null one that reads as empty text or 0,
    // so a tileset without <image> or <tileoffset> needs no test here.
    ref.Image = node.child("image").attribute("source").value();
    ref.OffsetX = node.child("tileoffset").attribute("x").as_double();
    ref.OffsetY = node.child("tileoffset").attribute("y").as_double();
    return ref;
}

// Declared ahead of the JSON section because ExternalTileset can meet a JSON tileset from a TMX
// map too.
TiledTilesetRef TilesetFromJson(const json& set, const std::string& where);

TiledTilesetRef ExternalTileset(const std::string& source, const std::string& name, const TilesetSource& tilesets)
{
    const std::string where = name + ": tileset " + Quoted(source);
    const std::string text = tilesets(source);
    // The text itself decides the format, not the file's extension or the format of the map, so a
    // TMX map may use a JSON tileset and the other way round. Empty text goes the XML way and ends
    // in one of its errors.
    if (!text.empty() && text.front() == '{') {
        json set;
        try {
            set = json::parse(text);
        } catch (const json::exception& error) {
            throw ToolError(where + ": malformed JSON (" + error.what() + ")");
        }
        return TilesetFromJson(set, where);
    }
    pugi::xml_document doc = ParseXml(text, where);
    const pugi::xml_node root = doc.child("tileset");
    if (!root)
        throw ToolError(where + ": not a tileset");
    return TilesetFromXml(root, where);
}

// Gives exactly `count` gids or throws. The data comes in one of three forms: CSV text, base64
// text that may be compressed, or, with no encoding named, one <tile> element per cell.
std::vector<std::uint32_t> XmlLayerData(const pugi::xml_node& data, std::size_t count, const std::string& where)
{
    // ParseTmx has already turned away maps marked infinite; this catches a layer with chunks in a
    // map that does not carry the mark.
    if (data.child("chunk"))
        throw ToolError(where + ": holds chunks of an infinite map; give the map a fixed size");
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    if (encoding == "csv")
        return DecodeCsvGids(data.child_value(), count, where);
    if (encoding == "base64")
        return DecodeBase64Gids(data.child_value(), compression, count, where);
    if (!encoding.empty())
        throw ToolError(where + ": unknown encoding " + Quoted(encoding));
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const pugi::xml_node& tile : data.children("tile")) {
        // Tested before each tile is added, so a layer with too many stops at the first extra one
        // and the vector does not outgrow what was reserved. Too few can only be known after the
        // loop.
        if (gids.size() == count)
            throw ToolError(where + ": holds more than " + std::to_string(count) + " tiles");
        // A <tile> without a gid is an empty cell, which is gid 0.
        const std::int64_t gid = tile.attribute("gid") ? IntAttribute(tile, "gid", where) : 0;
        // The whole unsigned 32-bit range is let through, because Tiled keeps its flip flags in
        // the top bits of a gid: a horizontally flipped tile 5 is 2147483653. The 64-bit value
        // makes it possible to see a number beyond that before the cast cuts it.
        if (gid < 0 || gid > UINT32_MAX)
            throw ToolError(where + ": gid " + std::to_string(gid) + " is out of range");
        gids.push_back(std::uint32_t(gid));
    }
    if (gids.size() != count)
        throw ToolError(where + ": holds " + std::to_string(gids.size()) + " tiles, not " + std::to_string(count));
    return gids;
}

// The tile layers of `parent` (the map or a group layer) and of the groups in it.
void XmlLayers(const pugi::xml_node& parent, const LayerSearch& search, TiledDocument& doc, const Placement& place)
{
    for (const pugi::xml_node& child : parent.children()) {
        const std::string kind = child.name();
        const std::string layerName = child.attribute("name").value();
        // For a group this is the offset its children start from; for a tile layer it is the
        // layer's final one.
        const Placement here =
            place.Inside(child.attribute("offsetx").as_double(), child.attribute("offsety").as_double());
        if (kind == "group") {
            // `place` is constant and each group gets a new Placement, so nothing has to be undone
            // when the recursion returns to the next sibling.
            XmlLayers(child, search, doc, here.Within(layerName, search.Name));
        } else if (kind == "layer" && IsWanted(search.Layers, layerName)) {
            const std::string where = search.Name + ": layer " + Quoted(layerName);
            TiledTileLayer layer;
            layer.Name = layerName;
            layer.Width = IntAttribute(child, "width", where);
            layer.Height = IntAttribute(child, "height", where);
            // Before the size and data checks, so that the warning about the group is there even
            // when the layer is then refused.
            here.PlaceLayer(layer, search);
            CheckLayerSize(doc, layer, where);
            if (!child.child("data"))
                throw ToolError(where + ": has no data");
            layer.Gids = XmlLayerData(child.child("data"), CellCount(doc), where);
            doc.Layers.push_back(std::move(layer));
        } else if (kind == "layer" || kind == "imagelayer") {
            // Other children fall through without a word: tilesets and properties are no layers,
            // and object layers were already dealt with by WarnOfObjectsLeftOut.
            search.Warnings.push_back(search.Name + ": " + kind + " " + Quoted(layerName) + place.In() + " ignored");
        }
    }
}

// The order is deliberate: size and infinity are checked before anything is decoded, then come
// properties and tilesets, then the objects and their warnings, and the tile layers last. Warnings
// gathered before a throw stay in the caller's vector.
TiledDocument ParseTmx(const std::string& text, const std::string& name, const TilesetSource& tilesets,
                       const std::vector<std::string>& layers, std::vector<std::string>& warnings)
{
    pugi::xml_document xml = ParseXml(text, name);
    const pugi::xml_node map = xml.child("map");
    if (!map)
        throw ToolError(name + ": no <map> element; not a Tiled map");
    TiledDocument doc;
    doc.Orientation = map.attribute("orientation").value();
    doc.Width = IntAttribute(map, "width", name);
    doc.Height = IntAttribute(map, "height", name);
    doc.TileWidth = IntAttribute(map, "tilewidth", name);
    doc.TileHeight = IntAttribute(map, "tileheight", name);
    if (map.attribute("infinite").as_int() != 0)
        throw ToolError(name + ": an infinite map; give the map a fixed size");
    CheckMapSize(doc, name);
    for (const pugi::xml_node& property : map.child("properties").children("property")) {
        const pugi::xml_attribute value = property.attribute("value");
        // Tiled writes a property of several lines as the element's text instead of a value
        // attribute, so the text is used when the attribute is missing.
        doc.Properties[property.attribute("name").value()] = value ? value.value() : property.child_value();
    }
    for (const pugi::xml_node& child : map.children("tileset")) {
        const std::int64_t first = IntAttribute(child, "firstgid", name);
        // Gid 0 means an empty cell, so the first tileset can start at 1 at the lowest. The upper
        // bound keeps the cast to 32 bits below from losing anything.
        if (first <= 0 || first > UINT32_MAX)
            throw ToolError(name + ": tileset firstgid " + std::to_string(first) + " is out of range");
        TiledTilesetRef ref = child.attribute("source")
                                  ? ExternalTileset(child.attribute("source").value(), name, tilesets)
                                  : TilesetFromXml(child, name);
        // Set last, since whichever reader made `ref` returned a whole new one without it.
        ref.FirstGid = std::uint32_t(first);
        doc.Tilesets.push_back(ref);
    }
    // Object layers, groups' included, are read for the start object (tiled_objects.h), and
    // what they leave out is said before a refusal of the tile layers.
    for (const pugi::xml_node& child : map.children()) {
        const std::string kind = child.name();
        // Called without offsets, as ReadTmxObjects adds the group's or layer's own itself.
        if (kind == "objectgroup" || kind == "group")
            ReadTmxObjects(child, name, doc);
    }
    WarnOfObjectsLeftOut(doc, name, warnings);
    // The empty braces at the end are the top level's Placement: no group, no offset, depth 0.
    XmlLayers(map, {name, layers, warnings}, doc, {});
    return doc;
}

// ---- JSON -----------------------------------------------------------------------------------

std::int64_t IntField(const json& object, const char* field, const std::string& where)
{
    const auto it = object.find(field);
    // Numbers written with a fraction part are refused even when it is zero: nlohmann-json reads
    // 12.0 as a floating-point number, not an integer.
    if (it == object.end() || !it->is_number_integer())
        throw ToolError(where + ": " + field + " is missing or not a whole number");
    return it->get<std::int64_t>();
}

std::int64_t OptionalIntField(const json& object, const char* field, const std::string& where)
{
    // Only absence gives 0. A field that is there but null or text goes to IntField and throws.
    return object.contains(field) ? IntField(object, field, where) : 0;
}

// A missing field and one that is not a string look the same to the caller: both come back empty.
std::string StringField(const json& object, const char* field)
{
    const auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number Tiled may write with a fraction (offsets); 0 when it is missing.
double NumberField(const json& object, const char* field)
{
    // A value that is not a number also becomes 0, unlike in the function of the same name in
    // tiled_objects.cpp, which throws for it.
    const auto it = object.find(field);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The JSON twin of TilesetFromXml, which likewise leaves FirstGid to its caller. The test for an
// object is needed for external files, whose whole text may be some other JSON value; the image is
// a plain string here, not an element of its own.
TiledTilesetRef TilesetFromJson(const json& set, const std::string& where)
{
    if (!set.is_object())
        throw ToolError(where + ": a tileset is not an object");
    TiledTilesetRef ref;
    ref.Name = StringField(set, "name");
    ref.TileCount = OptionalIntField(set, "tilecount", where);
    ref.TileWidth = OptionalIntField(set, "tilewidth", where);
    ref.TileHeight = OptionalIntField(set, "tileheight", where);
    ref.Columns = OptionalIntField(set, "columns", where);
    ref.Image = StringField(set, "image");
    if (const auto offset = set.find("tileoffset"); offset != set.end() && offset->is_object()) {
        ref.OffsetX = NumberField(*offset, "x");
        ref.OffsetY = NumberField(*offset, "y");
    }
    return ref;
}

// Gives exactly `count` gids or throws, like XmlLayerData. JSON knows two forms: a list of
// numbers, or base64 text that may be compressed.
std::vector<std::uint32_t> JsonLayerData(const json& layer, std::size_t count, const std::string& where)
{
    if (layer.contains("chunks"))
        throw ToolError(where + ": holds chunks of an infinite map; give the map a fixed size");
    const auto data = layer.find("data");
    if (data == layer.end())
        throw ToolError(where + ": has no data");
    if (data->is_string()) {
        // A missing encoding reads as empty text and is refused here as well.
        if (StringField(layer, "encoding") != "base64")
            throw ToolError(where + ": data is text but the encoding is not base64");
        return DecodeBase64Gids(data->get_ref<const std::string&>(), StringField(layer, "compression"), count, where);
    }
    if (!data->is_array())
        throw ToolError(where + ": data is neither a list nor base64 text");
    // A JSON list knows its length, so both too many and too few are caught before the first gid
    // is read.
    if (data->size() != count)
        throw ToolError(where + ": holds " + std::to_string(data->size()) + " cells, not " + std::to_string(count));
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const json& gid : *data) {
        // The sign must be tested before the value is read as unsigned, where -1 would turn into a
        // huge number. Fractions such as 3.0 are refused too, being neither kind of integer.
        if (!gid.is_number_unsigned() && !(gid.is_number_integer() && gid.get<std::int64_t>() >= 0))
            throw ToolError(where + ": a gid is not a whole number of 0 or more");
        const std::uint64_t value = gid.get<std::uint64_t>();
        if (value > UINT32_MAX)
            throw ToolError(where + ": gid " + std::to_string(value) + " is out of range");
        gids.push_back(std::uint32_t(value));
    }
    return gids;
}

// Walks the layers in the order of the file and calls itself for groups, as XmlLayers does. Here a
// malformed entry is refused, since ParseTmj's earlier pass over the object layers skips it.
void JsonLayers(const json& parent, const LayerSearch& search, TiledDocument& doc, const Placement& place)
{
    const auto layers = parent.find("layers");
    // Applies to the map itself and to every group; the empty Group of the top level picks the
    // wording without a group name.
    if (layers == parent.end() || !layers->is_array())
        throw ToolError(search.Name + ": " + (place.Group.empty() ? "has" : "group " + Quoted(place.Group) + " has") +
                        " no list of layers");
    for (const json& layer : *layers) {
        if (!layer.is_object())
            throw ToolError(search.Name + ": a layer is not an object");
        const std::string type = StringField(layer, "type");
        const std::string layerName = StringField(layer, "name");
        const Placement here = place.Inside(NumberField(layer, "offsetx"), NumberField(layer, "offsety"));
        if (type == "group") {
            JsonLayers(layer, search, doc, here.Within(layerName, search.Name));
            continue;
        }
        // Nothing to say here: WarnOfObjectsLeftOut has already reported on the object layers.
        if (type == "objectgroup")
            continue;
        // All other types end here, unknown and missing ones included, and get a warning such as:
        // imagelayer "sky" in group "back" ignored.
        if (type != "tilelayer" || !IsWanted(search.Layers, layerName)) {
            search.Warnings.push_back(search.Name + ": " + type + " " + Quoted(layerName) + place.In() + " ignored");
            continue;
        }
        const std::string where = search.Name + ": layer " + Quoted(layerName);
        TiledTileLayer tiles;
        tiles.Name = layerName;
        tiles.Width = IntField(layer, "width", where);
        tiles.Height = IntField(layer, "height", where);
        here.PlaceLayer(tiles, search);
        CheckLayerSize(doc, tiles, where);
        tiles.Gids = JsonLayerData(layer, CellCount(doc), where);
        doc.Layers.push_back(std::move(tiles));
    }
}

// Keeps the order of ParseTmx: size, properties, tilesets, objects, tile layers. What it returns
// has the same form, so the caller need not know which format the map was in.
TiledDocument ParseTmj(const std::string& text, const std::string& name, const TilesetSource& tilesets,
                       const std::vector<std::string>& wanted, std::vector<std::string>& warnings)
{
    json map;
    try {
        map = json::parse(text);
    } catch (const json::exception& error) {
        throw ToolError(name + ": malformed JSON (" + error.what() + ")");
    }
    if (!map.is_object())
        throw ToolError(name + ": not a Tiled map");
    TiledDocument doc;
    doc.Orientation = StringField(map, "orientation");
    doc.Width = IntField(map, "width", name);
    doc.Height = IntField(map, "height", name);
    doc.TileWidth = IntField(map, "tilewidth", name);
    doc.TileHeight = IntField(map, "tileheight", name);
    // `map` is not const, so map["infinite"] would add a null field if there were none; contains
    // has to be asked first. A map without the field counts as one of fixed size.
    if (map.contains("infinite") && map["infinite"].is_boolean() && map["infinite"].get<bool>())
        throw ToolError(name + ": an infinite map; give the map a fixed size");
    CheckMapSize(doc, name);
    if (const auto properties = map.find("properties"); properties != map.end() && properties->is_array())
        for (const json& property : *properties) {
            // Properties are read leniently: an entry that is no object or has no value is passed
            // over, where a bad tileset or layer stops the import.
            if (!property.is_object())
                continue;
            const auto value = property.find("value");
            if (value == property.end())
                continue;
            // Properties holds text, as from TMX, so other values are stored as they are written
            // in JSON: true becomes "true" and 5 becomes "5".
            doc.Properties[StringField(property, "name")] =
                value->is_string() ? value->get<std::string>() : value->dump();
        }
    if (const auto sets = map.find("tilesets"); sets != map.end() && sets->is_array())
        for (const json& set : *sets) {
            if (!set.is_object())
                throw ToolError(name + ": a tileset is not an object");
            const std::int64_t first = IntField(set, "firstgid", name);
            // The same range as in ParseTmx, for the same reasons: 0 is the empty cell, and the
            // cast below must fit.
            if (first <= 0 || first > UINT32_MAX)
                throw ToolError(name + ": tileset firstgid " + std::to_string(first) + " is out of range");
            TiledTilesetRef ref = set.contains("source") ? ExternalTileset(StringField(set, "source"), name, tilesets)
                                                         : TilesetFromJson(set, name);
            ref.FirstGid = std::uint32_t(first);
            doc.Tilesets.push_back(ref);
        }
    // Object layers first, for the start object, so that what they leave out is said before
    // a refusal of the tile layers.
    if (const auto layers = map.find("layers"); layers != map.end() && layers->is_array())
        for (const json& layer : *layers) {
            // An entry that is no object gets an empty type and is skipped; JsonLayers refuses it
            // below.
            const std::string type = layer.is_object() ? StringField(layer, "type") : std::string();
            if (type == "objectgroup" || type == "group")
                ReadTmjObjects(layer, name, doc);
        }
    WarnOfObjectsLeftOut(doc, name, warnings);
    JsonLayers(map, {name, wanted, warnings}, doc, {});
    return doc;
}

std::string ReadText(const std::filesystem::path& path, const std::string& what)
{
    // Binary mode leaves line ends as they are, so the byte offset in ParseXml's message is the
    // offset in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ToolError(path.string() + ": " + what + " cannot be opened");
    std::ostringstream text;
    // Copying an empty file sets the fail state of `text`, not of `in`, so an empty file comes
    // back as an empty string and the parser is what refuses it.
    text << in.rdbuf();
    if (in.bad())
        throw ToolError(path.string() + ": " + what + " cannot be read");
    return text.str();
}

} // namespace

TiledDocument ParseTiledMap(const std::string& text, const std::string& name, const TilesetSource& tilesets,
                            const std::vector<std::string>& layers, std::vector<std::string>& warnings)
{
    // The format is told by the first character that is not blank. JSON needs a "{" there;
    // everything else, blank text included, goes to the XML parser, whose error is then the one
    // shown. `name` serves only for messages.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{')
        return ParseTmj(text, name, tilesets, layers, warnings);
    return ParseTmx(text, name, tilesets, layers, warnings);
}

TiledDocument ReadTiledMap(const std::filesystem::path& path, const std::vector<std::string>& layers,
                           std::vector<std::string>& warnings)
{
    const std::string text = ReadText(path, "the map");
    const std::filesystem::path folder = path.parent_path();
    // A tileset's source is relative to the map's folder, not to the working directory; an
    // absolute path replaces the folder, as operator/ of std::filesystem does. The lambda refers
    // to `folder` and so may be used only while this function runs.
    const TilesetSource tilesets = [&](const std::string& source) { return ReadText(folder / source, "the tileset"); };
    return ParseTiledMap(text, path.string(), tilesets, layers, warnings);
}

} // namespace orvotool
