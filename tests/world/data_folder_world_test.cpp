// The world built over a data folder: its map and archive are taken before the program's own,
// and whatever it lacks comes from where the program keeps it.
#include "platform/win/sysutils.h"
#include "support/data_folder_fixture.h"
#include "support/problem_lines.h"
#include "world/OvMain.h"
#include "world/archive_bytes.h"

#include "map/map_bytes.h"

#include <gtest/gtest.h>

namespace {

struct BuiltWorld {
    std::int32_t mapWidth = -1;
    int firstImageWidth = -1;
};

BuiltWorld Build()
{
    TMainSystem world;
    BuiltWorld built;
    built.mapWidth = world.Map ? world.Map->Width() : -1;
    built.firstImageWidth = world.Images[0] ? world.Images[0]->Width() : -1;
    return built;
}

// An archive the world reads whole: every slot it loads gets an image, the first 5 x 1.
std::vector<std::uint8_t> FiveWideArchive()
{
    TArchiveBytes archive;
    archive.Image(5, 1, {1, 2, 3, 4, 5});
    for (int i = 1; i < kImageSlotCount; ++i)
        archive.Tagged(std::uint16_t(i));
    return archive.Bytes();
}

TEST(DataFolderWorld, TheFolderSuppliesWhatItHoldsAndTheProgramTheRest)
{
    const BuiltWorld own = Build();
    ASSERT_GT(own.mapWidth, 3) << "the program's own town is beside the tests";
    ASSERT_GT(own.firstImageWidth, 0);
    ASSERT_NE(own.firstImageWidth, 5);

    const std::vector<std::uint8_t> smallMap =
        mapfixture::EncodeMap(3, 2, std::vector<TMapCell>(6, mapfixture::Plain()));
    const std::vector<std::uint8_t> archive = FiveWideArchive();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>> files;
        std::int32_t mapWidth;
        int firstImageWidth;
    };
    const Case cases[] = {
        {"an empty folder", {}, own.mapWidth, own.firstImageWidth},
        {"a map", {{"Parola.HMp", &smallMap}}, 3, own.firstImageWidth},
        {"a map named in other letters", {{"PAROLA.HMP", &smallMap}}, 3, own.firstImageWidth},
        {"an archive", {{"BYUL.DAT", &archive}}, own.mapWidth, 5},
        {"both", {{"Parola.HMp", &smallMap}, {"Byul.Dat", &archive}}, 3, 5},
        {"files under other names",
         {{"Parola.map", &smallMap}, {"Byul.Dat.old", &archive}},
         own.mapWidth,
         own.firstImageWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDataFolder folder;
        for (const auto& [name, bytes] : c.files)
            folder.Write(name, *bytes);
        ProblemLines problems;
        const BuiltWorld built = Build();
        EXPECT_EQ(built.mapWidth, c.mapWidth);
        EXPECT_EQ(built.firstImageWidth, c.firstImageWidth);
        EXPECT_TRUE(problems.Lines().empty()) << problems.Lines().front();
    }
}

// A damaged map in the folder is the player's to mend: the program's own town does not stand
// in for it unannounced.
TEST(DataFolderWorld, ADamagedMapInTheFolderIsReportedNotReplaced)
{
    ScratchDataFolder folder;
    std::vector<std::uint8_t> cutShort = mapfixture::EncodeMap(3, 2, std::vector<TMapCell>(6, mapfixture::Plain()));
    cutShort.resize(cutShort.size() - 1);
    folder.Write("Parola.HMp", cutShort);
    try {
        TMainSystem world;
        FAIL() << "a map cut short was taken";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.FileName, folder.Prefix() + "Parola.HMp");
        EXPECT_EQ(error.Message(), kReadBeyondEndOfFile);
    }
}

} // namespace
