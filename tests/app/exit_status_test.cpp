// The whole program run in-process: how it ends, as the one who started it sees it.
#include "app/MainUnit.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/dmusic/com_runtime.h"
#include "platform/dmusic/dmusic_testing.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "support/problem_lines.h"

#include "support/headless_shell.h"

#include <gtest/gtest.h>

namespace {

class ProgramRunTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        platform::dmusic_testing::SetSoundFont("");
        platform::testing::UseScriptedInput(true);
        platform::testing::SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        SetDefaultDisplaySettings();
    }
    void TearDown() override { EndHeadlessProgram(); }

    std::vector<std::string> boxes;
};

TEST_F(ProgramRunTest, AnErrorInAFrameShowsItsBoxAndTheProgramEndsWithStatusOne)
{
    // Every device context refused: the first present cannot write its frame-rate text.
    platform::ddraw_testing::FailCall("GetDC", 1, DDERR_GENERIC, 1 << 30);
    ProblemLines lines;
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Canvas does not allow drawing"});
    // Once, and nothing but the text: the music may add a line of its own about the sound.
    EXPECT_EQ(lines.CountWith({"Canvas does not allow drawing"}), 1);
    for (const std::string& line : lines.Lines())
        EXPECT_TRUE(line == "Canvas does not allow drawing" || line.find("without music") != std::string::npos) << line;
    EXPECT_EQ(ProgramExitStatus(), 1);
}

TEST_F(ProgramRunTest, AFailedDisplaySetupEndsWithStatusOneAndItsReason)
{
    platform::ddraw_testing::FailCall("SetCooperativeLevel", 1, DDERR_GENERIC);
    ProblemLines lines;
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_TRUE(boxes.empty()) << "a failed set-up shows no box";
    // One line with the display's reason (the music may add one of its own about the sound).
    int reasons = 0;
    for (const std::string& line : lines.Lines())
        reasons += line.find("without music") == std::string::npos && !line.empty();
    EXPECT_EQ(reasons, 1);
}

} // namespace
