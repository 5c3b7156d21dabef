// For the map tests: maps made up cell by cell or at random, and Tiled maps read from text
// with our tilesets standing beside them.
#pragma once

#include "catalogue/TileCatalogue.h"
#include "commands.h"
#include "map/MapCell.h"
#include "map_data.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace maptest {

// The .tsx files map export writes, found by their file names.
// `text` with its first `from` replaced by `to`; a fixture without `from` fails the test.
inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the fixture lacks: " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline orvotool::TilesetSource OurTilesets()
{
    return [](const std::string& source) {
        for (const orvotool::TiledTileset& set : orvotool::TiledTilesets())
            if (set.File + ".tsx" == source)
                return orvotool::TilesetXml(set);
        throw orvotool::ToolError(source + ": cannot be opened");
    };
}

inline orvotool::MapData Import(const std::string& text, std::vector<std::string>* warnings = nullptr)
{
    std::vector<std::string> ignored;
    std::vector<std::string>& out = warnings ? *warnings : ignored;
    out.clear();
    const orvotool::TiledDocument doc =
        orvotool::ParseTiledMap(text, "test.tmx", OurTilesets(), orvotool::MapLayerNames(), out);
    return orvotool::ImportTiled(doc, "test.tmx", out);
}

inline orvotool::MapData EmptyMap(std::int32_t width, std::int32_t height)
{
    orvotool::MapData map;
    map.Width = width;
    map.Height = height;
    map.Cells.assign(std::size_t(width) * std::size_t(height), TMapCell{});
    return map;
}

// 3 columns by 2 rows (Tiled's 2 x 3): ground tiles 20..25 and a tree on column 1, row 1; the
// cases of a test damage its export in one place.
inline orvotool::MapData SmallMap()
{
    orvotool::MapData map = EmptyMap(3, 2);
    for (std::size_t i = 0; i < map.Cells.size(); ++i)
        map.Cells[i].Ground = std::int16_t(20 + i);
    map.At(1, 1).Overlay = 150;
    return map;
}

// Every byte at random, except that the ground mostly holds catalogue tiles, as a map the
// game plays does; some cells still get values tiles cannot show, of every kind.
inline orvotool::MapData RandomMap(std::mt19937& rng)
{
    std::uniform_int_distribution<int> size(1, 24), byte(0, 255), word(-32768, 32767), tile(0, kTileCount - 1);
    std::uniform_int_distribution<int> choice(0, 9);
    orvotool::MapData map = EmptyMap(size(rng), size(rng));
    for (auto& b : map.Header)
        b = std::uint8_t(choice(rng) < 5 ? 0 : byte(rng));
    for (TMapCell& cell : map.Cells) {
        cell.Ground = std::int16_t(choice(rng) == 0 ? word(rng) : tile(rng));
        const int overlay = choice(rng);
        cell.Overlay = std::int16_t(overlay < 4 ? 0 : overlay < 8 ? tile(rng) : word(rng));
        cell.ExtraWord = std::int16_t(choice(rng) < 7 ? 0 : word(rng));
        cell.ExtraByte = std::uint8_t(choice(rng) < 7 ? 0 : byte(rng));
        cell.Flags = std::uint8_t(byte(rng));
        cell.Level = std::uint8_t(choice(rng) < 8 ? choice(rng) : byte(rng));
        cell.DoorState = std::uint8_t(choice(rng) < 8 ? 0 : byte(rng));
    }
    map.Trailing.resize(std::size_t(choice(rng) < 7 ? 0 : byte(rng)));
    for (auto& b : map.Trailing)
        b = std::uint8_t(byte(rng));
    return map;
}

} // namespace maptest
