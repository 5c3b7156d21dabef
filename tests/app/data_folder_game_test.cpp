// The whole program over a data folder: the world's map, the ice ball and the title tune are
// taken from it by the names the program asks for, and from beside the program or built in
// without it.
#include "app/MainUnit.h"
#include "map/map_bytes.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "support/bmp_bytes.h"
#include "support/data_folder_fixture.h"
#include "support/problem_lines.h"
#include "world/OvMain.h"

#include "support/headless_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DataFolderGameTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        platform::dmusic_testing::ResetTestHooks();
        platform::testing::UseScriptedInput(true);
        platform::testing::SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
        SetDefaultDisplaySettings();
        ResetProgramExitStatus();
    }
    void TearDown() override { EndHeadlessProgram(); }
    // The form made and shown, as the program starts; `withMusic` gives it the soundfont the
    // install script puts in place, and output that is rendered only on request.
    void Start(bool withMusic)
    {
        if (withMusic)
            platform::dmusic_testing::SetCaptureOutput(true);
        else
            platform::dmusic_testing::SetSoundFont("");
        Application.Initialize();
        Basic = Application.CreateForm<TBasic>();
        Basic->Show();
        ASSERT_TRUE(MainSystem);
    }
};

TEST_F(DataFolderGameTest, TheWorldTakesTheFoldersMapAndIceBallAndItsOwnArchive)
{
    ScratchDataFolder data;
    data.Write("Parola.HMp", mapfixture::EncodeMap(3, 2, std::vector<TMapCell>(6, mapfixture::Plain())));
    fixture::BmpPicture ball = fixture::MakePicture(4, 4, 24);
    ball.pixels.assign(16, 0xFFFFFF);
    data.Write("ICE_BALL.BMP", fixture::EncodeBmp(ball));
    Start(false);
    ASSERT_TRUE(MainSystem->Map);
    EXPECT_EQ(MainSystem->Map->Width(), 3);
    ASSERT_TRUE(MainSystem->Effects[kIceBallEffect]);
    EXPECT_EQ(MainSystem->Effects[kIceBallEffect]->BitmapWidth, 4);
    EXPECT_TRUE(MainSystem->Images[0]) << "the archive the folder lacks comes from beside the program";
}

TEST_F(DataFolderGameTest, AnEmptyFolderChangesNothing)
{
    ScratchDataFolder data;
    Start(false);
    ASSERT_TRUE(MainSystem->Map);
    EXPECT_GT(MainSystem->Map->Width(), 3) << "the program's own town";
    ASSERT_TRUE(MainSystem->Effects[kIceBallEffect]);
    EXPECT_NE(MainSystem->Effects[kIceBallEffect]->BitmapWidth, 4);
    EXPECT_TRUE(MainSystem->Images[0]);
}

// The title tune is read when the form is shown; a broken one names the file that was read.
TEST_F(DataFolderGameTest, TheTitleTuneComesFromTheFolderElseBesideTheProgramElseBuiltIn)
{
    ASSERT_FALSE(platform::dmusic_testing::FoundSoundFont().empty()) << "the install script's soundfont";
    const std::vector<std::uint8_t> notATune = {'n', 'o', 't', ' ', 'a', ' ', 't', 'u', 'n', 'e'};
    const std::vector<std::uint8_t> realTune = ReadBytes(ORVO_TITLE_TUNE);
    ASSERT_FALSE(realTune.empty());
    // The world's own files stay where the program has them; only the tune moves.
    ScratchProgramFolder program;
    for (const char* name : {"Parola.HMp", "Byul.Dat"})
        program.Write(name, ReadBytes(Application.ExeDir() + name));
    ScratchCurrentFolder here;
    here.Write("Title.MID", notATune);
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* inData;    // written to the data folder as TITLE.MID
        const std::vector<std::uint8_t>* inProgram; // written beside the program as Title.MID
        const char* namedLine;                      // the start of the one line about the tune; null: no line
    };
    const Case cases[] = {
        {"a tune in the data folder", &realTune, &notATune, nullptr},
        {"a broken tune in the data folder", &notATune, &realTune, "<data>TITLE.MID: "},
        {"a tune beside the program", nullptr, &realTune, nullptr},
        {"a broken tune beside the program", nullptr, &notATune, "<program>Title.MID: "},
        {"neither: the built-in one, not the current folder's", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDataFolder data;
        if (c.inData)
            data.Write("TITLE.MID", *c.inData);
        program.Remove("Title.MID");
        if (c.inProgram)
            program.Write("Title.MID", *c.inProgram);
        ProblemLines problems;
        Start(true);
        ASSERT_TRUE(Basic->MusicReady);
        std::vector<std::string> tuneLines;
        for (const std::string& line : problems.Lines())
            if (line.find("MID") != std::string::npos)
                tuneLines.push_back(line);
        if (!c.namedLine) {
            EXPECT_TRUE(tuneLines.empty()) << tuneLines.front();
            EXPECT_TRUE(Music->Segment) << "the tune is loaded";
        } else {
            std::string start = c.namedLine;
            if (start.starts_with("<data>"))
                start = data.Prefix() + start.substr(6);
            if (start.starts_with("<program>"))
                start = program.Prefix() + start.substr(9);
            ASSERT_EQ(tuneLines.size(), 1u);
            EXPECT_TRUE(tuneLines[0].starts_with(start)) << tuneLines[0];
            EXPECT_FALSE(Music->Segment);
        }
        Application.DestroyForms();
        Basic = nullptr;
        MainSystem.reset();
        while (platform::dmusic_testing::ComDepth() > 0)
            CoUninitialize();
    }
}

} // namespace
