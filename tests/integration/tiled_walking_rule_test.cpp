// Tiled's side of a map and the game's own reader and walking rule agree: the flag bits and
// levels map import paints are the map's, and what the tilesets say of walking is what the game
// does.
#include "tools/orvotool/map_test_support.h"

#include "map/OvMap.h"
#include "map/TileClasses.h"
#include "map/map_bytes.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace orvotool;

// The flag bits the flags layer paints are the ones the walking rule reads, and the level
// tiles reach as high as the map lets a level go.
TEST(MapRoundTripTest, PaintedFlagsAndLevelsAreTheMapsOwn)
{
    TMap probe;
    mapfixture::LoadBytes(probe, EncodeMapFile(maptest::EmptyMap(1, 1)));
    probe.SetCell(LayerLevel, 0, 0, 300);
    EXPECT_EQ(probe.GetCell(LayerLevel, 0, 0), kMapMaxLevel);
    for (const auto& [bits, crossing, fenceOff] :
         {std::tuple{kFlagCrossing, true, false}, {kFlagFenceOff, false, true}, {kPaintedFlags, true, true}}) {
        MapData map = maptest::EmptyMap(1, 1);
        map.Cells[0].Flags = bits;
        const std::vector<std::uint8_t> bytes = EncodeMapFile(map);
        mapfixture::LoadBytes(probe, bytes);
        EXPECT_EQ(probe.HasFlag(5, 0, 0), crossing);
        EXPECT_EQ(probe.HasFlag(6, 0, 0), fenceOff);
    }
}

// Every tile's class and properties as the .tsx files hold them.
struct TileInTsx {
    std::string Class;
    std::map<std::string, std::string> Properties;
};
std::vector<TileInTsx> ReadTsx(const TiledTileset& set)
{
    pugi::xml_document doc;
    const std::string text = TilesetXml(set);
    EXPECT_TRUE(doc.load_string(text.c_str()));
    std::vector<TileInTsx> tiles(std::size_t(set.TileCount));
    for (const pugi::xml_node& tile : doc.child("tileset").children("tile")) {
        TileInTsx& entry = tiles.at(tile.attribute("id").as_uint());
        entry.Class = tile.attribute("type").value();
        for (const pugi::xml_node& property : tile.child("properties").children("property"))
            entry.Properties[property.attribute("name").value()] = property.attribute("value").value();
    }
    return tiles;
}

// What the tilesets say of walking is what the game's walking rule does: a tile marked as
// blocking stops a walker stepping from level ground, as ground or as overlay, and a crossing
// opens even water while a fence-off closes grass.
TEST(MapRulesTest, TheTilesetsSayWhatTheWalkingRuleDoes)
{
    TMap probe;
    const auto canStep = [&](std::int16_t ground, std::int16_t overlay, std::uint8_t flags) {
        MapData map = maptest::EmptyMap(2, 1);
        map.At(0, 0).Ground = ground;
        map.At(1, 0) = {ground, overlay, 0, 0, flags, 0, 0};
        mapfixture::LoadBytes(probe, EncodeMapFile(map));
        return probe.CanStep(0, 0, 1, 0);
    };
    int ground = 0, blocking = 0, obstacles = 0;
    for (const TiledTileset& set : TiledTilesets()) {
        const std::vector<TileInTsx> tiles = ReadTsx(set);
        for (int local = 0; local < set.TileCount; ++local) {
            const TileInTsx& tile = tiles[std::size_t(local)];
            const int index = set.FirstTile + local;
            SCOPED_TRACE(set.Name + ", tile " + std::to_string(local));
            EXPECT_FALSE(tile.Class.empty());
            if (set.Kind == TilesetKind::Levels) {
                EXPECT_EQ(tile.Properties.at("level"), std::to_string(local));
                continue;
            }
            if (set.Kind == TilesetKind::Flags) {
                const auto bits = std::uint8_t(std::stoi(tile.Properties.at("flag bits")));
                const bool crossing = tile.Class.find("crossing") != std::string::npos;
                EXPECT_EQ(canStep(2, 0, bits), crossing) << "onto water";
                EXPECT_EQ(canStep(1, 0, bits), crossing) << "onto grass";
                EXPECT_FALSE(tile.Properties.at("does").empty());
                continue;
            }
            const std::string& layer = tile.Properties.at("layer");
            EXPECT_EQ(tile.Properties.count("blocks as overlay"), 1u);
            EXPECT_EQ(canStep(1, std::int16_t(index), 0), tile.Properties.at("blocks as overlay") == "false");
            obstacles += tile.Properties.at("blocks as overlay") == "true";
            if (layer.find("ground") == std::string::npos) {
                EXPECT_EQ(tile.Properties.count("blocks as ground"), 0u) << "a property for a layer it cannot go on";
                continue;
            }
            ++ground;
            EXPECT_EQ(canStep(std::int16_t(index), 0, 0), tile.Properties.at("blocks as ground") == "false");
            blocking += tile.Properties.at("blocks as ground") == "true";
            EXPECT_EQ(tile.Properties.at("height step"), std::to_string(TileCatalogue[std::size_t(index)].HeightStep));
            EXPECT_EQ(tile.Properties.count("opens as"), std::size_t(map_tiles::IsDoorTile(index)));
        }
    }
    // The rule has some of each: the river, the house walls, the trees.
    EXPECT_GT(ground, blocking);
    EXPECT_GT(blocking, 0);
    EXPECT_GT(obstacles, 0);
    const std::vector<TileInTsx> first = ReadTsx(*FindTiledTileset("tiles 0-49"));
    EXPECT_EQ(first[2].Class, "blocking ground");
    EXPECT_EQ(first[1].Class, "ground");
    EXPECT_EQ(ReadTsx(*FindTiledTileset("tiles 100-119"))[4].Class, "door");
    EXPECT_EQ(ReadTsx(*FindTiledTileset("tiles 150-152"))[2].Class, "standing object");
}

} // namespace
