// Golden frames: each recording under fixtures/replays, made by playing the game, replayed
// headless draws its golden frames byte for byte and ends in the state its recording ended
// in, with the AVX2 forms of the pixel loops on and off. After an intended change to what is
// drawn, scripts/update-golden.sh writes the golden frames anew.
#include "support/frame_compare.h"
#include "support/replay_run.h"

#include "platform/cpu_features.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Every this many frames a golden frame, and the last one (set in the tests' build file).
constexpr int kGoldenEvery = ORVO_GOLDEN_EVERY;

const std::filesystem::path kReplays = std::filesystem::path(ORVO_TEST_FIXTURES) / "replays";

using platform::InstructionSet;

// A recording, and the widest instruction set the pixel loops may use while it replays.
struct GoldenCase {
    const char* Recording;
    InstructionSet Ceiling;
};

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.Recording << " under " << platform::NameOf(c.Ceiling);
}

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info)
{
    return std::string(info.param.Recording) + "_" + platform::NameOf(info.param.Ceiling);
}

bool Updating()
{
    const char* value = std::getenv("ORVO_UPDATE_GOLDEN");
    return value && *value && std::string(value) != "0";
}

std::string FirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

void ReplaceGoldenFrames(const std::filesystem::path& shots, const std::filesystem::path& golden)
{
    std::filesystem::remove_all(golden);
    std::filesystem::create_directories(golden);
    for (const std::string& name : PngNames(shots))
        std::filesystem::copy_file(shots / name, golden / name);
}

class ReplayGoldenTest : public testing::TestWithParam<GoldenCase> {};

} // namespace

TEST_P(ReplayGoldenTest, DrawsTheGoldenFramesAndEndsWhereItsRecordingEnded)
{
    const GoldenCase& c = GetParam();
    const std::filesystem::path recording = kReplays / (std::string(c.Recording) + ".orvorec");
    const std::filesystem::path golden = kReplays / c.Recording;
    const std::filesystem::path shots = std::filesystem::current_path() / "replay-frames" /
                                        (std::string(c.Recording) + "-" + platform::NameOf(c.Ceiling));
    ASSERT_TRUE(std::filesystem::is_regular_file(recording)) << recording;

    // Every form draws the same frames, so each replays to the same golden ones.
    const ProgramRunResult run = [&] {
        platform::ScopedInstructionSet ceiling(c.Ceiling);
        return RunProgramLike(ReplayOptions(recording, shots, kGoldenEvery));
    }();
    ASSERT_EQ(run.Outcome.Status, 0);
    EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    EXPECT_EQ(run.Outcome.EndLine, FirstLine(kReplays / (std::string(c.Recording) + ".end")));

    if (Updating()) {
        if (c.Ceiling == InstructionSet::Avx2)
            ReplaceGoldenFrames(shots, golden);
        return;
    }
    const std::vector<std::string> frames = PngNames(golden);
    ASSERT_FALSE(frames.empty()) << "no golden frames in " << golden << "; scripts/update-golden.sh makes them";
    EXPECT_EQ(PngNames(shots), frames) << "the replay drew other frames than the golden ones";
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        if (std::filesystem::exists(shots / frame)) {
            EXPECT_EQ(frame_compare::Difference(golden / frame, shots / frame), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, ReplayGoldenTest,
    testing::Values(GoldenCase{"walk", InstructionSet::Avx2}, GoldenCase{"throw", InstructionSet::Avx2},
                    GoldenCase{"blocked", InstructionSet::Avx2}, GoldenCase{"edges", InstructionSet::Avx2},
                    GoldenCase{"toggle", InstructionSet::Avx2}, GoldenCase{"interior", InstructionSet::Avx2},
                    // The ice balls, the window and the fire through the narrower forms.
                    GoldenCase{"throw", InstructionSet::Ssse3}, GoldenCase{"toggle", InstructionSet::Ssse3},
                    GoldenCase{"interior", InstructionSet::Ssse3}, GoldenCase{"throw", InstructionSet::Sse2},
                    GoldenCase{"toggle", InstructionSet::Sse2}, GoldenCase{"interior", InstructionSet::Sse2}),
    CaseName);
