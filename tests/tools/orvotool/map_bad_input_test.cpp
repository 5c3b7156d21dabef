// map import and map export refuse bad input with one line naming the file and what is
// wrong, and leave no output file behind.
#include "map_test_support.h"

#include "tiled_data.h"

#include "files/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace orvotool;
using maptest::Replace;
using maptest::SmallMap;

// Returns the text between a layer's data tags, line breaks included, so that it can be found
// again and replaced in the whole map. The layer must exist and be stored as CSV; neither is
// checked.
std::string Csv(const std::string& tmx, const char* layer)
{
    const std::size_t at = tmx.find(std::string("name=\"") + layer + "\"");
    // 15 is the length of encoding="csv">, which puts begin on the first character of the cells.
    // The search starts at the layer's name, so the data of an earlier layer is passed over.
    const std::size_t begin = tmx.find("encoding=\"csv\">", at) + 15;
    return tmx.substr(begin, tmx.find("</data>", begin) - begin);
}

// Turns a refusal into its text. An accepted map gives "(accepted)", which has none of the
// expected parts in it, so the case fails and says why. Exceptions other than ToolError are not
// caught and fail the test.
std::string Message(const std::string& text)
{
    try {
        maptest::Import(text);
    } catch (const ToolError& error) {
        return error.what();
    }
    return "(accepted)";
}

// Nearly all the cases start from a good export of SmallMap and change just what the case is
// about, so the refusal can be put down to that fault.
TEST(MapBadInputTest, EachFaultIsOneLineNamingTheFileAndTheFault)
{
    const std::string tmx = ExportTmx(SmallMap());
    const std::string groundCsv = Csv(tmx, "ground");
    const std::string zlibTmx = ExportTmx(SmallMap(), LayerFormat::Zlib);
    // The second tile of the level tileset, worked out from its first gid so that it stays right
    // if the numbering moves.
    const std::string levelGid = std::to_string(FindTiledTileset("levels")->FirstGid + 1);
    // Swaps the cells of the ground layer alone; the other layers stay valid.
    const auto withGround = [&](const std::string& csv) { return Replace(tmx, groundCsv, csv); };
    // Orientation and cell size are right here and the six gids fill 2 x 3 cells, so the import
    // gets as far as looking for the layers and misses "overlay".
    const std::string json = R"({"orientation":"isometric","width":2,"height":3,"tilewidth":64,"tileheight":24,
        "tilesets":[],"layers":[{"type":"tilelayer","name":"ground","width":2,"height":3,"data":[1,1,1,1,1,1]}]})";

    struct Case {
        const char* Name;
        std::string Text;
        const char* Expected;
    };
    // A gid less its tileset's firstgid is the tile within it. 9001 - 9000 is tile 1 of a tileset
    // the tool does not know. 1055 - 1000 is tile 55, which the tilecount of 60 allows but the
    // catalogue does not have.
    const Case cases[] = {
        {"orthogonal map", Replace(tmx, "isometric", "orthogonal"), "orientation \"orthogonal\""},
        {"cell size", Replace(tmx, "tilewidth=\"64\"", "tilewidth=\"32\""), "cells of 32 x 24 pixels"},
        {"a layer missing", Replace(tmx, "name=\"overlay\"", "name=\"roofs\""), "no tile layer named \"overlay\""},
        {"a layer missing in JSON", json, "no tile layer named \"overlay\""},
        {"gid from no known tileset", withGround(Replace(groundCsv, "21", "5000")),
         "gid 5000 is from no known tileset"},
        {"gid of an unknown tileset",
         Replace(withGround(Replace(groundCsv, "21", "9001")), "<layer",
                 "<tileset firstgid=\"9000\" name=\"mine\" tilecount=\"4\"/><layer"),
         "gid 9001 is from no known tileset"},
        {"tile outside the catalogue in the ground layer",
         Replace(withGround(Replace(groundCsv, "21", "1055")), "<layer",
                 "<tileset firstgid=\"1000\" name=\"tiles 0-49\" tilecount=\"60\"/><layer"),
         "tile 55 of tileset \"tiles 0-49\" is outside the catalogue"},
        {"a level tile in the ground layer", withGround(Replace(groundCsv, "21", levelGid)),
         "does not belong in this layer"},
        {"sizes disagreeing between layers", Replace(tmx, "name=\"flags\" width=\"2\"", "name=\"flags\" width=\"4\""),
         "layer \"flags\" is 4 x 3, the map 2 x 3"},
        {"too few cells", withGround("21,22,23"), "holds 3 cells, not 6"},
        {"too many cells", withGround(groundCsv + ",1"), "more than 6 cells"},
        {"map larger than the loader accepts",
         Replace(tmx, "width=\"2\" height=\"3\" tilewidth", "width=\"8000\" height=\"8000\" tilewidth"),
         "is not one the game loads"},
        {"negative size", Replace(tmx, "width=\"2\" height=\"3\" tilewidth", "width=\"-2\" height=\"3\" tilewidth"),
         "is not one the game loads"},
        {"infinite map", Replace(tmx, "infinite=\"0\"", "infinite=\"1\""), "infinite map"},
        {"malformed XML", Replace(tmx, "</map>", "</mop>"), "malformed XML"},
        {"not a map", "<tileset/>", "no <map> element"},
        {"malformed JSON", "{\"orientation\": \"isometric\",", "malformed JSON"},
        {"malformed base64",
         Replace(zlibTmx, "<data encoding=\"base64\" compression=\"zlib\">\n",
                 "<data encoding=\"base64\" compression=\"zlib\">\n*"),
         "malformed base64"},
        {"malformed zlib",
         Replace(zlibTmx, "<data encoding=\"base64\" compression=\"zlib\">\n",
                 "<data encoding=\"base64\" compression=\"zlib\">\nAAAA"),
         "malformed zlib data"},
        {"unknown compression", Replace(zlibTmx, "compression=\"zlib\"", "compression=\"lzma\""),
         "unknown compression \"lzma\""},
        {"a number that is not one", Replace(tmx, "tileheight=\"24\"", "tileheight=\"24px\""), "is not a number"},
        {"missing external tileset", Replace(tmx, "tiles-0-49.tsx", "gone.tsx"), "gone.tsx: cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = Message(c.Text);
        EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // rfind with position 0 matches only at the start, so the message has to begin with a file
        // name. The missing external tileset is the case where the file named is gone.tsx and not
        // the map.
        EXPECT_TRUE(message.rfind("test.tmx", 0) == 0 || message.rfind("gone.tsx", 0) == 0) << message;
    }
}

// The commands on files: a bad input leaves no output, and an existing output stays as it was.
class MapCommandFilesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("orvo-map-bad-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    std::filesystem::path dir_;
};

// Imports a map with a wrong orientation twice: to a new name, where no file may appear, and over
// an existing file, which must keep its contents.
TEST_F(MapCommandFilesTest, ImportOfBadInputLeavesNoFileBehind)
{
    const std::string tmx = ExportTmx(SmallMap());
    const std::filesystem::path bad = Write("bad.tmx", Replace(tmx, "isometric", "hexagonal"));
    std::vector<std::string> warnings;
    EXPECT_THROW(ImportMap(bad, dir_ / "out.HMp", warnings), ToolError);
    // The one entry counted below is bad.tmx itself; a temporary file left by the import would
    // make it two.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.HMp"));
    // Nothing half-written lies around either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    Write("old.HMp", "old");
    EXPECT_THROW(ImportMap(bad, dir_ / "old.HMp", warnings), ToolError);
    EXPECT_EQ(orvo_image::ReadFile(dir_ / "old.HMp"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// Spoils an encoded map in four ways and expects the export to refuse each, with the input's path
// at the start of the message and no out.tmx written.
TEST_F(MapCommandFilesTest, ExportRefusesMapFilesTheGameWouldNot)
{
    const std::vector<std::uint8_t> good = EncodeMapFile(SmallMap());
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Expected;
    };
    // SmallMap is 2 cells wide and 3 high. 0x80 in the top byte of the width sets the sign,
    // turning 2 into -2147483646. 0x10 in the third byte adds 1048576 to each side, so the huge
    // map claims over 2^40 cells, a product that does not fit in 32 bits.
    std::vector<std::uint8_t> negative = good;
    negative[kMapWidthOffset + 3] = 0x80;
    std::vector<std::uint8_t> huge = good;
    huge[kMapWidthOffset + 2] = 0x10;
    huge[kMapHeightOffset + 2] = 0x10;
    // The first file ends inside the header. The second lacks only its last byte, so the cells no
    // longer match the size the header gives.
    const Case cases[] = {
        {"shorter than a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 100),
         "shorter than a map header"},
        {"cells cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "do not fit"},
        {"negative width", negative, "is not one the game loads"},
        {"more cells than the loader takes", huge, "is not one the game loads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path input = dir_ / "in.HMp";
        orvo_image::WriteFileAtomically(input, c.Bytes);
        // Caught by hand because the text of the error is checked, not just its type.
        try {
            ExportMap(input, dir_ / "out.tmx");
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).rfind(input.string(), 0), 0u) << error.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.tmx"));
    }
}

} // namespace
