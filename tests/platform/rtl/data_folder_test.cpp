// The data folder: which folders can serve, and which file a name finds in it.
#include "platform/rtl/data_folder.h"
#include "support/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks both sides of the data folder: DataFolderProblem judges the path it is given and answers
// with an empty string or a message starting with that path, while FindDataFile looks a name up in
// the process-wide folder held by SetDataFolder. The tests build a scratch folder on disk and
// compare whole strings, so wording and slashes count. The lookups depend on that shared setting,
// which must be in place before a name is looked up.
TEST(DataFolderProblem, NamesTheFolderAndWhatIsWrong)
{
    ScratchDataFolder scratch;
    scratch.Write("a_file", {1});
    const std::string base = scratch.Path().string();
    struct Case {
        std::string folder;
        std::string problem; // empty: the folder serves
    };
    const Case cases[] = {
        {base, ""},
        {base + "/", ""},
        {base + "/missing", base + "/missing: no such folder"},
        {base + "/a_file", base + "/a_file: not a folder"},
        {base + "/a_file/below", base + "/a_file/below: no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(platform::DataFolderProblem(c.folder), c.problem);
    }
}

TEST(DataFolderProblem, AFolderThatCannotBeListedOrReachedIsRefused)
{
    // Mode 0 does not keep root out of a folder, so the messages expected below would not appear.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ScratchDataFolder scratch;
    const std::filesystem::path locked = scratch.Path() / "locked";
    std::filesystem::create_directory(locked);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::string listed = platform::DataFolderProblem(locked.string());
    const std::string within = platform::DataFolderProblem((locked / "inner").string());
    // Both answers are stored while the folder is locked; access is given back before they are
    // compared, so nothing later meets a locked folder.
    chmod(locked.c_str(), 0700);
    EXPECT_EQ(listed, locked.string() + ": the folder cannot be read (Permission denied)");
    EXPECT_EQ(within, (locked / "inner").string() + ": the folder cannot be reached (Permission denied)");
}

TEST(FindDataFile, ExactNameFirstThenAnySpellingOfItAndOnlyFiles)
{
    ScratchDataFolder scratch;
    // These names need a file system that tells case apart; elsewhere the three spellings of
    // Two.bmp would be a single file.
    for (const char* name : {"Parola.HMp", "PAROLA1.BMP", "aux1.bmp", "Two.bmp", "TWO.BMP", "tWo.bmp"})
        scratch.Write(name, {1});
    std::filesystem::create_directory(scratch.Path() / "Byul.Dat");
    std::filesystem::create_directory(scratch.Path() / "sub");
    scratch.Write("sub/Title.MID", {1});
    struct Case {
        std::string name;
        std::string found; // the file's name in the folder; empty: nothing found
    };
    // For two.bmp no spelling is exact. Capitals sort before small letters in byte order, so
    // TWO.BMP comes ahead of Two.bmp and tWo.bmp.
    const Case cases[] = {
        {"Parola.HMp", "Parola.HMp"},
        {"parola.hmp", "Parola.HMp"},
        {"Parola1.BMP", "PAROLA1.BMP"},
        {"AUX1.BMP", "aux1.bmp"},
        {"tWo.bmp", "tWo.bmp"},
        {"two.bmp", "TWO.BMP"}, // several spellings: the first in byte order
        {"Byul.Dat", ""},       // a folder of that name is not the file
        {"Title.MID", ""},      // nor is a file further down
        {"sub/Title.MID", ""},  // names with a folder part are their own place
        {"Parola.HMp.bak", ""},
        {"Parola.HM", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result stays empty, since adding the prefix would turn nothing found into the
        // folder's own path.
        EXPECT_EQ(platform::FindDataFile(c.name), c.found.empty() ? std::string() : scratch.Prefix() + c.found);
    }
}

TEST(FindDataFile, NothingIsFoundWithoutADataFolder)
{
    std::string found;
    {
        ScratchDataFolder scratch;
        scratch.Write("Parola.HMp", {1});
        platform::SetDataFolder("");
        found = platform::FindDataFile("Parola.HMp");
    }
    EXPECT_EQ(found, "");
    // The scratch folder is already destroyed here, so the empty setting must survive its
    // destructor too.
    EXPECT_EQ(platform::DataFolder(), "");
}

TEST(FindDataFile, TheFolderIsJoinedWithOneSlashWhicheverWayItWasGiven)
{
    ScratchDataFolder scratch;
    scratch.Write("Byul.Dat", {1});
    for (const std::string& given : {scratch.Path().string(), scratch.Path().string() + "/"}) {
        SCOPED_TRACE(given);
        platform::SetDataFolder(given);
        EXPECT_EQ(platform::DataFolder(), scratch.Prefix());
        EXPECT_EQ(platform::FindDataFile("Byul.Dat"), scratch.Prefix() + "Byul.Dat");
    }
}

} // namespace
