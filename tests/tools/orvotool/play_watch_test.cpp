// orvotool play: the Tiled map imported into the data folder at once and after each save of
// it or of its tilesets, a failed import keeping the last good map, and the folder's own
// spelling of the map file kept.
#include "map_test_support.h"
#include "play_command.h"

#include "support/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace orvotool;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing output shows up as a failed
// comparison with the encoded map.
std::vector<std::uint8_t> Bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two towns differ only in the ground of the cell at (2, 3), so comparing whole files tells which
// save was imported last.
MapData Town(std::int16_t ground)
{
    MapData map = maptest::EmptyMap(12, 9);
    map.At(2, 3).Ground = ground;
    return map;
}

// Holds the Tiled map with its tilesets in one scratch folder and the game's data folder in
// another, so a test can check everything the watch leaves in the data folder.
class PlayWatchTest : public ::testing::Test {
  protected:
    ScratchFolder tiled{"orvo_tiled"};
    ScratchFolder data{"orvo_play"};
    fs::path Tmx() const { return tiled.Path() / "town.tmx"; }
    // As a maker's save in Tiled: the map exported from `map` over the old one.
    void SaveInTiled(const MapData& map) const
    {
        // ExportMap reads its map from a file, so the map is encoded to disk first. The export
        // also lays the tilesets beside town.tmx.
        tiled.Write("source.HMp", EncodeMapFile(map));
        ExportMap(tiled.Path() / "source.HMp", Tmx());
    }
    static bool Says(const std::vector<std::string>& lines, const std::string& part)
    {
        // Only the last line is searched; no lines at all counts as not said, which also keeps
        // back() off an empty vector.
        return !lines.empty() && lines.back().find(part) != std::string::npos;
    }
};

TEST_F(PlayWatchTest, ImportsAtOnceAndAfterEverySaveAndKeepsTheLastGoodMap)
{
    SaveInTiled(Town(1));
    MapImportWatch watch(Tmx(), data.Path());
    EXPECT_EQ(watch.Output(), data.Path() / "Parola.HMp");
    EXPECT_TRUE(Says(watch.ImportNow(), "imported into"));
    EXPECT_EQ(Bytes(watch.Output()), EncodeMapFile(Town(1)));
    EXPECT_TRUE(watch.Look().empty()) << "nothing saved since";

    // A save takes two looks: the first notices the change and reports nothing, the second finds
    // the file unchanged since and imports it. The later steps therefore drop the result of their
    // first Look().
    SaveInTiled(Town(5));
    EXPECT_TRUE(watch.Look().empty()) << "the save is taken once it holds still";
    EXPECT_TRUE(Says(watch.Look(), "imported into"));
    EXPECT_EQ(Bytes(watch.Output()), EncodeMapFile(Town(5)));

    // Four bytes of an unfinished tag cannot be parsed, so this import fails and ground 5 must
    // stay in the output.
    tiled.Write("town.tmx", {'<', 'm', 'a', 'p'});
    watch.Look();
    const std::vector<std::string> failed = watch.Look();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(Says(failed, "town.tmx")) << failed.back();
    EXPECT_TRUE(Says(failed, "Parola.HMp is kept as it was")) << failed.back();
    EXPECT_EQ(Bytes(watch.Output()), EncodeMapFile(Town(5)));
    for (const fs::directory_entry& entry : fs::directory_iterator(data.Path()))
        EXPECT_EQ(entry.path().filename(), "Parola.HMp") << "no temporary file left behind";

    SaveInTiled(Town(7));
    watch.Look();
    EXPECT_TRUE(Says(watch.Look(), "imported into")) << "still watching after a failure";
    EXPECT_EQ(Bytes(watch.Output()), EncodeMapFile(Town(7)));
}

TEST_F(PlayWatchTest, ASavedTilesetIsASaveOfTheMap)
{
    SaveInTiled(Town(1));
    MapImportWatch watch(Tmx(), data.Path());
    watch.ImportNow();
    const fs::path tileset = tiled.Path() / "tiles-0-49.tsx";
    ASSERT_NE(std::find(watch.Watched().begin(), watch.Watched().end(), tileset.string()), watch.Watched().end());
    EXPECT_EQ(std::find(watch.Watched().begin(), watch.Watched().end(), (tiled.Path() / "source.HMp").string()),
              watch.Watched().end())
        << "only what the map names";

    const std::vector<std::uint8_t> text = Bytes(tileset);
    tiled.Write("tiles-0-49.tsx", {});
    watch.Look();
    EXPECT_TRUE(Says(watch.Look(), "is kept as it was")) << "an emptied tileset fails the import";
    // These are the bytes the first import already read, yet putting them back counts as a new
    // save, because the emptied file came between.
    tiled.Write("tiles-0-49.tsx", text);
    watch.Look();
    EXPECT_TRUE(Says(watch.Look(), "imported into"));
}

TEST_F(PlayWatchTest, WritesTheFoldersOwnSpellingAndRefusesAMissingFolder)
{
    // An empty file will do, as only its name matters here: the constructor picks the output path
    // and nothing is imported.
    data.Write("PAROLA.HMP", {});
    EXPECT_EQ(MapImportWatch(Tmx(), data.Path()).Output(), data.Path() / "PAROLA.HMP");
    // town.tmx is absent in the line above too, where construction succeeds, so the throw comes
    // from the missing data folder.
    EXPECT_THROW(MapImportWatch(Tmx(), data.Path() / "missing"), ToolError);
}

} // namespace
