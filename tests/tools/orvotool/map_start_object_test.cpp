// The start as a point object in Tiled: where Tiled's object coordinates land in the world,
// the start through map export and import, and the starts import refuses.
#include "map_test_support.h"

#include "tiled_objects.h"

#include "files/image.h"
#include "map/MapStart.h"
#include "world/Projection.h"

#include <gtest/gtest.h>

namespace {

using namespace orvotool;
using maptest::Import;

// A ground tile on which import accepts a start, unlike tile 2, which the tests below use as
// water. Its gid is 2, because the first tileset starts at gid 1.
constexpr std::int16_t kGrass = 1;

// Gives a map where a start may stand on any cell, so a test that needs a bad place has to make
// one itself.
MapData Grass(std::int32_t width, std::int32_t height)
{
    MapData map = maptest::EmptyMap(width, height);
    for (TMapCell& cell : map.Cells)
        cell.Ground = kGrass;
    return map;
}

// The world point a start in the middle of this cell must have, worked out from the game's
// projection and not from the Tiled conversion under test. The vertical place depends on the map's
// width as well as on the cell.
POINT Middle(std::int32_t width, std::int32_t column, std::int32_t row)
{
    return {std::int32_t(projection::CellX(column, row) - 32),
            std::int32_t(projection::CellY(width, column, row) - 36)};
}

// A Tiled map of `map`'s layers with `objects` (TMX elements) put in before the tile layers.
std::string WithObjects(const MapData& map, const std::string& objects)
{
    // The exported map should have no start of its own, or the text would hold two. The search
    // relies on the export writing a space before its first layer element.
    std::string tmx = ExportTmx(map);
    tmx.insert(tmx.find(" <layer "), objects);
    return tmx;
}

// The empty point element is what makes this a point; without it, the object would count as a
// rectangle. The numbers are written with six decimals, enough for cell middles, which are
// multiples of 12.
std::string PointObject(const std::string& name, double x, double y)
{
    return "<object name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"><point/></object>";
}

TEST(MapStartObjectTest, TiledsCellMiddlesAreTheGamesCellMiddles)
{
    // In an isometric map Tiled measures objects along its tile axes, tileheight pixels to a
    // cell: the middle of Tiled's cell (x, y) is the object point ((x + 0.5) * 24, (y + 0.5) * 24).
    for (const auto& [width, height] : {std::pair{40, 40}, std::pair{60, 60}, std::pair{200, 200}, std::pair{8, 3}}) {
        const MapData map = Grass(width, height);
        // Two opposite corners and a cell inside; together with the 8 x 3 map they would show
        // columns and rows being swapped or the width being left out.
        for (const auto& [column, row] : {std::pair{0, 0}, std::pair{width - 1, height - 1}, std::pair{width / 3, 1}}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", cell " + std::to_string(column) +
                         "," + std::to_string(row));
            const TiledCell tiled = ToTiled(width, column, row);
            // In a map 40 wide, cell (0, 0) is Tiled's (0, 39), so its middle is x = 0.5 * 24 = 12
            // and y = 39.5 * 24 = 948. Both axes use the cell height.
            const double x = (double(tiled.X) + 0.5) * kCellHeight, y = (double(tiled.Y) + 0.5) * kCellHeight;
            // The object group has a name of no meaning, as the start is found by the object's own
            // name.
            const MapData imported = Import(
                WithObjects(map, "<objectgroup name=\"marks\">" + PointObject("start", x, y) + "</objectgroup>"));
            EXPECT_EQ(ReadMapStart(imported.Header), Middle(width, column, row));
            // The same place in the other direction, as export needs it, so the two conversions
            // are checked against each other.
            const TiledObjectPlace back = ToTiledObject(width, Middle(width, column, row));
            EXPECT_DOUBLE_EQ(back.X, x);
            EXPECT_DOUBLE_EQ(back.Y, y);
        }
    }
}

TEST(MapStartObjectTest, LayerAndGroupOffsetsMoveTheStartAsTiledDrawsIt)
{
    const MapData map = Grass(40, 40);
    // Column 10, row 20 becomes Tiled's (20, 29), and so the object point (492, 708).
    const TiledCell tiled = ToTiled(40, 10, 20);
    const double x = (double(tiled.X) + 0.5) * 24, y = (double(tiled.Y) + 0.5) * 24;
    const POINT middle = Middle(40, 10, 20);
    // The group moves the start along x and the layer inside it along y, so both levels must be
    // added for the result to fit.
    const MapData shifted = Import(WithObjects(map, "<group offsetx=\"64\"><objectgroup offsety=\"-24\" name=\"o\">" +
                                                        PointObject("start", x, y) + "</objectgroup></group>"));
    // Offsets are pixels on the screen and are added to the world point as they are; they do not
    // run along the tile axes as object coordinates do.
    EXPECT_EQ(ReadMapStart(shifted.Header), (POINT{middle.x + 64, middle.y - 24}));
}

TEST(MapStartObjectTest, TheStartComesBackThroughExportAndImport)
{
    struct Case {
        std::int32_t Width, Height;
        POINT Start;
    };
    // Not all of these are cell middles: one lies 7 and -5 pixels off its middle, so a start
    // rounded to its cell would be caught. The 3 x 250 map is there for a shape far from square.
    const Case cases[] = {
        {40, 40, Middle(40, 5, 30)},
        {60, 60, Middle(60, 50, 12)},
        {200, 200, Middle(200, 150, 170)},
        {200, 200, {7001, 2393}},
        {60, 60, {Middle(60, 30, 30).x + 7, Middle(60, 30, 30).y - 5}},
        {3, 250, Middle(3, 1, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height) + " at " + std::to_string(c.Start.x) +
                     ", " + std::to_string(c.Start.y));
        MapData map = Grass(c.Width, c.Height);
        // The start is kept in the map's header, so comparing the encoded bytes below covers it.
        WriteMapStart(map.Header, c.Start);
        const std::vector<std::uint8_t> bytes = EncodeMapFile(map);
        const std::string tmx = ExportTmx(map);
        EXPECT_NE(tmx.find("name=\"start\""), std::string::npos);
        EXPECT_EQ(tmx.find("name=\"header\""), std::string::npos) << "the start is shown once, as the object";
        EXPECT_EQ(EncodeMapFile(Import(tmx)), bytes);
        // Repeated with compressed layers, as the start object must not depend on the layer
        // format.
        EXPECT_EQ(EncodeMapFile(Import(ExportTmx(map, LayerFormat::Zstd))), bytes);
    }
}

TEST(MapStartObjectTest, AMapWithoutAStartExportsNoObjectAndImportsWithoutOne)
{
    const std::vector<std::uint8_t> town = orvo_image::ReadFile("Parola.HMp");
    const MapData map = ParseMapFile(town, "Parola.HMp");
    // If the town ever gets a start, the test stops here, since the rest of this part relies on
    // there being none.
    ASSERT_FALSE(ReadMapStart(map.Header));
    const std::string tmx = ExportTmx(map);
    EXPECT_EQ(tmx.find("objectgroup"), std::string::npos);
    EXPECT_EQ(EncodeMapFile(Import(tmx)), town);

    // Deleted in Tiled, the start is gone from the file too.
    MapData started = Grass(40, 40);
    WriteMapStart(started.Header, Middle(40, 20, 20));
    std::string deleted = ExportTmx(started);
    const std::size_t from = deleted.find(" <objectgroup");
    // The closing tag has 14 characters and the fifteenth is the line break after it, so the whole
    // object layer is cut out.
    deleted.erase(from, deleted.find("</objectgroup>") + 15 - from);
    // The reference is the same map without any start: import must not bring the old one back from
    // elsewhere in the file.
    EXPECT_EQ(EncodeMapFile(Import(deleted)), EncodeMapFile(Grass(40, 40)));
}

TEST(MapStartObjectTest, ARecordImportWouldRefuseStaysInTheHeaderBytes)
{
    // Three kinds of record that cannot become an object: a point off the map, the extremes of the
    // number range, and a point on the map whose cell is water.
    for (const POINT start : {POINT{-5000, 300}, POINT{INT32_MAX, INT32_MIN}, Middle(40, 10, 10)}) {
        MapData map = Grass(40, 40);
        map.At(10, 10).Ground = 2; // water
        WriteMapStart(map.Header, start);
        const std::string tmx = ExportTmx(map);
        EXPECT_EQ(tmx.find("objectgroup"), std::string::npos);
        // Although no object is shown, the record must return unchanged in the header, so an odd
        // map is not altered by passing through Tiled.
        EXPECT_EQ(EncodeMapFile(Import(tmx)), EncodeMapFile(map));
    }
}

TEST(MapStartObjectTest, JsonMapsAndObjectsBesideTheStart)
{
    const MapData map = Grass(2, 1);
    const POINT middle = Middle(2, 1, 0);
    // Column 1, row 0 of a map 2 wide is Tiled's cell (0, 0), so the point is (12, 12).
    const TiledObjectPlace at = ToTiledObject(2, middle);
    // The start lies in an object layer inside a group and shares that layer with another object,
    // while a second object layer is empty. The gid 2 in the ground data is the grass tile.
    const std::string json =
        R"({"orientation":"isometric","width":1,"height":2,"tilewidth":64,"tileheight":24,
            "tilesets":[{"firstgid":1,"name":"tiles 0-49","tilecount":50}],
            "layers":[{"type":"tilelayer","name":"ground","width":1,"height":2,"data":[2,2]},
                      {"type":"tilelayer","name":"overlay","width":1,"height":2,"data":[0,0]},
                      {"type":"tilelayer","name":"level","width":1,"height":2,"data":[0,0]},
                      {"type":"tilelayer","name":"flags","width":1,"height":2,"data":[0,0]},
                      {"type":"group","name":"g","layers":[{"type":"objectgroup","name":"marks","objects":[
                          {"name":"start","point":true,"x":)" +
        std::to_string(at.X) + R"(,"y":)" + std::to_string(at.Y) + R"(},
                          {"name":"well","x":3,"y":4,"width":10,"height":10}]}]},
                      {"type":"objectgroup","name":"notes","objects":[]}]})";
    std::vector<std::string> warnings;
    const MapData imported = Import(json, &warnings);
    EXPECT_EQ(ReadMapStart(imported.Header), middle);
    EXPECT_EQ(imported.Cells.size(), map.Cells.size());
    int named = 0;
    // Adds one for each warning found, so other warnings, such as one about the overlay's missing
    // offset, do not disturb the test.
    for (const std::string& w : warnings)
        named += (w.find("\"marks\": 1 object beside the start ignored") != std::string::npos) +
                 (w.find("objectgroup \"notes\" ignored") != std::string::npos);
    EXPECT_EQ(named, 2);
}

TEST(MapStartObjectTest, StartsImportRefusesInOneLine)
{
    MapData map = Grass(40, 40);
    // Each of the four cells is bad in just one way, so a refusal can come only from the rule its
    // case is about.
    map.At(10, 10).Ground = 2;     // water
    map.At(11, 10).Flags = 16;     // fenced off
    map.At(12, 10).Overlay = 153;  // a tree
    map.At(13, 10).Ground = 30000; // damaged
    // Goes through the middle of the cell, so the object lies well inside it and rounding cannot
    // move it to a neighbour.
    const auto objectAt = [&](std::int32_t column, std::int32_t row, const std::string& name = "start") {
        const TiledObjectPlace at = ToTiledObject(40, Middle(40, column, row));
        return PointObject(name, at.X, at.Y);
    };
    // Says lists parts that must all occur in the refusal, in any order.
    struct Case {
        const char* What;
        std::string Objects;
        std::vector<std::string> Says;
    };
    // The cells in the messages are Tiled's, as that is where the user looks: column 10, row 10 of
    // a map 40 wide is shown as 10,39 - 10 = 10,29, and each column further lowers the second
    // number by one.
    const Case cases[] = {
        {"two starts",
         "<objectgroup name=\"a\">" + objectAt(5, 5) + "</objectgroup><objectgroup name=\"b\">" + objectAt(6, 6) +
             "</objectgroup>",
         {"2 start objects", "layer \"a\"", "layer \"b\"", "keep one"}},
        {"a start that is not a point",
         "<objectgroup name=\"a\"><object name=\"start\" x=\"200\" y=\"300\" width=\"24\" "
         "height=\"24\"/></objectgroup>",
         {"layer \"a\" at (200, 300)", "is a rectangle", "make it a point"}},
        {"a start off the map",
         "<objectgroup name=\"a\">" + PointObject("start", -500, 20) + "</objectgroup>",
         {"the start object", "lies off the map"}},
        {"a start in the water",
         "<objectgroup name=\"a\">" + objectAt(10, 10) + "</objectgroup>",
         {"cell 10,29", "cannot stand", "ground tile 2, which blocks walking"}},
        {"a start on a fenced-off cell",
         "<objectgroup name=\"a\">" + objectAt(11, 10) + "</objectgroup>",
         {"cell 10,28", "fenced off"}},
        {"a start under a tree",
         "<objectgroup name=\"a\">" + objectAt(12, 10) + "</objectgroup>",
         {"cell 10,27", "overlay tile 153"}},
        {"a start on a damaged cell",
         "<objectgroup name=\"a\">" + objectAt(13, 10) + "</objectgroup>",
         {"cell 10,26", "no tile"}},
        {"a start whose place is no number",
         "<objectgroup name=\"a\"><object name=\"start\" x=\"1e\" y=\"2\"><point/></object></objectgroup>",
         {"x=\"1e\" is not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            Import(WithObjects(map, c.Objects));
            ADD_FAILURE() << "imported";
        } catch (const ToolError& error) {
            const std::string line = error.what();
            // Refusals are printed as one line, so a long explanation must not break it.
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            for (const std::string& part : c.Says)
                EXPECT_NE(line.find(part), std::string::npos) << line << "\n  does not say: " << part;
        }
    }
    // Other objects, and objects named otherwise, do not make a start.
    const MapData none = Import(WithObjects(map, "<objectgroup name=\"a\">" + objectAt(10, 10, "Start") +
                                                     objectAt(5, 5, "flag") + "</objectgroup>"));
    EXPECT_FALSE(ReadMapStart(none.Header));
}

} // namespace
