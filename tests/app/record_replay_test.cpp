// Recording and replaying: a scripted session recorded through the real message loop replays
// to the same frames and the same end-state line; replays refuse files made on other data or
// damaged, stop at the first frame whose world differs, and apply each event before its
// frame; a recording is written whole or not at all.
#include "actors/Mirage.h"
#include "app/PlaySession.h"
#include "map/MapCell.h"
#include "platform/rtl/data_folder.h"
#include "support/frame_compare.h"
#include "support/problem_lines.h"
#include "support/replay_run.h"
#include "world/OvMain.h"

#include "platform/win/window_focus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace {

// A picture every 50 frames gives six over the 300 frames of the script.
constexpr int kShotEvery = 50;

// What the scripted player does up to (and including) frame UntilFrame.
struct Step {
    int UntilFrame;
    POINT Cursor;
    std::vector<int> Keys;
    // After the step's last frame.
    bool AltEnter = false;
    // After the step's last frame the window is away for a few idle turns, then back.
    bool Away = false;
};

// A click walk, ice balls thrown while the display goes to a window and back, the focus
// lost and found in full screen, running on the arrows, and edge scrolling.
const Step kScript[] = {
    {20, {400, 300}, {}},
    {24, {250, 430}, {VK_LBUTTON}},
    {90, {300, 420}, {}},
    {130, {700, 150}, {VK_RBUTTON}, true},
    {190, {650, 200}, {VK_RBUTTON}, true},
    {205, {400, 300}, {VK_RBUTTON}, false, true},
    {215, {420, 310}, {}},
    {245, {400, 300}, {VK_CONTROL, VK_LEFT}},
    {265, {0, 300}, {}},
    {285, {799, 599}, {VK_UP}},
    {300, {400, 300}, {}},
};
// Must equal the last step's UntilFrame, or the script is cut short or its last step drawn out.
constexpr int kScriptFrames = 300;

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Undoes the world check hook however the test ends.
struct ScopedWorldCheckHook {
    explicit ScopedWorldCheckHook(std::function<void()> hook)
    {
        play_session::testing::SetBeforeWorldCheck(std::move(hook));
    }
    ~ScopedWorldCheckHook() { play_session::testing::SetBeforeWorldCheck(nullptr); }
};

// Picks the first step that has not ended before `frame`: frame 24 is still the click, frame 25
// already belongs to the step up to 90. Past the end the last step goes on.
const Step& StepFor(int frame)
{
    for (const Step& step : kScript)
        if (frame <= step.UntilFrame)
            return step;
    return kScript[std::size(kScript) - 1];
}

// The screen point ReadCursor turns into `client`.
POINT ToScreen(POINT client)
{
    // In full screen, client and screen coordinates are the same. In a window its position and
    // border are added, and since the script switches modes midway, this is worked out for each
    // frame.
    if (DisplaySettings.FullScreen)
        return client;
    return {client.x + Basic->Left() + TForm::kBorderLeft, client.y + Basic->Top() + TForm::kBorderTop};
}

class RecordReplayTest : public HeadlessShellTest {
  protected:
    std::filesystem::path Scratch(const std::string& name) const
    {
        const std::filesystem::path path = std::filesystem::current_path() / "record-replay" / name;
        // Removes what an earlier run left and creates the parent alone, so the caller gets a name
        // with nothing there yet, for a file or a folder.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path.parent_path());
        return path;
    }

    // Plays kScript through the message loop as `session`'s recording.
    void PlayScript(TPlaySession& session)
    {
        PlaySession = &session;
        platform::SetClock(FrameClock);
        auto pump = Application.OnIdle;
        ASSERT_TRUE(pump);
        int frames = 0;
        int awayTurns = 0;
        Application.OnIdle = [&](TObject* sender, bool& done) {
            if (awayTurns > 0) {
                // Full screen without the focus is away from the screen: no frames run.
                pump(sender, done);
                EXPECT_EQ(FrameCount, frames) << "a frame ran while the full screen was away";
                if (--awayTurns == 0)
                    platform::SetWindowFocused(Basic->Handle(), true);
                return;
            }
            if (frames == kScriptFrames) {
                ASSERT_TRUE(platform::testing::PostKeyDown(VK_ESCAPE, 0));
                Application.OnIdle = nullptr;
                return;
            }
            const Step& step = StepFor(frames + 1);
            platform::testing::ReleaseAllScriptedKeys();
            for (int key : step.Keys)
                platform::testing::SetScriptedKey(key, true);
            platform::testing::SetScriptedCursor(ToScreen(step.Cursor));
            pump(sender, done);
            ++frames;
            if (frames == step.UntilFrame && step.AltEnter) {
                ASSERT_TRUE(platform::testing::PostKeyDown(VK_RETURN, ssAlt));
            }
            if (frames == step.UntilFrame && step.Away) {
                platform::SetWindowFocused(Basic->Handle(), false);
                awayTurns = 3;
            }
        };
        Application.Run();
        EndHeadlessProgram();
        PlaySession = nullptr;
        platform::SetClock(nullptr);
    }

    // kScript recorded into `file`, written.
    void RecordScript(const std::filesystem::path& file)
    {
        TPlaySession recording(TSessionMode::Record, file.string(), {});
        PlayScript(recording);
        std::string problem;
        ASSERT_TRUE(recording.Finish(problem)) << problem;
        ASSERT_EQ(recording.Recording().WorldChecks.size(), std::size_t(kScriptFrames));
    }
};

} // namespace

TEST_F(RecordReplayTest, AReplayDrawsTheRecordedFramesAndEndsInTheRecordedState)
{
    const std::filesystem::path file = Scratch("session.orvorec");
    const std::filesystem::path recordedShots = Scratch("recorded");
    TPlaySession recording(TSessionMode::Record, file.string(), TFrameShots(recordedShots.string(), kShotEvery));
    PlayScript(recording);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    std::string problem;
    ASSERT_TRUE(recording.Finish(problem)) << problem;
    // Shows that one call of the idle handler played one frame, as the script assumes.
    ASSERT_EQ(recording.Recording().FrameCount(), std::uint32_t(kScriptFrames));
    // Two Alt+Enters and the focus going and coming back; the Esc came after the last frame.
    EXPECT_EQ(recording.Recording().Events.size(), 5u);
    EXPECT_NE(recording.EndLine().find("frame 300, "), std::string::npos) << recording.EndLine();

    const std::filesystem::path replayedShots = Scratch("replayed");
    // The same picture interval as in the recording, so both folders should hold the same file
    // names.
    const ProgramRunResult replay = RunProgramLike(ReplayOptions(file, replayedShots, kShotEvery));
    ASSERT_EQ(replay.Outcome.Status, 0);
    EXPECT_EQ(replay.Outcome.EndLine, recording.EndLine());
    const std::vector<std::string> frames = PngNames(recordedShots);
    EXPECT_EQ(frames.size(), std::size_t(kScriptFrames / kShotEvery));
    // Comparing the names first makes sure the loop below misses no extra picture of the replay.
    EXPECT_EQ(PngNames(replayedShots), frames);
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        // An empty text means the two pictures do not differ.
        EXPECT_EQ(frame_compare::Difference(recordedShots / frame, replayedShots / frame), "");
    }
}

TEST_F(RecordReplayTest, AReplayOnChangedDataOfTheSameSizeIsRefusedNamingTheFile)
{
    const std::filesystem::path file = Scratch("data.orvorec");
    RecordScript(file);
    ASSERT_FALSE(HasFatalFailure());
    // The town with every cell fenced off, the archive and the tune with one byte changed:
    // each as long as the program's own.
    auto fenceOff = [](std::vector<std::uint8_t>& map) {
        for (std::size_t at = kMapHeaderSize + offsetof(TMapCell, Flags); at < map.size(); at += sizeof(TMapCell))
            map[at] |= kFlagFenceOff;
    };
    auto flipLast = [](std::vector<std::uint8_t>& bytes) { bytes.back() ^= 1; };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
    };
    const Case cases[] = {{"Parola.HMp", fenceOff}, {"Byul.Dat", flipLast}, {"Title.MID", flipLast}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = Scratch(std::string("data-") + c.name);
        std::filesystem::create_directories(data);
        const std::string own = platform::FindDataFile(c.name);
        ASSERT_FALSE(own.empty()) << "the program has no " << c.name << " beside it";
        std::vector<std::uint8_t> bytes = ReadBytes(own);
        const std::size_t size = bytes.size();
        c.change(bytes);
        ASSERT_EQ(bytes.size(), size);
        WriteBytes(data / c.name, bytes);

        int frames = 0;
        ScopedWorldCheckHook count([&] { ++frames; });
        ProblemLines lines;
        TProgramOptions options = ReplayOptions(file, Scratch("data-shots"), 0);
        options.DataFolder = data.string();
        const ProgramRunResult run = RunProgramLike(options);
        platform::SetDataFolder("");
        EXPECT_EQ(run.Outcome.Status, 1) << "the input is wrong, not the command line";
        EXPECT_EQ(frames, 0) << "the replay ran frames before it was refused";
        ASSERT_EQ(lines.Lines().size(), 1u);
        const std::string line = lines.Lines()[0];
        EXPECT_EQ(line.rfind(file.string() + ": " + c.name + " is not the one it was recorded with: " +
                                 (data / c.name).string() + " has " + std::to_string(size) + " bytes",
                             0),
                  0u)
            << line;
    }
    // On the program's own data it replays to the end.
    const ProgramRunResult run = RunProgramLike(ReplayOptions(file, Scratch("data-shots"), 0));
    EXPECT_EQ(run.Outcome.Status, 0);
    EXPECT_EQ(run.Outcome.EndLine.rfind("frame 300, ", 0), 0u) << run.Outcome.EndLine;
}

// The pictures built into the program are their files without the file header; a recording
// made with the files in a data folder must replay on the program alone, and the reverse.
TEST_F(RecordReplayTest, ABuiltInPictureIsMarkedAsTheFileItWasBuiltFrom)
{
    const std::vector<TDataFileHere> builtIn = DataFilesHere();
    platform::SetDataFolder(ORVO_ASSET_DIR);
    const std::vector<TDataFileHere> inFolder = DataFilesHere();
    platform::SetDataFolder("");
    ASSERT_EQ(builtIn.size(), inFolder.size());
    int pictures = 0;
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        SCOPED_TRACE(builtIn[i].Mark.Name);
        if (inFolder[i].Where.find(ORVO_ASSET_DIR) != 0)
            continue; // not among the generated pictures
        ASSERT_NE(builtIn[i].Where.find("built into the program"), std::string::npos) << builtIn[i].Where;
        EXPECT_EQ(builtIn[i].Mark.Size, inFolder[i].Mark.Size);
        EXPECT_EQ(builtIn[i].Mark.Hash, inFolder[i].Mark.Hash);
        // Recordings that marked the resource's own bytes (aligned.orvorec is one) still match.
        ASSERT_TRUE(builtIn[i].AsStored.has_value());
        EXPECT_EQ(builtIn[i].AsStored->Size + 14, builtIn[i].Mark.Size);
        EXPECT_TRUE(builtIn[i].Matches(*builtIn[i].AsStored));
        EXPECT_FALSE(inFolder[i].AsStored.has_value()) << "a file is marked as itself only";
        ++pictures;
    }
    EXPECT_EQ(pictures, 10) << "the eight sheets, Aux1 and the ice ball";
}

TEST_F(RecordReplayTest, AReplayWhoseWorldDiffersStopsAtTheFirstDifferingFrame)
{
    const std::filesystem::path file = Scratch("differs.orvorec");
    RecordScript(file);
    ASSERT_FALSE(HasFatalFailure());
    // The character nudged by a fraction of a pixel, or an ice ball's flight bent, at frame N.
    for (const int frame : {1, 137, 300}) {
        SCOPED_TRACE(frame);
        ScopedWorldCheckHook nudge([frame] {
            if (FrameCount == frame && MainSystem && MainSystem->Actors[std::size_t(PlayerSlot)])
                MainSystem->Actors[std::size_t(PlayerSlot)]->ExactX += 0.25f;
        });
        ProblemLines lines;
        const ProgramRunResult run = RunProgramLike(ReplayOptions(file, Scratch("differs-shots"), 0));
        EXPECT_EQ(run.Outcome.Status, 3);
        EXPECT_EQ(run.Outcome.EndLine.rfind("frame " + std::to_string(frame) + ", ", 0), 0u) << run.Outcome.EndLine;
        // The line about it is the run's only line naming the recording.
        const std::vector<std::string> all = lines.Lines();
        EXPECT_EQ(lines.CountWith({file.string().c_str()}), 1);
        EXPECT_EQ(
            std::count(all.begin(), all.end(),
                       file.string() + ": the world differs from the recording at frame " + std::to_string(frame)),
            1);
    }
}

TEST(ReplayEvents, AnEventIsAppliedBeforeTheFrameItIsStampedWith)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "replay-events";
    std::filesystem::create_directories(folder);
    for (const std::uint32_t stamped : {1u, 17u, 40u}) {
        SCOPED_TRACE(stamped);
        TRecording recorded;
        for (TDataFileHere& here : DataFilesHere())
            recorded.DataFiles.push_back(here.Mark);
        recorded.Runs = {{40, {400, 300}, 0}};
        recorded.Events = {{stamped, TReplayEventKind::KeyDown, VK_RETURN, std::uint8_t(ssAlt)}};
        const std::filesystem::path file = folder / "event.orvorec";
        WriteBytes(file, EncodeRecording(recorded));
        // The frame that first ran in a window: Alt+Enter left full screen before it.
        int windowed = 0;
        ScopedWorldCheckHook watch([&] {
            if (!DisplaySettings.FullScreen && windowed == 0)
                windowed = FrameCount;
        });
        const ProgramRunResult run = RunProgramLike(ReplayOptions(file, folder / "shots", 0));
        EXPECT_EQ(run.Outcome.Status, 0);
        EXPECT_EQ(windowed, int(stamped));
    }
}

TEST_F(RecordReplayTest, AReplayStopsAtItsFrameLimit)
{
    const std::filesystem::path file = Scratch("limited.orvorec");
    TPlaySession recording(TSessionMode::Record, file.string(), {});
    PlayScript(recording);
    std::string problem;
    ASSERT_TRUE(recording.Finish(problem)) << problem;
    const std::filesystem::path shots = Scratch("limited");
    // With interval 0 just the frame the run ends on is pictured, hence the single
    // frame-000040.png below.
    TProgramOptions options = ReplayOptions(file, shots, 0);
    options.FrameLimit = 40;
    const ProgramRunResult replay = RunProgramLike(options);
    EXPECT_EQ(replay.Outcome.Status, 0);
    // Finding the text at position 0 means the line starts with it.
    EXPECT_EQ(replay.Outcome.EndLine.rfind("frame 40, ", 0), 0u) << replay.Outcome.EndLine;
    EXPECT_EQ(PngNames(shots), std::vector<std::string>{"frame-000040.png"});
}

TEST_F(RecordReplayTest, DuringAReplayTheKeyboardCanOnlyEndIt)
{
    TRecording recorded;
    // The sizes must be those of the data in use, or Load refuses the recording.
    ReadDataSizes(recorded.MapSize, recorded.ArchiveSize);
    // One run of 100 frames with the cursor at rest and no keys, far from finished when the keys
    // below arrive.
    recorded.Runs = {{100, {400, 300}, 0}};
    const std::filesystem::path file = Scratch("keys.orvorec");
    {
        // The inner block closes the file, so its bytes are written out before Load reads them.
        const std::vector<std::uint8_t> bytes = EncodeRecording(recorded);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    TPlaySession replay(TSessionMode::Replay, file.string(), {});
    std::string problem;
    ASSERT_TRUE(replay.Load(problem)) << problem;
    PlaySession = &replay;
    Basic->Show();
    WORD key = VK_RETURN;
    // The handler is called directly, with no message loop running, so nothing but these keys can
    // change the display or end the program.
    Basic->FormKeyDown(Basic, key, ssAlt);
    EXPECT_TRUE(DisplaySettings.FullScreen) << "Alt+Enter from the keyboard toggled the display";
    key = VK_F12;
    Basic->FormKeyDown(Basic, key, 0);
    EXPECT_FALSE(Application.Terminated()) << "F12 from the keyboard ended the replay";
    key = VK_ESCAPE;
    Basic->FormKeyDown(Basic, key, 0);
    EXPECT_TRUE(Application.Terminated());
    PlaySession = nullptr;
}

TEST(ReplayRefusal, RefusesRecordingsOfOtherDataAndDamagedOnes)
{
    std::uint32_t mapSize = 0, archiveSize = 0;
    ReadDataSizes(mapSize, archiveSize);
    ASSERT_GT(mapSize, 0u);
    ASSERT_GT(archiveSize, 0u);
    // Version 1 files name their data by size only.
    TRecording good;
    good.Version = 1;
    good.MapSize = mapSize;
    good.ArchiveSize = archiveSize;
    good.Runs = {{10, {400, 300}, 0}};
    TRecording otherMap = good;
    otherMap.MapSize = mapSize + 1;
    TRecording otherArchive = good;
    otherArchive.ArchiveSize = 17;
    std::vector<std::uint8_t> cut = EncodeRecording(good);
    cut.resize(cut.size() - 1);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"another map", EncodeRecording(otherMap),
         "it was recorded with a map of " + std::to_string(mapSize + 1) + " bytes and this one has " +
             std::to_string(mapSize)},
        {"another archive", EncodeRecording(otherArchive), "it was recorded with a archive of 17 bytes"},
        {"a cut file", cut, "byte 31: the file ends inside run 1's keys"},
        {"an empty file", {}, "byte 0: not an OrvoNew recording"},
    };
    const std::filesystem::path file = std::filesystem::current_path() / "refused.orvorec";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        ProblemLines lines;
        const ProgramRunResult run = RunProgramLike(ReplayOptions(file, file.parent_path() / "refused", 0));
        EXPECT_EQ(run.Outcome.Status, 1);
        ASSERT_EQ(lines.Lines().size(), 1u);
        EXPECT_EQ(lines.Lines()[0].rfind(file.string() + ": ", 0), 0u) << lines.Lines()[0];
        EXPECT_NE(lines.Lines()[0].find(c.problem), std::string::npos) << lines.Lines()[0];
    }
    // The good one plays.
    {
        const auto bytes = EncodeRecording(good);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const ProgramRunResult run = RunProgramLike(ReplayOptions(file, file.parent_path() / "refused", 0));
    EXPECT_EQ(run.Outcome.Status, 0);
    EXPECT_EQ(run.Outcome.EndLine.rfind("frame 10, ", 0), 0u) << run.Outcome.EndLine;
}

TEST(RecordingWrite, AFailedWriteLeavesTheEarlierRecordingAsItWas)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "record-write";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "kept.orvorec";
    {
        std::ofstream out(file);
        out << "earlier";
    }
    TPlaySession session(TSessionMode::Record, file.string(), {});
    std::string problem;
    // Nothing played: nothing to write, and the earlier file stays.
    EXPECT_FALSE(session.Finish(problem));
    EXPECT_NE(problem.find("no frame was played"), std::string::npos) << problem;
    // A temporary file that cannot be made fails the check at the start and the write at the
    // end, saying why: beside a recording whose name is as long as a name can be, no longer
    // name fits. (A folder named like the temporary file no longer stands in its way.)
    const std::filesystem::path longest = folder / (std::string(255 - 8, 'k') + ".orvorec");
    {
        std::ofstream out(longest);
        out << "earlier";
    }
    TPlaySession blocked(TSessionMode::Record, longest.string(), {});
    // The C library's words for it ("File name too long" in glibc, "Filename too long" in musl).
    const std::string tooLong = std::generic_category().message(ENAMETOOLONG);
    EXPECT_FALSE(blocked.CanWrite(problem));
    EXPECT_NE(problem.find(tooLong), std::string::npos) << problem;
    blocked.FrameInputRead({});
    EXPECT_FALSE(blocked.Finish(problem));
    EXPECT_NE(problem.find(tooLong), std::string::npos) << problem;
    for (const std::filesystem::path& earlier : {file, longest}) {
        std::ifstream in(earlier);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "earlier");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "nothing left beside them";
}
