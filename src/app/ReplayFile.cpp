// The recording file: a header (version 2: with the data files' content hashes), then
// run-length input, the events between frames and (version 2) a world check per frame,
// numbers as little-endian words and LEB128 varints.
#include "app/ReplayFile.h"

#include "files/byte_order.h"

#include <algorithm>
#include <limits>

namespace {

// Writes a TRecording as bytes and reads such bytes back, refusing malformed ones with a message
// that names a byte offset. EncodeRecording and DecodeRecording walk the same layout field by
// field, so a change to one needs the matching change to the other. Decoding moves a single
// TRecordingReader through ReadDataFiles, ReadRuns and ReadEvents, which therefore have to be
// called in file order. Cursor positions and event frames are stored as differences from the
// previous entry, so writer and reader both start from zero. Counts are checked against the bytes
// left before space is reserved for them.
constexpr std::uint8_t kMagic[4] = {'O', 'v', 'R', 'c'};
// The shortest run: a one-byte frame count, two one-byte cursor moves and the keys.
constexpr std::size_t kShortestRun = 4;
// The shortest event: a one-byte frame step and the kind.
constexpr std::size_t kShortestEvent = 2;
// A data file's entry in a version 2 header: name length, a name of one byte, size, hash.
constexpr std::size_t kShortestDataFile = 1 + 1 + 4 + 8;
constexpr std::size_t kWorldCheckBytes = 2;
constexpr std::uint8_t kShiftBits = std::uint8_t(ssShift | ssAlt | ssCtrl);
// Seven recorded keys give 0x7F, so the top bit of a run's key byte has to be clear. An eighth key
// would still fit in the byte, a ninth would not.
constexpr std::uint8_t kKeyBits = std::uint8_t((1u << kRecordedKeyCount) - 1);

using orvo_files::AppendLe16;
using orvo_files::AppendLe32;
using orvo_files::AppendLe64;

// Writes seven bits per byte, lowest first, with the top bit set on each byte but the last. 300
// becomes 0xAC 0x02: its low seven bits are 0x2C, and 300 >> 7 leaves 2.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(std::uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(std::uint8_t(value));
}

// Interleaves negative and positive steps so that short moves either way stay short varints: 0,
// -1, 1, -2 become 0, 1, 2, 3. The right shift of a negative value yields all ones, which flips
// the doubled bits.
std::uint64_t ZigZag(std::int64_t value)
{
    return (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63);
}

// Undoes ZigZag: the low bit selects the sign and the other bits the size. For 3, 3 >> 1 is 1, and
// 1 ^ -1 gives -2.
std::int64_t UnZigZag(std::uint64_t value)
{
    return std::int64_t(value >> 1) ^ -std::int64_t(value & 1);
}

// Reads forward through the bytes; every failure names the offset and what was being read.
class TRecordingReader {
  public:
    explicit TRecordingReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    std::size_t Offset() const { return in_.Offset(); }
    std::size_t Left() const { return in_.Remaining(); }
    const std::string& Problem() const { return problem_; }

    // Returns false in every case, so a caller can record the problem and leave in one return
    // statement. A later call replaces the message of an earlier one.
    bool Fail(std::size_t at, const std::string& what)
    {
        problem_ = "byte " + std::to_string(at) + ": " + what;
        return false;
    }

    bool Byte(std::uint8_t& value, const std::string& what) { return Ended(in_.Read(value), what); }
    bool Le16(std::uint16_t& value, const std::string& what) { return Ended(in_.ReadLe16(value), what); }
    bool Le32(std::uint32_t& value, const std::string& what) { return Ended(in_.ReadLe32(value), what); }
    bool Le64(std::uint64_t& value, const std::string& what) { return Ended(in_.ReadLe64(value), what); }

    bool Varint(std::uint64_t& value, const std::string& what)
    {
        // Kept so that an overlong number is reported at its first byte, not where reading
        // stopped.
        const std::size_t start = Offset();
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b, what))
                return false;
            // The tenth byte lands at bit 63, where one bit of room is left. A value above 1 would
            // lose bits or announce an eleventh byte, so it ends in the failure below.
            if (shift == 63 && b > 1)
                break;
            value |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return true;
        }
        return Fail(start, what + " is longer than 64 bits");
    }

  private:
    bool Ended(bool read, const std::string& what) { return read || Fail(Offset(), "the file ends inside " + what); }

    orvo_files::ByteReader in_;
    std::string problem_;
};

// Indexes count from zero, the names in messages from one.
std::string RunName(std::size_t index)
{
    return "run " + std::to_string(index + 1);
}

std::string EventName(std::size_t index)
{
    return "event " + std::to_string(index + 1);
}

// Adds a stored step to the previous run's coordinate on the same axis. With previous 100 and a
// coded 5, the step is -3 and the value 97. The output is assigned only once the sum is known to
// fit 32 bits.
bool ReadCursorStep(TRecordingReader& in, std::int32_t previous, std::int32_t& value, const std::string& what)
{
    const std::size_t at = in.Offset();
    std::uint64_t coded = 0;
    if (!in.Varint(coded, what))
        return false;
    // No step between two 32-bit positions is longer than 2^32; testing the step first keeps
    // the sum itself from overflowing.
    const std::int64_t step = UnZigZag(coded);
    constexpr std::int64_t kLongestStep = std::int64_t(1) << 32;
    if (step < -kLongestStep || step > kLongestStep)
        return in.Fail(at, what + " leaves the 32-bit range");
    const std::int64_t next = std::int64_t(previous) + step;
    if (next < std::numeric_limits<std::int32_t>::min() || next > std::numeric_limits<std::int32_t>::max())
        return in.Fail(at, what + " leaves the 32-bit range");
    value = std::int32_t(next);
    return true;
}

// Rebuilds the runs, whose lengths have to add up to exactly frameCount. The caller must already
// have checked runCount against the bytes left, since it is reserved for at once.
bool ReadRuns(TRecordingReader& in, std::uint32_t frameCount, std::uint32_t runCount, TRecording& recording)
{
    recording.Runs.reserve(runCount);
    std::uint64_t frames = 0;
    // The first run's steps count from (0, 0), as they do in EncodeRecording.
    POINT cursor{};
    for (std::size_t i = 0; i < runCount; ++i) {
        const std::string name = RunName(i);
        TInputRun run;
        const std::size_t at = in.Offset();
        std::uint64_t length = 0;
        if (!in.Varint(length, name + "'s frame count"))
            return false;
        // Because of this test, frames never passes frameCount, so the subtraction cannot wrap and
        // the length fits the 32-bit field. With 7 of 10 frames used, a run of 4 is refused.
        if (length == 0 || length > frameCount - frames)
            return in.Fail(at, name + " lasts " + std::to_string(length) + " frames, with " +
                                   std::to_string(frameCount - frames) + " of the " + std::to_string(frameCount) +
                                   " left for it");
        run.Frames = std::uint32_t(length);
        frames += length;
        if (!ReadCursorStep(in, cursor.x, run.Cursor.x, name + "'s cursor x") ||
            !ReadCursorStep(in, cursor.y, run.Cursor.y, name + "'s cursor y"))
            return false;
        // The next run's steps are relative to this position.
        cursor = run.Cursor;
        const std::size_t keysAt = in.Offset();
        if (!in.Byte(run.Keys, name + "'s keys"))
            return false;
        if (run.Keys & ~kKeyBits)
            return in.Fail(keysAt, name + "'s keys have bits no key is recorded in");
        recording.Runs.push_back(run);
    }
    // Runs that are too long were refused inside the loop; what is left to catch here is a total
    // that falls short.
    if (frames != frameCount)
        return in.Fail(in.Offset(), "the runs last " + std::to_string(frames) + " frames, the header says " +
                                        std::to_string(frameCount));
    return true;
}

// Rebuilds the events from their frame steps. Events before frames 5, 5 and 9 are stored as steps
// 5, 0 and 4, so the result is in frame order without sorting.
bool ReadEvents(TRecordingReader& in, std::uint32_t frameCount, std::uint32_t eventCount, TRecording& recording)
{
    recording.Events.reserve(eventCount);
    std::uint64_t frame = 0;
    for (std::size_t i = 0; i < eventCount; ++i) {
        const std::string name = EventName(i);
        TReplayEvent event;
        const std::size_t at = in.Offset();
        std::uint64_t step = 0;
        if (!in.Varint(step, name + "'s frame"))
            return false;
        // A step of zero is valid after the first event, as several events may come before the
        // same frame. It is refused only while the sum is still 0, because frames count from 1.
        if (step > frameCount - frame || frame + step == 0)
            return in.Fail(at, name + " comes before frame " + std::to_string(frame + step) +
                                   ", outside the recording's frames 1 to " + std::to_string(frameCount));
        frame += step;
        event.Frame = std::uint32_t(frame);
        const std::size_t kindAt = in.Offset();
        std::uint8_t kind = 0;
        if (!in.Byte(kind, name + "'s kind"))
            return false;
        // The test relies on the kinds being consecutive from KeyDown to Activated. A new kind
        // outside that range would be refused until the bounds are moved.
        if (kind < std::uint8_t(TReplayEventKind::KeyDown) || kind > std::uint8_t(TReplayEventKind::Activated))
            return in.Fail(kindAt, name + " is of kind " + std::to_string(kind) + ", which is not known");
        event.Kind = TReplayEventKind(kind);
        // Only a key-down carries two more bytes; for the other kinds Key and Shift stay 0.
        // EncodeRecording makes the same distinction.
        if (event.Kind == TReplayEventKind::KeyDown) {
            if (!in.Byte(event.Key, name + "'s key"))
                return false;
            const std::size_t shiftAt = in.Offset();
            if (!in.Byte(event.Shift, name + "'s shift state"))
                return false;
            if (event.Shift & ~kShiftBits)
                return in.Fail(shiftAt, name + "'s shift state has bits other than Shift, Alt and Ctrl");
        }
        recording.Events.push_back(event);
    }
    return true;
}

// A name a data file goes by: printable, without spaces or folder parts.
bool PlainName(const std::string& name)
{
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below the
    // space, as positive ones above 0x7E. An empty name would pass, so the caller refuses length 0
    // first.
    return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F && c != '/' && c != '\\'; });
}

bool ReadDataFiles(TRecordingReader& in, TRecording& recording)
{
    const std::size_t countAt = in.Offset();
    std::uint8_t count = 0;
    if (!in.Byte(count, "the data file count"))
        return false;
    // Dividing the bytes left gives the most entries that could follow: 30 bytes have room for two
    // entries of at least 14 bytes, so a count of 3 is refused.
    if (count > kMostDataFiles || count > in.Left() / kShortestDataFile)
        return in.Fail(countAt,
                       std::to_string(count) + " data files, more than " +
                           (count > kMostDataFiles ? "a recording names" : "the file's remaining bytes can hold"));
    recording.DataFiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "data file " + std::to_string(i + 1);
        TDataFileMark mark;
        const std::size_t at = in.Offset();
        std::uint8_t length = 0;
        if (!in.Byte(length, name + "'s name length"))
            return false;
        if (length == 0 || length > kLongestDataFileName)
            return in.Fail(at, name + "'s name is " + std::to_string(length) + " bytes long (1 to " +
                                   std::to_string(kLongestDataFileName) + ")");
        // With the whole name known to be present, the byte reads in the loop below cannot run
        // out, which is why their results are ignored.
        if (in.Left() < length)
            return in.Fail(in.Offset(), "the file ends inside " + name + "'s name");
        for (std::uint8_t k = 0; k < length; ++k) {
            std::uint8_t c = 0;
            in.Byte(c, name + "'s name");
            mark.Name.push_back(char(c));
        }
        // One past the length byte is where the name begins.
        if (!PlainName(mark.Name))
            return in.Fail(at + 1, name + "'s name has a character no data file name has");
        if (!in.Le32(mark.Size, name + "'s size") || !in.Le64(mark.Hash, name + "'s hash"))
            return false;
        recording.DataFiles.push_back(std::move(mark));
    }
    return true;
}

} // namespace

// Mixes in each byte before multiplying and lets the product wrap at 64 bits. Hashes kept in
// recordings depend on this order and on both constants; no bytes at all give the starting value.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3u;
    }
    return hash;
}

// Adds up the runs on each call, since no total is stored. The sum is cut to 32 bits on return.
std::uint32_t TRecording::FrameCount() const
{
    std::uint64_t frames = 0;
    for (const TInputRun& run : Runs)
        frames += run.Frames;
    return std::uint32_t(frames);
}

// Compares with the last run only: inputs A, A, B, A become runs of 2, 1 and 1 frames. The lengths
// therefore always add up to the number of frames added.
void TRecording::AddFrame(POINT cursor, std::uint8_t keys)
{
    if (!Runs.empty() && Runs.back().Cursor == cursor && Runs.back().Keys == keys) {
        ++Runs.back().Frames;
        return;
    }
    Runs.push_back({1, cursor, keys});
}

std::vector<std::uint8_t> EncodeRecording(const TRecording& recording)
{
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    const std::uint32_t frameCount = recording.FrameCount();
    // Version 1 keeps its own layout when written again; any other Version value is written as
    // kRecordingVersion.
    const bool first = recording.Version == 1;
    AppendLe16(out, first ? 1 : kRecordingVersion);
    if (first) {
        AppendLe32(out, recording.MapSize);
        AppendLe32(out, recording.ArchiveSize);
    }
    AppendLe32(out, frameCount);
    AppendLe32(out, std::uint32_t(recording.Runs.size()));
    // The count comes before the events in the file, so this condition has to match the one that
    // skips events in the writing loop below.
    std::uint32_t events = 0;
    for (const TReplayEvent& event : recording.Events)
        events += event.Frame >= 1 && event.Frame <= frameCount;
    AppendLe32(out, events);
    // DecodeRecording refuses more checks than frames, so extra ones are dropped here. Version 1
    // has no place for them.
    const std::size_t checks = first ? 0 : std::min<std::size_t>(recording.WorldChecks.size(), frameCount);
    if (!first) {
        AppendLe32(out, std::uint32_t(checks));
        // The file count and name lengths are cut to the limits ReadDataFiles enforces, which also
        // keeps both within their single byte.
        const std::size_t files = std::min(recording.DataFiles.size(), kMostDataFiles);
        out.push_back(std::uint8_t(files));
        for (std::size_t i = 0; i < files; ++i) {
            const TDataFileMark& mark = recording.DataFiles[i];
            const std::size_t length = std::min(mark.Name.size(), kLongestDataFileName);
            out.push_back(std::uint8_t(length));
            out.insert(out.end(), mark.Name.begin(), mark.Name.begin() + std::ptrdiff_t(length));
            AppendLe32(out, mark.Size);
            AppendLe64(out, mark.Hash);
        }
    }
    POINT cursor{};
    for (const TInputRun& run : recording.Runs) {
        PutVarint(out, run.Frames);
        // Widened before subtracting, because the distance between two 32-bit positions may not
        // fit in 32 bits.
        PutVarint(out, ZigZag(std::int64_t(run.Cursor.x) - cursor.x));
        PutVarint(out, ZigZag(std::int64_t(run.Cursor.y) - cursor.y));
        out.push_back(run.Keys);
        cursor = run.Cursor;
    }
    std::uint32_t frame = 0;
    for (const TReplayEvent& event : recording.Events) {
        if (event.Frame < 1 || event.Frame > frameCount)
            continue;
        // An unsigned difference, so Events must be in frame order. Going from frame 9 back to 5
        // would wrap to a huge step that ReadEvents refuses.
        PutVarint(out, event.Frame - frame);
        frame = event.Frame;
        out.push_back(std::uint8_t(event.Kind));
        if (event.Kind == TReplayEventKind::KeyDown) {
            out.push_back(event.Key);
            out.push_back(event.Shift);
        }
    }
    for (std::size_t i = 0; i < checks; ++i)
        AppendLe16(out, recording.WorldChecks[i]);
    return out;
}

// Reads the header, tests its counts against the bytes left, then reads runs, events and world
// checks. On failure the recording is left empty; on success `problem` is not touched.
bool DecodeRecording(std::span<const std::uint8_t> bytes, TRecording& recording, std::string& problem)
{
    recording = {};
    TRecordingReader in(bytes);
    // An empty text means the reader already holds a message, so it is passed on and the offset
    // given is ignored. Clearing the recording keeps half-read contents from the caller.
    auto refuse = [&](std::size_t at, const std::string& what) {
        if (!what.empty())
            in.Fail(at, what);
        problem = in.Problem();
        recording = {};
        return false;
    };
    // The size is tested first because the comparison reads four bytes.
    if (bytes.size() < std::size(kMagic) || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return refuse(0, "not an OrvoNew recording (it does not start with \"OvRc\")");
    std::uint32_t mark = 0, frameCount = 0, runCount = 0, eventCount = 0, checkCount = 0;
    std::uint16_t version = 0;
    // Only moves past the four bytes just compared, so it cannot fail.
    in.Le32(mark, "the mark");
    if (!in.Le16(version, "the version"))
        return refuse(0, "");
    if (version != 1 && version != kRecordingVersion)
        return refuse(4, "recording version " + std::to_string(version) + "; this program reads versions 1 to " +
                             std::to_string(kRecordingVersion));
    recording.Version = version;
    if (version == 1 &&
        (!in.Le32(recording.MapSize, "the map's size") || !in.Le32(recording.ArchiveSize, "the archive's size")))
        return refuse(0, "");
    const std::size_t framesAt = in.Offset();
    if (!in.Le32(frameCount, "the frame count"))
        return refuse(0, "");
    if (frameCount == 0 || frameCount > kMostRecordedFrames)
        return refuse(framesAt, "a recording of " + std::to_string(frameCount) + " frames (1 to " +
                                    std::to_string(kMostRecordedFrames) + " can be replayed)");
    // Positions are worked out before reading so that a later refusal can point at the count at
    // fault. In version 2 the frame count is at byte 6, which puts these at 10, 14 and 18.
    const std::size_t runsAt = in.Offset(), eventsAt = runsAt + 4, checksAt = eventsAt + 4;
    if (!in.Le32(runCount, "the run count") || !in.Le32(eventCount, "the event count"))
        return refuse(0, "");
    if (version >= 2) {
        if (!in.Le32(checkCount, "the world check count"))
            return refuse(0, "");
        // A first bound only: the data file entries, runs and events still have to come out of the
        // same bytes.
        if (checkCount > frameCount || checkCount > in.Left() / kWorldCheckBytes)
            return refuse(checksAt, std::to_string(checkCount) + " world checks for " + std::to_string(frameCount) +
                                        " frames in " + std::to_string(in.Left()) + " bytes");
        if (!ReadDataFiles(in, recording))
            return refuse(0, "");
    }
    // Counts the rest of the file cannot hold are refused before anything is set aside for them.
    const std::size_t left = in.Left() - std::min<std::size_t>(in.Left(), checkCount * kWorldCheckBytes);
    if (runCount == 0 || runCount > frameCount || runCount > left / kShortestRun)
        return refuse(runsAt, std::to_string(runCount) + " runs for " + std::to_string(frameCount) + " frames in " +
                                  std::to_string(left) + " bytes");
    // The run test above guarantees that the product is no larger than left, so the subtraction
    // cannot wrap. With 60 bytes and 10 runs, 20 bytes remain, enough for 10 events.
    if (eventCount > (left - runCount * kShortestRun) / kShortestEvent)
        return refuse(eventsAt, std::to_string(eventCount) + " events, more than the file's " + std::to_string(left) +
                                    " remaining bytes can hold");
    if (!ReadRuns(in, frameCount, runCount, recording) || !ReadEvents(in, frameCount, eventCount, recording))
        return refuse(0, "");
    // Tested again because runs and events can be longer than their shortest forms and eat into
    // the bytes set apart for the checks. After this the reads below cannot run out.
    if (in.Left() < std::size_t(checkCount) * kWorldCheckBytes)
        return refuse(in.Offset(), "the file ends inside the world checks");
    recording.WorldChecks.resize(checkCount);
    for (std::uint16_t& check : recording.WorldChecks)
        in.Le16(check, "a world check");
    // The layout has to use up the input exactly; leftover bytes refuse the whole recording.
    if (in.Left() != 0)
        return refuse(in.Offset(), std::to_string(in.Left()) + " bytes after the " +
                                       (version >= 2 ? "last world check" : "last event"));
    return true;
}
