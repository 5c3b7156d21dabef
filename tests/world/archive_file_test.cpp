// The world's LoadArchive: where the archive is looked for, what a missing or short file
// does, and which pixel layout the display asks for.
#include "app/MainUnit.h"
#include "platform/win/sysutils.h"
#include "support/problem_lines.h"
#include "world/OvMain.h"
#include "world/archive_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Drives TMainSystem::LoadArchive with scratch files beside the executable and checks its answer,
// the image slots and the problem lines it reports. The fixture empties the image slots before
// each test, so an image found later came from that test's own loads. Several tests share this
// two-pixel archive, red and then the transparent white, which reads back as 0x7C00 and 0x7FFF
// once converted. The pixel tests at the end build on the same fixture and add a form and a
// Display, whose PixelCode decides between converted and stored pixels.
const std::vector<std::uint8_t> kRedAndClear = TArchiveBytes().Image(2, 1, {0xF800, 0xFFFF}).Bytes();

class LoadArchiveTest : public ::testing::Test {
  protected:
    // A world without the images the game's own archive may have brought.
    void SetUp() override { world.FreeImages(0, kImageSlotCount - 1); }

    // Dereferences the slot unchecked, so assert that the slot is filled before calling this.
    std::uint16_t FirstPixel(int slot) const { return world.Images[slot]->Pixels()[0]; }

    TMainSystem world;
};

// A name with a full stop anywhere is taken as it is. So a name ending in ".x" does not find the
// file ending in ".x.Dat", and a file without an extension is missed because ".Dat" is added to
// the name asked for.
TEST_F(LoadArchiveTest, NameGetsDatOnlyWithoutAFullStop)
{
    struct Case {
        const char* Stem;
        const char* FileExtension; // of the file written
        const char* NameExtension; // appended to the stem in the name asked for
        bool Opens;
    };
    const Case cases[] = {
        {"archive_plain", ".Dat", "", true},        {"archive_dotted", ".arc", ".arc", true},
        {"archive_no_ext", "", "", false},          {"archive_dot_dat", ".x.Dat", ".x", false},
        {"archive_explicit", ".Dat", ".Dat", true},
    };
    for (const Case& c : cases) {
        TScratchFile file(c.Stem, c.FileExtension, kRedAndClear);
        // Name() carries the process id, so the stem is cut from it rather than taken from c.Stem.
        const std::string stem = file.Name().substr(0, file.Name().size() - std::string(c.FileExtension).size());
        const std::string name = stem + c.NameExtension;
        SCOPED_TRACE(name);
        // A failed load leaves the slot alone, so an image from the previous case would still be
        // there and spoil the check below.
        world.FreeImages(0, 0);
        EXPECT_EQ(world.LoadArchive(name, 1, 0, 1), c.Opens);
        EXPECT_EQ(bool(world.Images[0]), c.Opens);
    }
}

TEST_F(LoadArchiveTest, LooksInTheExecutablesFolderNotTheCurrentOne)
{
    // mkdtemp overwrites the six X in place, which is why the pattern is a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo_cwd_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path elsewhere = pattern;
    const std::filesystem::path before = std::filesystem::current_path();
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the load.
        std::ofstream(elsewhere / "only_here.Dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(kRedAndClear.data()), std::streamsize(kRedAndClear.size()));
    }
    std::filesystem::current_path(elsewhere);
    // The answer is only stored here. The working directory belongs to the whole process and is
    // put back before anything is checked.
    const bool opened = world.LoadArchive("only_here", 1, 0, 1);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(elsewhere);
    EXPECT_FALSE(opened);
}

TEST_F(LoadArchiveTest, MissingFileAnswersFalseAndChangesNoSlot)
{
    TScratchFile file("archive_keep", ".Dat", kRedAndClear);
    ASSERT_TRUE(world.LoadArchive(file.Name(), 1, 0, 1));
    // 181 entries from base 0 would reach slot 0, so its image survives only if the failed open
    // touches nothing.
    EXPECT_FALSE(world.LoadArchive("no_such_archive_anywhere", 1, 0, 181));
    ASSERT_TRUE(world.Images[0]);
    EXPECT_EQ(FirstPixel(0), 0x7C00);
}

TEST_F(LoadArchiveTest, WhatTheGameGoesOnWithoutIsReportedInOneLine)
{
    const std::vector<std::uint16_t> pixels(6, 0x1234);
    TArchiveBytes many;
    // MaxX 1 promises a width of 2 but the block says 3, so each of these 40 entries is a size
    // mismatch.
    for (int i = 0; i < 40; ++i)
        many.Entry(1, 1, 4 + 2 * 6, 3, 2, pixels);
    // Entry 41 is sound. Entry 42 agrees on 3 x 2 but has room for five of its six pixels, which
    // brings the total to 41 dropped.
    many.Tagged(5).Entry(2, 1, 4 + 2 * 5, 3, 2, pixels);
    // Three bytes cannot hold the two size words. The empty entry 2 is no fault, so the line names
    // one entry, number 3.
    const TArchiveBytes one = TArchiveBytes().Tagged(1).Empty().Entry(0, 0, 3, 1, 1, pixels);
    TScratchFile manyFile("archive_many_bad", ".Dat", many.Bytes());
    TScratchFile oneFile("archive_one_bad", ".Dat", one.Bytes());
    TScratchFile goodFile("archive_good", ".Dat", kRedAndClear);
    struct Case {
        std::string Name;
        std::int32_t Count;
        bool Opens;
        // The line after the file's path; empty for none.
        std::string Line;
    };
    const Case cases[] = {
        {"no_such_archive_anywhere", 181, false,
         ": archive file not found; the character and its shadow are not drawn"},
        {manyFile.Name(), 42, true,
         ": 41 entries dropped as malformed (40 with a block sized unlike its entry header, 1 with a block too short "
         "for its pixels), the first being entry 1; their images are not drawn"},
        {oneFile.Name(), 3, true,
         ": 1 entry dropped as malformed (1 with a block too short to hold its size), the first being entry 3; their "
         "images are not drawn"},
        {goodFile.Name(), 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ProblemLines lines;
        EXPECT_EQ(world.LoadArchive(c.Name, 1, 0, c.Count), c.Opens);
        // For the missing file this adds ".Dat", giving the path that was looked for; the scratch
        // names already end in it.
        const std::string path = Application.ExeDir() + WithDefaultExtension(c.Name, ".Dat");
        if (c.Line.empty())
            EXPECT_EQ(lines.Lines(), std::vector<std::string>{});
        else
            EXPECT_EQ(lines.Lines(), std::vector<std::string>{path + c.Line});
    }
}

TEST_F(LoadArchiveTest, CountZeroOpensAndReadsNothing)
{
    // With no bytes in the file, reading even one marker would raise, so a plain true shows that
    // nothing was read.
    TScratchFile empty("archive_empty", ".Dat", {});
    EXPECT_TRUE(world.LoadArchive(empty.Name(), 1, 0, 0));
    EXPECT_FALSE(world.LoadArchive("no_such_archive_anywhere", 1, 0, 0)) << "the file is still opened";
}

TEST_F(LoadArchiveTest, ShortFileRaisesTheRuntimesText)
{
    // Only two of the 181 entries exist, so the marker of the third is where reading fails.
    // Nothing is rolled back: slot 1 keeps the second entry.
    TScratchFile file("archive_short", ".Dat", TArchiveBytes().Tagged(1).Tagged(2).Bytes());
    try {
        world.LoadArchive(file.Name(), 1, 0, 181);
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), kReadBeyondEndOfFile) << "the runtime's text, without the file";
        EXPECT_EQ(error.FileName, file.Path());
    }
    EXPECT_TRUE(world.Images[1]) << "entries before the end are in their slots";
}

// The display's pixel code decides whether pixels are converted.
class LoadArchivePixelsTest : public LoadArchiveTest {
  protected:
    void SetUp() override
    {
        LoadArchiveTest::SetUp();
        // A fatal failure here keeps the test body from running, though TearDown still does.
        ASSERT_FALSE(Display) << "another test left the display behind";
        form = std::make_unique<TForm>();
    }
    void TearDown() override
    {
        // The Display was given the form's window handle, so it goes before the form.
        Display.reset();
        form.reset();
    }
    std::unique_ptr<TForm> form;
};

TEST_F(LoadArchivePixelsTest, OnlyA565DisplayKeepsThePixelsAsStored)
{
    struct Case {
        bool HasDisplay;
        std::uint8_t PixelCode;
        std::vector<std::uint16_t> Pixels;
    };
    // Code 2 alone keeps 0xF800 and 0xFFFF. The other codes listed, and having no display at all,
    // give the converted pair.
    const Case cases[] = {
        {false, 0, {0x7C00, 0x7FFF}}, {true, 1, {0x7C00, 0x7FFF}}, {true, 2, {0xF800, 0xFFFF}},
        {true, 3, {0x7C00, 0x7FFF}},  {true, 5, {0x7C00, 0x7FFF}},
    };
    TScratchFile file("archive_pixels", ".Dat", kRedAndClear);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.HasDisplay << " code " << int(c.PixelCode));
        // Assigning a new Display would build it before the old one is destroyed, so the old one
        // is let go first.
        Display.reset();
        if (c.HasDisplay) {
            Display = std::make_unique<TGxDirectDraw>(form->Handle(), false);
            // Setup is not called here, so the code is set by hand.
            Display->PixelCode = c.PixelCode;
        }
        ASSERT_TRUE(world.LoadArchive(file.Name(), 1, 0, 1));
        ASSERT_TRUE(world.Images[0]);
        const std::span<const std::uint16_t> pixels = world.Images[0]->Pixels();
        EXPECT_EQ(std::vector<std::uint16_t>(pixels.begin(), pixels.end()), c.Pixels);
    }
}

} // namespace
