// map export -> map import gives back the map file byte for byte: the town, random maps in
// every layer format, and maps that Tiled's files describe in other ways.
#include "map_test_support.h"

#include "tiled_data.h"

#include "files/image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace orvotool;
using maptest::Import;

// Carries a map through TMX text in memory and back to the bytes of a map file. No file is
// written, and warnings are not collected. Callers compare the result with the bytes the map came
// from, so a change in export, import or encoding that loses a field shows up as a mismatch.
std::vector<std::uint8_t> RoundTrip(const MapData& map, LayerFormat format)
{
    return EncodeMapFile(Import(ExportTmx(map, format)));
}

// The random map test picks from this list with i % 5, so it must hold at least five entries. A
// sixth would be tried on the town but not on the random maps until that 5 changes too.
constexpr LayerFormat kFormats[] = {LayerFormat::Csv, LayerFormat::Base64, LayerFormat::Zlib, LayerFormat::Gzip,
                                    LayerFormat::Zstd};

TEST(MapRoundTripTest, TheTownComesBackByteForByteInEveryLayerFormat)
{
    // The path is relative, so the test has to run in the directory that holds the town's map
    // file.
    const std::vector<std::uint8_t> town = orvo_image::ReadFile("Parola.HMp");
    const MapData map = ParseMapFile(town, "Parola.HMp");
    // Guards against a parse that yields next to nothing; an almost empty map could make the
    // comparisons below prove very little.
    ASSERT_GT(map.Cells.size(), 1000u);
    for (LayerFormat format : kFormats) {
        SCOPED_TRACE(int(format));
        // Compared with the bytes read from disk, not with a fresh encoding of the map, so this
        // also proves that parsing and encoding the town lose nothing.
        EXPECT_EQ(RoundTrip(map, format), town);
    }
}

TEST(MapRoundTripTest, RandomMapsComeBackByteForByte)
{
    // The fixed seed starts the engine at the same place in every run, so a failing map number can
    // be tried again.
    std::mt19937 rng(1234);
    // Sixty maps over five formats give each format twelve maps; map 7, for example, goes through
    // entry 2, Zlib.
    for (int i = 0; i < 60; ++i) {
        const MapData map = maptest::RandomMap(rng);
        const std::vector<std::uint8_t> bytes = EncodeMapFile(map);
        SCOPED_TRACE("map " + std::to_string(i) + ": " + std::to_string(map.Width) + " x " +
                     std::to_string(map.Height));
        // These maps have no file behind them, so their own encoding is the reference.
        EXPECT_EQ(RoundTrip(map, kFormats[i % 5]), bytes);
    }
}

// What no tile can show must not show: the layers hold only what the game would draw, and
// the rest rides along in the properties.
TEST(MapRoundTripTest, ValuesTilesCannotShowStayOutOfTheLayers)
{
    // The values are picked so that each cell has one thing a layer can show and several it
    // cannot. In the first cell the 0x18 bits show as tile 2 of the flags tileset, while ground
    // -5, overlay -1, level 200 and the extra 0x40 bit have no tile. In the second only level 10
    // shows; ground 400 and overlay 388 do not.
    MapData map = maptest::EmptyMap(2, 1);
    map.At(0, 0) = {-5, -1, 0, 0, 0x18 | 0x40, 200, 3};
    map.At(1, 0) = {400, 388, 77, 9, 0, 10, 0};
    const std::string tmx = ExportTmx(map);
    std::vector<std::string> warnings;
    // Parses the text without importing it, because the raw gids must be seen before import puts
    // the hidden values back into the cells.
    TiledDocument doc = ParseTiledMap(tmx, "t", maptest::OurTilesets(), MapLayerNames(), warnings);
    ASSERT_EQ(doc.Layers.size(), 4u);
    // Tiled's (x, y) = (row, width - 1 - column): column 0 is the second cell, column 1 the first.
    EXPECT_EQ(doc.Layers[0].Gids, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(doc.Layers[1].Gids, (std::vector<std::uint32_t>{0, 0}));
    // Used below without a null check, so both names must stay those of existing tilesets.
    const TiledTileset* levels = FindTiledTileset("levels");
    const TiledTileset* flags = FindTiledTileset("flags");
    // The first entry is the second cell, whose level 10 becomes local tile 10; the other is the
    // first cell, whose level 200 leaves gid 0, Tiled's value for an empty cell.
    EXPECT_EQ(doc.Layers[2].Gids, (std::vector<std::uint32_t>{levels->FirstGid + 10, 0}));
    EXPECT_EQ(doc.Layers[3].Gids, (std::vector<std::uint32_t>{0, flags->FirstGid + 2}));
    EXPECT_TRUE(doc.Properties.count("cells"));
    // The other half of the bargain: what the layers left out must still return, carried by the
    // properties checked just above.
    EXPECT_EQ(EncodeMapFile(Import(tmx)), EncodeMapFile(map));
}

// A map made in Tiled from scratch has no hidden bytes: every cell is what is painted.
TEST(MapRoundTripTest, PaintedCellsBecomeTheirTilesLevelsAndFlags)
{
    const TiledTileset* trees = FindTiledTileset("tiles 150-152");
    const TiledTileset* levels = FindTiledTileset("levels");
    const TiledTileset* flags = FindTiledTileset("flags");
    // Stops the test here if a tileset name has changed, since the pointers are dereferenced
    // below.
    ASSERT_TRUE(trees && levels && flags);
    // 3 wide, 2 high in Tiled: a map of 2 columns and 3 rows.
    const auto layer = [](const char* name, const std::string& csv) {
        return std::string("<layer name=\"") + name + "\" width=\"3\" height=\"2\"><data encoding=\"csv\">" + csv +
               "</data></layer>";
    };
    // The map element gets no properties, so nothing but the layers can supply cell values.
    std::string tmx = "<map orientation=\"isometric\" width=\"3\" height=\"2\" tilewidth=\"64\" tileheight=\"24\">";
    for (const TiledTileset& set : TiledTilesets())
        tmx += "<tileset firstgid=\"" + std::to_string(set.FirstGid) + "\" source=\"" + set.File + ".tsx\"/>";
    // The flags layer comes first on purpose: import has to tell layers by their names and not by
    // their position.
    tmx += layer("flags", "0,0," + std::to_string(flags->FirstGid + 1) + ",0,0,0");
    // The first tileset begins at gid 1, so gid n stands for ground tile n - 1 and the six cells
    // hold tiles 0 to 5.
    tmx += layer("ground", "1,2,3,4,5,6");
    tmx += layer("overlay", "0," + std::to_string(trees->FirstGid + 2) + ",0,0,0,0");
    tmx += layer("level", std::to_string(levels->FirstGid + 7) + ",0,0,0,0,0");
    tmx += "</map>";
    const MapData map = Import(tmx);
    // The sizes swap: Tiled's height 2 becomes the number of columns and its width 3 the number of
    // rows.
    ASSERT_EQ(map.Width, 2);
    ASSERT_EQ(map.Height, 3);
    // Tiled's first row is the last column.
    EXPECT_EQ(map.At(1, 0).Ground, 0);
    EXPECT_EQ(map.At(1, 0).Level, 7);
    EXPECT_EQ(map.At(1, 1).Ground, 1);
    EXPECT_EQ(map.At(1, 1).Overlay, 152);
    // The flag is the third value of the first line, Tiled's cell (2, 0). That is row 2 and column
    // 2 - 1 - 0 = 1.
    EXPECT_EQ(map.At(1, 2).Flags, kFlagFenceOff);
    // Cell (0, 0) is Tiled's (0, 1), the fourth value in the ground list: gid 4, tile 3.
    EXPECT_EQ(map.At(0, 0).Ground, 3);
    EXPECT_EQ(map.At(0, 2).Ground, 5);
    EXPECT_EQ(map.At(0, 2).Flags, 0);
}

// Tiled's other ways to say the same: JSON, tile elements, embedded tilesets. (Flip bits
// are refused: see map_rules_test.cpp.)
TEST(MapRoundTripTest, OtherFormsOfTheSameMapGiveTheSameBytes)
{
    MapData map = maptest::EmptyMap(1, 2);
    map.At(0, 0).Ground = 21;
    map.At(0, 1).Ground = 1;
    map.At(0, 1).Overlay = 153;
    const std::vector<std::uint8_t> expected = EncodeMapFile(map);
    // Gids are tile numbers shifted by their tileset's start. Ground 21 and 1 lie in the set that
    // starts at gid 1, giving 22 and 2; tile 153 is the first of its own set, so it takes that
    // set's first gid.
    const std::uint32_t g21 = 22, g1 = 2, g153 = FindTiledTileset("tiles 153-156")->FirstGid;
    // One tileset is embedded and known only by its name, the other is external and known by its
    // file, so both ways of recognising a set are used in one map.
    const std::string tilesets = "<tileset firstgid=\"1\" name=\"tiles 0-49\" tilecount=\"50\"/>"
                                 "<tileset firstgid=\"" +
                                 std::to_string(g153) + "\" source=\"tiles-153-156.tsx\"/>";
    const std::string head =
        "<map orientation=\"isometric\" width=\"2\" height=\"1\" tilewidth=\"64\" tileheight=\"24\">";
    // Ground is given as tile elements and the rest as CSV. The overlay carries the offset of -96
    // that export writes, as without it an offset warning would be added to the two counted below.
    const std::string xmlTiles =
        head + tilesets + "<objectgroup name=\"notes\"/><layer name=\"ground\" width=\"2\" height=\"1\"><data>" +
        "<tile gid=\"" + std::to_string(g21) + "\"/><tile gid=\"" + std::to_string(g1) + "\"/></data></layer>" +
        "<layer name=\"overlay\" width=\"2\" height=\"1\" offsety=\"-96\"><data encoding=\"csv\">0," +
        std::to_string(g153) + "</data></layer>" +
        "<layer name=\"level\" width=\"2\" height=\"1\"><data encoding=\"csv\">0,0</data></layer>" +
        "<layer name=\"flags\" width=\"2\" height=\"1\"><data encoding=\"csv\">0,0</data></layer>" +
        "<layer name=\"sketch\" width=\"2\" height=\"1\"><data encoding=\"csv\">0,0</data></layer></map>";
    std::vector<std::string> warnings;
    EXPECT_EQ(EncodeMapFile(Import(xmlTiles, &warnings)), expected);
    EXPECT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings); // the object layer and the extra tile layer

    // The layers stand in another order than in the XML, and ground is base64 while the others are
    // plain arrays. Uncompressed base64 data holds four little-endian bytes per gid, here 22,0,0,0
    // and 2,0,0,0; the casts to one byte hold because both gids are below 256.
    const std::string json =
        R"({"orientation":"isometric","width":2,"height":1,"tilewidth":64,"tileheight":24,"infinite":false,
            "tilesets":[{"firstgid":1,"name":"tiles 0-49","tilecount":50},
                        {"firstgid":)" +
        std::to_string(g153) + R"(,"source":"tiles-153-156.tsx"}],
            "layers":[{"type":"tilelayer","name":"level","width":2,"height":1,"data":[0,0]},
                      {"type":"objectgroup","name":"notes","objects":[]},
                      {"type":"tilelayer","name":"ground","width":2,"height":1,"encoding":"base64","data":")" +
        EncodeBase64({std::uint8_t(g21), 0, 0, 0, std::uint8_t(g1), 0, 0, 0}) + R"("},
                      {"type":"tilelayer","name":"flags","width":2,"height":1,"data":[0,0]},
                      {"type":"tilelayer","name":"overlay","width":2,"height":1,"data":[0,)" +
        std::to_string(g153) + "]}]}";
    EXPECT_EQ(EncodeMapFile(Import(json)), expected);
}

// The timings of the commands on the town, for the report; the files they write must be
// whole maps again.
TEST(MapRoundTripTest, CommandsOnTheTown)
{
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvo-map-commands-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A steady clock cannot jump when the system time is set, so the differences below are true
    // durations.
    const auto start = std::chrono::steady_clock::now();
    ExportMap("Parola.HMp", dir / "town.tmx");
    const auto exported = std::chrono::steady_clock::now();
    std::vector<std::string> warnings;
    ImportMap(dir / "town.tmx", dir / "back.HMp", warnings);
    const auto imported = std::chrono::steady_clock::now();
    EXPECT_EQ(orvo_image::ReadFile(dir / "back.HMp"), orvo_image::ReadFile("Parola.HMp"));
    // What our own export writes must import without a single warning.
    EXPECT_TRUE(warnings.empty());
    for (const TiledTileset& set : TiledTilesets()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / (set.File + ".tsx"))) << set.File;
        const orvo_image::RgbaImage picture = orvo_image::ReadPng(dir / (set.File + ".png"));
        // The picture's width must be a whole row of tiles, since Tiled cuts the tiles out of it
        // by columns and tile width.
        EXPECT_EQ(picture.width, set.Columns * set.TileWidth) << set.File;
    }
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // The times are recorded in the test report and not checked, so a slow machine does not fail
    // the test.
    RecordProperty("export_ms", std::to_string(ms(exported - start)));
    RecordProperty("import_ms", std::to_string(ms(imported - exported)));
    std::filesystem::remove_all(dir);
}

} // namespace
