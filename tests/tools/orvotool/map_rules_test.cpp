// The tiles' rules in Tiled: the exported tilesets say what the game does with each tile, and
// map import refuses or warns, in one line each, where Tiled would show something else than
// the game plays (a tile on the wrong layer, a flipped tile, a shifted layer, a tileset that
// is not ours), and takes what Tiled's ways of arranging a map leave whole.
#include "map_test_support.h"

#include "tiled_rules.h"
#include "world/Projection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

using namespace orvotool;
using maptest::Replace;
using maptest::SmallMap;

// Turns a tile's index within a tileset into the gid a layer stores, as text ready to be put into
// CSV. Index 20 of "tiles 0-49", which starts at gid 1, gives "21". The lookup is not checked for
// null, so the name must be one of our tilesets.
std::string Gid(const char* tileset, int local)
{
    return std::to_string(FindTiledTileset(tileset)->FirstGid + std::uint32_t(local));
}

// Starts from the game's tile number instead: it finds the set that holds the tile and adds the
// tile's distance from the set's first tile. Tile 20 gives 1 + (20 - 0) = 21.
std::uint32_t GidOfTile(int tile)
{
    const TiledTileset& set = TilesetOfTile(tile);
    return set.FirstGid + std::uint32_t(tile - set.FirstTile);
}

// The fixture's export with the CSV of one layer replaced.
std::string WithLayer(const std::string& tmx, const char* layer, const std::string& csv)
{
    // Finds the layer by its first name attribute in the text, so the layer must exist and the map
    // must have been exported as CSV; the positions are not checked.
    const std::size_t at = tmx.find(std::string("name=\"") + layer + "\"");
    // 15 is the length of the searched text, encoding="csv">, so begin points at the first
    // character of the data.
    const std::size_t begin = tmx.find("encoding=\"csv\">", at) + 15;
    std::string text = tmx;
    // Everything up to the closing tag goes, line breaks included, so callers that want the
    // export's layout bring their own.
    text.replace(begin, tmx.find("</data>", begin) - begin, csv);
    return text;
}

// The four layers inside a group layer, as a person tidying Tiled's layer list makes them.
std::string Grouped(const std::string& tmx, const std::string& group)
{
    // The group argument is the whole opening tag, which lets a caller add an offset to it. The
    // group opens before the layer with id 1 and closes at the end of the map, so it takes in
    // everything between.
    std::string text = Replace(tmx, " <layer id=\"1\"", group + "<layer id=\"1\"");
    return Replace(text, "</map>", "</group></map>");
}

// An embedded tileset in place of our external one, as Tiled makes it anew from a picture.
std::string Embedded(const std::string& tmx, const TiledTileset& set, const std::string& name, const std::string& image,
                     int tileWidth, int tileHeight, const std::string& offset = "")
{
    // The picture keeps its width whatever the cut, so the columns follow from the tile width: the
    // 640 pixels of "tiles 0-49" make 10 columns of 64 or 20 of 32.
    const int columns = set.Columns * set.TileWidth / tileWidth;
    // The searched text must match the exported element to the letter, including the space before
    // the closing slash. The first gid stays the same, so the gids in the layers still point into
    // this tileset.
    return Replace(tmx, "<tileset firstgid=\"" + std::to_string(set.FirstGid) + "\" source=\"" + set.File + ".tsx\" />",
                   "<tileset firstgid=\"" + std::to_string(set.FirstGid) + "\" name=\"" + name + "\" tilewidth=\"" +
                       std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\" tilecount=\"" +
                       std::to_string(set.TileCount) + "\" columns=\"" + std::to_string(columns) + "\">" + offset +
                       "<image source=\"" + image + "\" width=\"" + std::to_string(set.Columns * set.TileWidth) +
                       "\" height=\"140\"/></tileset>");
}

// What one import led to. Either Refusal or Bytes is filled, while Warnings may hold lines in both
// cases.
struct Outcome {
    std::string Refusal; // empty when accepted
    std::vector<std::string> Warnings;
    std::vector<std::uint8_t> Bytes;
};

// Lets a test look at acceptance and refusal in the same way. Only ToolError counts as a refusal;
// another exception escapes and fails the test.
Outcome ImportOf(const std::string& text)
{
    Outcome outcome;
    try {
        // The warnings go straight into the outcome, so those written before a throw are kept.
        outcome.Bytes = EncodeMapFile(maptest::Import(text, &outcome.Warnings));
    } catch (const ToolError& error) {
        outcome.Refusal = error.what();
    }
    return outcome;
}

// Searching backwards from position 0 can match only at the start, so this is a test for the
// prefix. A line must name the map file first and hold no line break.
bool IsOneLineOfTheMap(const std::string& line)
{
    return line.find('\n') == std::string::npos && line.rfind("test.tmx: ", 0) == 0;
}

TEST(MapRulesTest, EachRefusalIsOneLineNamingTheLayerTheCellAndTheTile)
{
    const std::string tmx = ExportTmx(SmallMap());
    const std::string ground = "\n23,26,\n22,25,\n21,24\n";
    // The cases below are made by replacing parts of this text. If the fixture changes, the test
    // stops here and not in a confusing message further down.
    ASSERT_NE(tmx.find(ground), std::string::npos);
    // Tiled's first row is the last column: tile 20 (gid 21) lies at Tiled's cell 0,2.
    const auto groundWith = [&](const std::string& gid) {
        // "21" occurs once in the ground text, so just the cell at 0,2 changes.
        return WithLayer(tmx, "ground", Replace(ground, "21", gid));
    };
    // Worked out from the projection's constants, so the expected message follows when the heights
    // change.
    const std::string treeRise = std::to_string(projection::kOverlayRise - projection::kTreeOverlayRise);
    // Tiled keeps flips in the top bits of a gid: 0x80000000 mirrors horizontally and 0x20000000
    // mirrors along the diagonal. The tile number below them stays 21.
    const std::string flipped = std::to_string(21u | 0x80000000u);
    const std::string tree = Gid("tiles 150-152", 0);
    // The bit is added to the number, so the text has to be turned into a number and back.
    const std::string turnedTree = std::to_string(std::stoul(tree) | 0x20000000u);
    const TiledTileset& first = *FindTiledTileset("tiles 0-49");

    // Expected is a part of the refusal and not the whole line, so a case may leave out the
    // beginning that another case already checks.
    struct Case {
        const char* Name;
        std::string Text;
        std::string Expected;
    };
    // Where several cells are wrong, the first is named: flips in two layers give one line with
    // the ground cell and a count of 2. A foreign tileset is reported at cell 0,0 because gid 23,
    // the first in the ground layer, already belongs to it. The size hint there names two sets, as
    // both have tiles of that size and number.
    const Case cases[] = {
        {"an oak on the ground layer", groundWith(Gid("tiles 150-152", 2)),
         "test.tmx: layer \"ground\", cell 0,2: tile 152 (tile 2 of tileset \"tiles 150-152\") belongs on "
         "\"overlay\": as ground the game draws it " +
             treeRise + " pixels higher than Tiled"},
        {"a standing object on the ground layer", groundWith(Gid("tiles 153-156", 1)),
         "cell 0,2: tile 154 (tile 1 of tileset \"tiles 153-156\") belongs on \"overlay\""},
        {"indoor floor on the ground layer", groundWith(Gid("tiles 197-246", 3)),
         "cell 0,2: tile 200 (tile 3 of tileset \"tiles 197-246\") belongs on \"overlay\": as ground the game "
         "draws nothing of it"},
        {"an interior wall on the ground layer", groundWith(Gid("tiles 307-336", 0)),
         "tile 307 (tile 0 of tileset \"tiles 307-336\") belongs on \"overlay\""},
        {"flipped tiles in two layers",
         WithLayer(groundWith(flipped), "overlay", Replace("\n0,0,\n0," + tree + ",\n0,0\n", tree, turnedTree)),
         "test.tmx: layer \"ground\", cell 0,2: a tile flipped or turned in Tiled (2 cells in all); the game "
         "draws tiles only as they are"},
        {"a flipped tile alone", WithLayer(tmx, "overlay", "\n0,0,\n0," + turnedTree + ",\n0,0\n"),
         "layer \"overlay\", cell 1,1: a tile flipped or turned in Tiled (1 cell in all)"},
        {"a tileset renamed and given another picture",
         Embedded(tmx, first, "grass", "grass.png", first.TileWidth, first.TileHeight),
         "test.tmx: layer \"ground\", cell 0,0: gid 23 is from no known tileset: tileset \"grass\" (grass.png) is "
         "none of ours: ours are named \"tiles 0-49\" to \"flags\" and cut from tiles-0-49.png to flags.png, as "
         "map export writes them; by the size and number of its tiles it may be \"tiles 0-49\" (tiles-0-49.png) or "
         "\"tiles 197-246\" (tiles-197-246.png)"},
        {"our picture cut into Tiled's default tiles", Embedded(tmx, first, "tiles-0-49", "tiles-0-49.png", 32, 32),
         "cell 0,0: gid 23 is from no known tileset: tileset \"tiles-0-49\" (tiles-0-49.png) is cut into 32 x 32 "
         "tiles, 20 to "
         "a row; \"tiles 0-49\" (tiles-0-49.png) is cut into 64 x 28, 10 to a row"},
        {"the layers in a group, one renamed",
         Grouped(Replace(tmx, "name=\"level\"", "name=\"hills\""), "<group name=\"town\">"),
         "test.tmx: no tile layer named \"level\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome outcome = ImportOf(c.Text);
        // The refusal is empty when the map was accepted, so a wrongly accepted map fails here as
        // well.
        EXPECT_NE(outcome.Refusal.find(c.Expected), std::string::npos) << outcome.Refusal;
        EXPECT_TRUE(IsOneLineOfTheMap(outcome.Refusal)) << outcome.Refusal;
    }
}

TEST(MapRulesTest, WarningsNameWhatTiledShowsOtherwiseAndTheMapStillComesBack)
{
    const std::string tmx = ExportTmx(SmallMap());
    const std::vector<std::uint8_t> expected = EncodeMapFile(SmallMap());
    const TiledTileset& first = *FindTiledTileset("tiles 0-49");
    const TiledTileset& trees = *FindTiledTileset("tiles 150-152");
    const std::string overlayAt = "name=\"overlay\" width=\"2\" height=\"3\" offsety=\"-96\"";
    // If export wrote the offset in another form, taking it out below would not do what the cases
    // mean.
    ASSERT_NE(tmx.find(overlayAt), std::string::npos);
    // Offsets add up through the groups. Ground stands at -90 + 90 = 0 and overlay at -90 + 0 - 6
    // = -96, the places export gives them, so only the lines about the groups are expected. The
    // cells are those of the fixture, with the tree as the fourth overlay value.
    const std::string json =
        R"({"orientation":"isometric","width":2,"height":3,"tilewidth":64,"tileheight":24,
            "tilesets":[{"firstgid":1,"source":"tiles-0-49.tsx"},{"firstgid":)" +
        std::to_string(trees.FirstGid) + R"(,"source":"tiles-150-152.tsx"}],
            "layers":[{"type":"group","name":"town","offsety":-90,"layers":[
              {"type":"tilelayer","name":"ground","width":2,"height":3,"offsety":90,"data":[23,26,22,25,21,24]},
              {"type":"group","name":"above","layers":[
                {"type":"tilelayer","name":"overlay","width":2,"height":3,"offsety":-6,
                 "data":[0,0,0,)" +
        std::to_string(trees.FirstGid) + R"(,0,0]}]}]},
              {"type":"tilelayer","name":"level","width":2,"height":3,"data":[0,0,0,0,0,0]},
              {"type":"tilelayer","name":"flags","width":2,"height":3,"data":[0,0,0,0,0,0]}]})";

    // Expected holds the beginnings of the warnings, and their number and order count.
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Expected; // one line each, in order
    };
    // With the offset of -96 on the group and none on the overlay, the overlay ends where it
    // belongs and the other three layers are the ones that warn. In the case of the trees, the
    // embedded set names no tile offset, which is why 0,0 is reported; its picture height is
    // replaced because the helper writes 140 for every set.
    const Case cases[] = {
        {"the overlay layer without its offset",
         Replace(tmx, " offsety=\"-96\"", ""),
         {"test.tmx: layer \"overlay\" stands at offset 0,0 where map export puts it at 0,-96; Tiled shows it 96 "
          "pixels below where the game draws it"}},
        {"the ground layer moved",
         Replace(tmx, "name=\"ground\"", "name=\"ground\" offsetx=\"10.5\" offsety=\"-4\""),
         {"test.tmx: layer \"ground\" stands at offset 10.5,-4 where map export puts it at 0,0; Tiled shows it 10.5 "
          "pixels right of and 4 pixels above where the game draws it"}},
        {"the layers in a group",
         Grouped(tmx, "<group name=\"town\">"),
         {"test.tmx: layer \"ground\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"overlay\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"level\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"flags\" taken from inside group \"town\" by its name"}},
        {"a group's offset moves its layers",
         Grouped(Replace(tmx, " offsety=\"-96\"", ""), "<group name=\"town\" offsety=\"-96\">"),
         {"test.tmx: layer \"ground\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"overlay\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"level\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"flags\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"ground\" in group \"town\" stands at offset 0,-96 where map export puts it at 0,0; "
          "Tiled shows it 96 pixels above where the game draws it",
          "test.tmx: layer \"level\" in group \"town\" stands at offset 0,-96",
          "test.tmx: layer \"flags\" in group \"town\" stands at offset 0,-96"}},
        {"groups in groups in JSON, the offsets adding up to the export's",
         json,
         {"test.tmx: layer \"ground\" taken from inside group \"town\" by its name",
          "test.tmx: layer \"overlay\" taken from inside group \"town/above\" by its name"}},
        {"a tileset Tiled made anew from our picture",
         Embedded(tmx, first, "tiles-0-49", "tiles-0-49.png", first.TileWidth, first.TileHeight),
         {"test.tmx: tileset \"tiles-0-49\" (tiles-0-49.png) is taken as \"tiles 0-49\" by its picture"}},
        {"our picture in another folder under another letter case",
         Embedded(tmx, first, "mine", "../art/Tiles-0-49.PNG", first.TileWidth, first.TileHeight),
         {"test.tmx: tileset \"mine\" (../art/Tiles-0-49.PNG) is taken as \"tiles 0-49\" by its picture"}},
        {"our name on another picture",
         Embedded(tmx, first, "tiles 0-49", "my-grass.png", first.TileWidth, first.TileHeight),
         {"test.tmx: tileset \"tiles 0-49\" (my-grass.png) shows another picture than tiles-0-49.png; the game "
          "draws its tiles from its own sheets"}},
        {"the trees without their tile offset",
         Replace(Embedded(tmx, trees, "tiles 150-152", "tiles-150-152.png", trees.TileWidth, trees.TileHeight),
                 "height=\"140\"", "height=\"220\""),
         {"test.tmx: tileset \"tiles 150-152\" (tiles-150-152.png) moves its tiles by 0,0 where map export moves "
          "them by " +
          std::to_string(trees.OffsetX) + "," + std::to_string(trees.OffsetY) +
          "; Tiled shows them elsewhere than the game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome outcome = ImportOf(c.Text);
        EXPECT_EQ(outcome.Refusal, "");
        // A warning must not change the result: each of these maps has to give the bytes of the
        // untouched fixture.
        EXPECT_EQ(outcome.Bytes, expected);
        // Stops the test on a wrong count, because the loop below reads one warning for each
        // expected line.
        ASSERT_EQ(outcome.Warnings.size(), c.Expected.size()) << ::testing::PrintToString(outcome.Warnings);
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            // Matches at position 0 only, so the text must be the beginning of the warning, in the
            // same order.
            EXPECT_EQ(outcome.Warnings[i].rfind(c.Expected[i], 0), 0u) << outcome.Warnings[i];
            EXPECT_TRUE(IsOneLineOfTheMap(outcome.Warnings[i])) << outcome.Warnings[i];
        }
    }
}

// A map the game holds with a tile where Tiled cannot show it keeps it in the hidden bytes:
// the layer stays empty there and the round trip still gives every byte back.
TEST(MapRulesTest, ExportLeavesTilesTheImportWouldRefuseOutOfTheirLayer)
{
    // Tiles 152 and 200 are ones that import refuses on the ground layer, and tile 1 is one it
    // takes. Having both kinds in one map shows that export decides cell by cell.
    MapData map = maptest::EmptyMap(3, 1);
    map.At(0, 0).Ground = 152;
    map.At(1, 0).Ground = 200;
    map.At(2, 0).Ground = 1;
    const std::string tmx = ExportTmx(map);
    std::vector<std::string> warnings;
    // Reads the raw gids, since after an import the hidden values would be back in the cells and
    // the empty places could not be seen.
    const TiledDocument doc = ParseTiledMap(tmx, "t", maptest::OurTilesets(), MapLayerNames(), warnings);
    // Tiled's row 0 holds column 2, row 2 column 0.
    EXPECT_EQ(doc.Layers[0].Gids, (std::vector<std::uint32_t>{FindTiledTileset("tiles 0-49")->FirstGid + 1, 0, 0}));
    EXPECT_EQ(EncodeMapFile(maptest::Import(tmx)), EncodeMapFile(map));
}

// Import refuses a tile on a layer exactly where its tileset says it does not belong.
TEST(MapRulesTest, TheLayerPropertySaysWhereImportTakesEachTile)
{
    // Gives the text of the tile's "layer" property, or an empty text when there is none; import
    // must then refuse the tile on both layers.
    const auto layerProperty = [](int tile) {
        for (const TileProperty& property :
             RulesOfTile(TilesetOfTile(tile), tile - TilesetOfTile(tile).FirstTile).Properties)
            if (property.Name == "layer")
                return property.Value;
        return std::string();
    };
    // Goes through every tile number, so a tile whose rule and property drift apart is found by
    // its number in the trace.
    for (int tile = 0; tile < kTileCount; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const std::string layer = layerProperty(tile);
        for (const char* name : {"ground", "overlay"}) {
            MapData map = maptest::EmptyMap(1, 1);
            std::string tmx = ExportTmx(map);
            // The map has a single cell, so the layer's data is just this one gid.
            tmx = WithLayer(tmx, name, std::to_string(GidOfTile(tile)));
            // Warnings do not matter here: a tile counts as accepted as long as nothing is thrown.
            const bool accepted = ImportOf(tmx).Refusal.empty();
            // The property is searched for the layer's name, so a value naming both layers demands
            // that both take the tile.
            EXPECT_EQ(accepted, layer.find(name) != std::string::npos) << name << ": " << layer;
        }
    }
}

} // namespace

// The warnings that explain a refusal are there when it comes, from the reading of the file
// as from the import of the layers.
TEST(MapRulesTest, WarningsComeWithARefusalToo)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvo-map-rules-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The exported map refers to its tilesets as .tsx files without a folder, so they are put
    // beside it for the import from disk.
    WriteTiledTilesets(dir);
    const std::string tmx = ExportTmx(SmallMap());
    // An object group without a start leads to a warning but not to a refusal, which makes it a
    // marker for warnings that came first.
    const std::string notes = "<objectgroup name=\"notes\"/>";
    struct Case {
        const char* Name;
        std::string Text;
        std::string Refusal;
    };
    // The two refusals come from different stages. 2147483672 is 0x80000000 + 24, a flipped gid
    // found when the layers are imported, with the notes at the end of the file. The other layer
    // has 5 values for 2 x 3 cells and fails while the file is read, so there the notes must stand
    // before it to have been seen.
    const Case cases[] = {
        {"a flipped tile",
         Replace(WithLayer(tmx, "ground", "\n23,26,\n22,25,\n21,2147483672\n"), "</map>", notes + "</map>"),
         "a tile flipped or turned in Tiled"},
        {"a layer cut short after the notes",
         Replace(Replace(tmx, "\n21,24\n", "\n21\n"), "<layer id=\"1\"", notes + "<layer id=\"1\""),
         "holds 5 cells, not 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the import opens it.
        std::ofstream(dir / "town.tmx", std::ios::binary) << c.Text;
        // The old entry must be gone afterwards: the exact comparison below shows that ImportMap
        // starts the caller's list anew.
        std::vector<std::string> warnings{"left from before"};
        try {
            ImportMap(dir / "town.tmx", dir / "town.HMp", warnings);
            // Reached only when nothing was thrown, which for these maps is the failure.
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Refusal), std::string::npos) << error.what();
        }
        EXPECT_EQ(warnings, std::vector<std::string>{(dir / "town.tmx").string() + ": objectgroup \"notes\" ignored"});
        // A refused map must leave no output file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir / "town.HMp"));
    }
    std::filesystem::remove_all(dir);
}
