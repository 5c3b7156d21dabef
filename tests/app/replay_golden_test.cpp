// Golden frames: each recording found in fixtures/replays, made by playing the game, replayed
// headless draws its golden frames byte for byte and ends in the state its recording ended
// in, under every width of the pixel loops. After an intended change to what is drawn,
// scripts/update-golden.sh writes the golden frames and the end lines anew.
#include "support/frame_compare.h"
#include "support/replay_run.h"

#include "platform/cpu_features.h"
#include "platform/rtl/data_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

// Every this many frames a golden frame, and the last one (set in the tests' build file).
constexpr int kGoldenEvery = ORVO_GOLDEN_EVERY;

const std::filesystem::path kReplays = std::filesystem::path(ORVO_TEST_FIXTURES) / "replays";

// The recordings are made by the game in the build folder, on the data it finds beside it
// (the map, the archive, the tune and the ice ball as a file); their replays read the same,
// not the built-in ice ball this test program's own folder leaves it to.
const std::filesystem::path kGameFolder = std::filesystem::path(ORVO_ASSET_DIR).parent_path();

class GameFolderAsProgramFolder {
  public:
    GameFolderAsProgramFolder() { platform::testing::SetProgramFolder(kGameFolder.string()); }
    ~GameFolderAsProgramFolder() { platform::testing::SetProgramFolder(""); }
    GameFolderAsProgramFolder(const GameFolderAsProgramFolder&) = delete;
    GameFolderAsProgramFolder& operator=(const GameFolderAsProgramFolder&) = delete;
};

using platform::InstructionSet;

// A recording, and the widest instruction set the pixel loops may use while it replays.
struct GoldenCase {
    std::string Recording;
    InstructionSet Ceiling;
};

// Every NAME.orvorec of the folder (with its NAME.end and NAME/ of golden frames), under each
// instruction set: a new case is a recording added, not a line here.
std::vector<GoldenCase> GoldenCases()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kReplays))
        if (entry.path().extension() == ".orvorec")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<GoldenCase> cases;
    for (const InstructionSet ceiling : {InstructionSet::Avx2, InstructionSet::Ssse3, InstructionSet::Sse2})
        for (const std::string& name : names)
            cases.push_back({name, ceiling});
    return cases;
}

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.Recording << " under " << platform::NameOf(c.Ceiling);
}

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info)
{
    std::string name = info.param.Recording + "_" + platform::NameOf(info.param.Ceiling);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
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
    const std::filesystem::path recording = kReplays / (c.Recording + ".orvorec");
    const std::filesystem::path golden = kReplays / c.Recording;
    const std::filesystem::path endFile = kReplays / (c.Recording + ".end");
    const std::filesystem::path shots =
        std::filesystem::current_path() / "replay-frames" / (c.Recording + "-" + platform::NameOf(c.Ceiling));
    ASSERT_TRUE(std::filesystem::is_regular_file(recording)) << recording;

    // Every form draws the same frames, so each replays to the same golden ones.
    const ProgramRunResult run = [&] {
        platform::ScopedInstructionSet ceiling(c.Ceiling);
        GameFolderAsProgramFolder folder;
        return RunProgramLike(ReplayOptions(recording, shots, kGoldenEvery));
    }();
    ASSERT_EQ(run.Outcome.Status, 0);
    EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    if (Updating()) {
        // The widest form writes; the narrower ones, run after it, are held to what it wrote.
        if (c.Ceiling == InstructionSet::Avx2) {
            const std::string before = FirstLine(endFile);
            if (before != run.Outcome.EndLine) {
                std::ofstream(endFile) << run.Outcome.EndLine << "\n";
                std::cout << endFile.filename().string() << ": " << (before.empty() ? "(none)" : before) << "\n  now "
                          << run.Outcome.EndLine << "\n";
            }
            ReplaceGoldenFrames(shots, golden);
            return;
        }
    }
    EXPECT_EQ(run.Outcome.EndLine, FirstLine(endFile));
    if (Updating())
        return;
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

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayGoldenTest, testing::ValuesIn(GoldenCases()), CaseName);
