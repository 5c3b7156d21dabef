// The recording file: what is written reads back the same, and every damaged or foreign file
// is refused with the byte offset where it goes wrong.
#include "app/ReplayFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// A version 1 recording: the offsets of the damage tables are its layout's.
TRecording SampleRecording()
{
    TRecording r;
    r.Version = 1;
    r.MapSize = 123456;
    r.ArchiveSize = 654321;
    r.Runs = {{3, {0, 0}, 0}, {1, {400, 300}, 0x01}, {250, {-40, 620}, 0x02 | 0x04}, {2, {799, 599}, 0x7F}};
    r.Events = {{1, TReplayEventKind::Activated, 0, 0},
                {4, TReplayEventKind::KeyDown, VK_RETURN, std::uint8_t(ssAlt)},
                {4, TReplayEventKind::Deactivated, 0, 0},
                {200, TReplayEventKind::KeyDown, VK_RETURN, std::uint8_t(ssAlt | ssShift | ssCtrl)}};
    return r;
}

// The same input in version 2, with three data files and a world check per frame.
TRecording SampleRecording2()
{
    TRecording r = SampleRecording();
    r.Version = 2;
    r.MapSize = r.ArchiveSize = 0;
    r.DataFiles = {{"Parola.HMp", 144388, 0x0123456789ABCDEFu}, {"Parola1", 0, ContentHash({})}, {"Title.MID", 1, 7}};
    for (std::uint32_t i = 0; i < r.FrameCount(); ++i)
        r.WorldChecks.push_back(std::uint16_t(i * 40503u));
    return r;
}

std::string Refusal(const std::vector<std::uint8_t>& bytes)
{
    TRecording read;
    std::string problem;
    EXPECT_FALSE(DecodeRecording(bytes, read, problem));
    EXPECT_EQ(read, TRecording{}) << "a refused file leaves nothing behind";
    return problem;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// One way to damage a good file, and what the refusal must say.
struct TDamage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::string problem;
};

template <std::size_t N> void ExpectRefusals(const std::vector<std::uint8_t>& good, const TDamage (&cases)[N])
{
    for (const TDamage& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        const std::string problem = Refusal(bytes);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace

TEST(RecordingFile, ReadsBackWhatWasWritten)
{
    TRecording extremes;
    extremes.Runs = {{1, {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}, 0},
                     {1, {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}, 0}};
    TRecording oneFrame;
    oneFrame.Runs = {{1, {5, 5}, 0}};
    TRecording longRun;
    longRun.Runs = {{kMostRecordedFrames, {1, 2}, 0x10}};
    longRun.Events = {{kMostRecordedFrames, TReplayEventKind::KeyDown, VK_F12, 0}};
    // A recording that ended inside a frame has one check fewer than frames.
    TRecording unfinished = SampleRecording2();
    unfinished.WorldChecks.pop_back();
    for (const TRecording& written : {SampleRecording(), extremes, oneFrame, longRun, SampleRecording2(), unfinished}) {
        const std::vector<std::uint8_t> bytes = EncodeRecording(written);
        TRecording read;
        std::string problem;
        ASSERT_TRUE(DecodeRecording(bytes, read, problem)) << problem;
        EXPECT_EQ(read, written);
    }
}

TEST(RecordingFile, KeepsOnlyEventsBeforeRecordedFramesAndLengthensUnchangedRuns)
{
    TRecording r;
    r.AddFrame({1, 1}, 0);
    r.AddFrame({1, 1}, 0);
    r.AddFrame({1, 1}, 2);
    r.AddFrame({2, 1}, 2);
    r.AddFrame({2, 1}, 2);
    EXPECT_EQ(r.Runs, (std::vector<TInputRun>{{2, {1, 1}, 0}, {1, {1, 1}, 2}, {2, {2, 1}, 2}}));
    EXPECT_EQ(r.FrameCount(), 5u);
    // The Esc that ended the recording comes before a frame that never ran.
    r.Events = {{3, TReplayEventKind::Deactivated, 0, 0}, {6, TReplayEventKind::KeyDown, VK_ESCAPE, 0}};
    TRecording read;
    std::string problem;
    ASSERT_TRUE(DecodeRecording(EncodeRecording(r), read, problem)) << problem;
    EXPECT_EQ(read.Events, (std::vector<TReplayEvent>{{3, TReplayEventKind::Deactivated, 0, 0}}));
}

TEST(RecordingFile, StillInputTakesAFewBytes)
{
    // A minute of play with the hand off the mouse: one run.
    TRecording r;
    for (int i = 0; i < 3600; ++i)
        r.AddFrame({400, 300}, 0);
    EXPECT_LE(EncodeRecording(r).size(), 40u);
}

TEST(RecordingFile, RefusesAFileCutShortAtAnyByte)
{
    for (const TRecording& recording : {SampleRecording(), SampleRecording2()}) {
        const std::vector<std::uint8_t> whole = EncodeRecording(recording);
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "the first " << length << " bytes");
            const std::string problem = Refusal({whole.begin(), whole.begin() + std::ptrdiff_t(length)});
            // The offset named lies inside what there is: the count that cannot fit or the
            // field that is cut.
            ASSERT_EQ(problem.rfind("byte ", 0), 0u) << problem;
            EXPECT_LE(std::stoul(problem.substr(5)), length) << problem;
        }
    }
}

TEST(RecordingFile, RefusesForeignAndDamagedFilesNamingTheOffset)
{
    const std::vector<std::uint8_t> good = EncodeRecording(SampleRecording());
    // Runs start after the 26-byte header; the first run is frames 3, dx 0, dy 0, keys 0.
    constexpr std::size_t kRuns = 26;
    // The four events take 2 + 4 + 2 + 5 bytes at the end: the last one's frame step (196)
    // takes two bytes.
    const std::size_t events = good.size() - 13;
    const TDamage cases[] = {
        {"a PNG", [](auto& b) { b[0] = 0x89; }, "byte 0: not an OrvoNew recording"},
        {"a later version", [](auto& b) { b[4] = 3; },
         "byte 4: recording version 3; this program reads versions 1 to 2"},
        {"no frames", [](auto& b) { PutWord(b, 14, 0); }, "byte 14: a recording of 0 frames"},
        {"more frames than a counter holds", [](auto& b) { PutWord(b, 14, 0x80000000u); },
         "byte 14: a recording of 2147483648 frames"},
        {"no runs", [](auto& b) { PutWord(b, 18, 0); }, "byte 18: 0 runs"},
        {"more runs than frames", [](auto& b) { PutWord(b, 18, 257); }, "byte 18: 257 runs for 256 frames"},
        {"more runs than bytes",
         [](auto& b) {
             PutWord(b, 14, 0x7FFFFFFFu);
             PutWord(b, 18, 0x7FFFFFFFu);
         },
         "byte 18: 2147483647 runs for 2147483647 frames"},
        {"more events than bytes", [](auto& b) { PutWord(b, 22, 0xFFFFFFFFu); }, "byte 22: 4294967295 events"},
        {"a run of no frames", [](auto& b) { b[kRuns] = 0; }, "byte 26: run 1 lasts 0 frames"},
        // Run 1 now takes 127 frames, which leaves too few for run 3 (at byte 36).
        {"a run past the end", [](auto& b) { b[kRuns] = 0x7F; },
         "byte 36: run 3 lasts 250 frames, with 128 of the 256 left for it"},
        {"a run's keys unknown", [](auto& b) { b[kRuns + 3] = 0x80; }, "byte 29: run 1's keys have bits"},
        {"runs short of the frames", [](auto& b) { PutWord(b, 14, 300); },
         "the runs last 256 frames, the header says 300"},
        {"an endless number", [](auto& b) { b.insert(b.begin() + kRuns + 1, 10, 0xFF); },
         "byte 27: run 1's cursor x is longer than 64 bits"},
        {"an unknown event", [events](auto& b) { b[events + 1] = 9; }, "event 1 is of kind 9, which is not known"},
        {"an event before frame 0", [events](auto& b) { b[events] = 0; }, "event 1 comes before frame 0"},
        // The last event's step from frame 4 becomes 0x44 + 2 * 128.
        {"an event after the last frame", [](auto& b) { b[b.size() - 4] = 0x02; },
         "event 4 comes before frame 328, outside the recording's frames 1 to 256"},
        {"a strange shift state", [](auto& b) { b[b.size() - 1] = 0xF0; }, "event 4's shift state has bits"},
        {"bytes after the end", [](auto& b) { b.push_back(0); }, "1 bytes after the last event"},
    };
    ExpectRefusals(good, cases);
}

TEST(RecordingFile, RefusesDamagedVersion2HeadersAndChecksNamingTheOffset)
{
    const std::vector<std::uint8_t> good = EncodeRecording(SampleRecording2());
    // 22 bytes of counts, the data file count at 22, the first entry's name length at 23.
    constexpr std::size_t kFiles = 22;
    const TDamage cases[] = {
        {"no frames", [](auto& b) { PutWord(b, 6, 0); }, "byte 6: a recording of 0 frames"},
        {"more checks than frames", [](auto& b) { PutWord(b, 18, 257); }, "byte 18: 257 world checks for 256 frames"},
        {"more runs than bytes", [](auto& b) { PutWord(b, 10, 200); }, "byte 10: 200 runs for 256 frames"},
        {"more events than bytes", [](auto& b) { PutWord(b, 14, 0xFFFFFFFFu); }, "byte 14: 4294967295 events"},
        {"too many data files", [](auto& b) { b[kFiles] = 33; }, "byte 22: 33 data files, more than a recording names"},
        {"a nameless data file", [](auto& b) { b[kFiles + 1] = 0; }, "byte 23: data file 1's name is 0 bytes long"},
        {"a data file name with a folder", [](auto& b) { b[kFiles + 2] = '/'; },
         "byte 24: data file 1's name has a character"},
        {"checks cut short", [](auto& b) { b.resize(b.size() - 1); }, "the file ends inside the world checks"},
        {"bytes after the checks", [](auto& b) { b.push_back(0); }, "1 bytes after the last world check"},
    };
    ExpectRefusals(good, cases);
}

TEST(RecordingFile, ContentHashIsFnv1a64)
{
    const std::uint8_t a[] = {'a'};
    EXPECT_EQ(ContentHash({}), 0xCBF29CE484222325u);
    EXPECT_EQ(ContentHash(a), 0xAF63DC4C8601EC8Cu);
}

TEST(RecordingFile, RefusesACursorMovedOutOfRange)
{
    TRecording r;
    r.Version = 1;
    r.Runs = {{1, {std::numeric_limits<std::int32_t>::max(), 0}, 0},
              {1, {std::numeric_limits<std::int32_t>::max(), 0}, 1}};
    std::vector<std::uint8_t> bytes = EncodeRecording(r);
    // Run 1 takes bytes 26..33 (its x step is five bytes); run 2's x step of 0 is byte 35.
    ASSERT_EQ(bytes[35], 0);
    bytes[35] = 2; // one further right
    const std::string refused = Refusal(bytes);
    EXPECT_NE(refused.find("byte 35: run 2's cursor x leaves the 32-bit range"), std::string::npos) << refused;
}
