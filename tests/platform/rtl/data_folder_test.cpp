// The data folder and the program's folder: which folders can serve, and which file a name
// finds in them.
#include "platform/rtl/data_folder.h"
#include "platform/win/forms.h"
#include "support/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lays out scratch folders holding tiny files, then checks what DataFolderProblem says of a
// folder, which path FindDataFile gives for a name, and how the folder settings read back. A
// ScratchDataFolder makes itself the data folder as it is built, and a ScratchProgramFolder
// replaces the program's folder while it lives, so tests declare them before the first lookup.
// Expected paths are the folder's Prefix(), which already ends in a slash, followed by the file's
// name as it is spelled on disk. Results are judged by path alone, so one byte of content is
// enough.
TEST(DataFolderProblem, NamesTheFolderAndWhatIsWrong)
{
    ScratchDataFolder scratch;
    scratch.Write("a_file", {1});
    const std::string base = scratch.Path().string();
    struct Case {
        std::string folder;
        std::string problem; // empty: the folder serves
    };
    // A problem starts with the folder just as it was given, then the reason. The last row goes
    // through a file as if it were a folder, and that counts as missing, not as "not a folder".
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
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ScratchDataFolder scratch;
    const std::filesystem::path locked = scratch.Path() / "locked";
    std::filesystem::create_directory(locked);
    // Mode 0 takes away both rights the two questions need: reading, to list the folder itself,
    // and searching, to get to anything below it.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::string listed = platform::DataFolderProblem(locked.string());
    // "inner" is never created, but the look stops at the locked parent before that can be known,
    // so the answer is "cannot be reached" and not "no such folder".
    const std::string within = platform::DataFolderProblem((locked / "inner").string());
    // Both answers are already held in strings, so the folder can be opened up again before they
    // are compared.
    chmod(locked.c_str(), 0700);
    EXPECT_EQ(listed, locked.string() + ": the folder cannot be read (Permission denied)");
    EXPECT_EQ(within, (locked / "inner").string() + ": the folder cannot be reached (Permission denied)");
}

TEST(FindDataFile, ExactNameFirstThenAnySpellingOfItAndOnlyFiles)
{
    // An empty program folder, kept until the test ends. Without it a name missing from the data
    // folder would be looked for beside the test program, and a file there could turn an expected
    // miss into a hit.
    ScratchProgramFolder nothingBesideTheProgram;
    ScratchDataFolder scratch;
    // The last three names differ only in case, so the test needs a file system that keeps them as
    // three files.
    for (const char* name : {"Parola.HMp", "PAROLA1.BMP", "aux1.bmp", "Two.bmp", "TWO.BMP", "tWo.bmp"})
        scratch.Write(name, {1});
    std::filesystem::create_directory(scratch.Path() / "Byul.Dat");
    std::filesystem::create_directory(scratch.Path() / "sub");
    scratch.Write("sub/Title.MID", {1});
    struct Case {
        std::string name;
        std::string found; // the file's name in the folder; empty: nothing found
    };
    // For "two.bmp" no exact name exists and three spellings match. Capitals come before small
    // letters in byte order, so TWO.BMP precedes Two.bmp, and tWo.bmp is last. Asked for exactly,
    // tWo.bmp still wins. The .bak and .HM rows show that the whole name must match, not just its
    // beginning.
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
        // A miss must be an empty string, not the bare folder prefix.
        EXPECT_EQ(platform::FindDataFile(c.name), c.found.empty() ? std::string() : scratch.Prefix() + c.found);
    }
}

// Where each of the three folders may hold the file, and under which spelling.
struct Holders {
    const char* data = nullptr;    // null: the data folder has no such file
    const char* program = nullptr; // in the program's folder
    const char* current = nullptr; // in the current folder
};

TEST(FindDataFile, TheDataFolderFirstThenTheProgramsFolderAndNeverTheCurrentOne)
{
    struct Case {
        const char* what;
        Holders holders;
        bool withDataFolder;
        const char* from; // "data", "program", or null: nothing found, the reader's built-in copy
    };
    // The second row sets the two rules against each other: TITLE.MID in the data folder beats the
    // exact Title.MID beside the program, so folder order outranks exact spelling.
    const Case cases[] = {
        {"all three", {"Title.MID", "Title.MID", "Title.MID"}, true, "data"},
        {"the data folder in other letters", {"TITLE.MID", "Title.MID", nullptr}, true, "data"},
        {"beside the program and here", {nullptr, "Title.MID", "Title.MID"}, true, "program"},
        {"beside the program in other letters", {nullptr, "title.mid", nullptr}, true, "program"},
        {"beside the program, no data folder", {"Title.MID", "Title.MID", nullptr}, false, "program"},
        {"only here", {nullptr, nullptr, "Title.MID"}, true, nullptr},
        {"only here, no data folder", {nullptr, nullptr, "Title.MID"}, false, nullptr},
        {"nowhere", {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so a file written for one row can't answer for the next.
        ScratchProgramFolder program;
        ScratchCurrentFolder here;
        ScratchDataFolder data;
        if (c.holders.data)
            data.Write(c.holders.data, {1});
        if (c.holders.program)
            program.Write(c.holders.program, {2});
        if (c.holders.current)
            here.Write(c.holders.current, {3});
        // This has to follow the construction of `data`, which sets the folder. The file stays on
        // disk but is no longer looked for.
        if (!c.withDataFolder)
            platform::SetDataFolder("");
        std::string wanted;
        if (c.from && std::string(c.from) == "data")
            wanted = data.Prefix() + c.holders.data;
        else if (c.from)
            wanted = program.Prefix() + c.holders.program;
        EXPECT_EQ(platform::FindDataFile("Title.MID"), wanted);
    }
}

// A sheet is Name.BMP or Name.DAT: the data folder's either one comes before the program's.
TEST(FindDataFile, OfSeveralNamesEachFolderIsSearchedForAllBeforeTheNext)
{
    struct Case {
        const char* what;
        std::vector<const char*> data, program;
        std::string found; // "data/NAME" or "program/NAME"; empty: nothing
    };
    // In the second row a search going name by name would give the program's AUX1.BMP, the first
    // name asked for; the data folder's AUX1.DAT is expected instead. In the third, Aux1.DAT is
    // spelled exactly as asked and aux1.bmp is not, yet the earlier name wins.
    const Case cases[] = {
        {"both names in both", {"AUX1.BMP", "AUX1.DAT"}, {"AUX1.BMP", "AUX1.DAT"}, "data/AUX1.BMP"},
        {"the data folder's second name", {"AUX1.DAT"}, {"AUX1.BMP"}, "data/AUX1.DAT"},
        {"the program's first name", {}, {"Aux1.DAT", "aux1.bmp"}, "program/aux1.bmp"},
        {"the program's second name", {}, {"aux1.dat"}, "program/aux1.dat"},
        {"neither", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchProgramFolder program;
        ScratchDataFolder data;
        for (const char* name : c.data)
            data.Write(name, {1});
        for (const char* name : c.program)
            program.Write(name, {1});
        std::string wanted;
        if (c.found.starts_with("data/"))
            wanted = data.Prefix() + c.found.substr(5);
        else if (c.found.starts_with("program/"))
            wanted = program.Prefix() + c.found.substr(8);
        EXPECT_EQ(platform::FindDataFile({"Aux1.BMP", "Aux1.DAT"}), wanted);
    }
}

TEST(FindDataFile, NothingIsFoundWithoutADataFolderWhenNothingIsBesideTheProgram)
{
    ScratchProgramFolder nothingBesideTheProgram;
    // Declared outside the block so the lookup runs while the file still exists. The empty answer
    // then comes from the unset folder, not from a deleted file.
    std::string found;
    {
        ScratchDataFolder scratch;
        scratch.Write("Parola.HMp", {1});
        platform::SetDataFolder("");
        found = platform::FindDataFile("Parola.HMp");
    }
    EXPECT_EQ(found, "");
    EXPECT_EQ(platform::DataFolder(), "");
}

TEST(FindDataFile, TheProgramsFolderIsTheTestProgramsOwnUnlessATestLaysOutAnother)
{
    EXPECT_EQ(platform::ProgramFolder(), Application.ExeDir());
    {
        ScratchProgramFolder program;
        EXPECT_EQ(platform::ProgramFolder(), program.Prefix());
    }
    // Asked again after the block: the end of the scratch object must bring the program's own
    // folder back.
    EXPECT_EQ(platform::ProgramFolder(), Application.ExeDir());
}

TEST(FindDataFile, TheFolderIsJoinedWithOneSlashWhicheverWayItWasGiven)
{
    ScratchProgramFolder nothingBesideTheProgram;
    ScratchDataFolder scratch;
    scratch.Write("Byul.Dat", {1});
    // The same folder without and with a closing slash. Both must read back as Prefix(), and
    // neither may lead to a doubled slash in the found path.
    for (const std::string& given : {scratch.Path().string(), scratch.Path().string() + "/"}) {
        SCOPED_TRACE(given);
        platform::SetDataFolder(given);
        EXPECT_EQ(platform::DataFolder(), scratch.Prefix());
        EXPECT_EQ(platform::FindDataFile("Byul.Dat"), scratch.Prefix() + "Byul.Dat");
    }
}

} // namespace
