// Recording and replaying the input of every frame.
#include "app/PlaySession.h"

#include "app/EndState.h"
#include "app/MainUnit.h"
#include "catalogue/DataFiles.h"
#include "files/bmp_reader.h"
#include "files/whole_file.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/window_focus.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

// Carries a run's input between the game and a recording. Before play, Load decodes a replay's
// file and refuses it when the data files differ, while a recording marks those files in the
// constructor. A replay frame then starts with ReplayFrameInput and a recorded one with
// FrameInputRead; both end in FrameDone, which takes the shot, stores or compares the world check
// and closes the form when a replay is over. KeyHandled and ActivityChanged add events between
// frames, Closing makes the end line, and Finish writes the recording. The calls share FrameCount,
// CursorPos and recording_, so their order within a frame matters.
TPlaySession* PlaySession = nullptr;

namespace {

std::function<void()> gBeforeWorldCheck;

} // namespace

namespace play_session::testing {

// The hook is a global of the process, not of a session: it stays in place for later runs until it
// is replaced or cleared with null.
void SetBeforeWorldCheck(std::function<void()> hook)
{
    gBeforeWorldCheck = std::move(hook);
}

} // namespace play_session::testing

namespace {

// A recording larger than this is not one this program wrote: a day of play is a few MB.
constexpr std::uintmax_t kLargestRecordingFile = 256u << 20;

// The size of the file the game reads under `name`; 0 when there is none.
std::uint32_t DataFileSize(const std::string& name)
{
    const std::string path = platform::FindDataFile(name);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A size that does not fit in 32 bits counts as 0, the same as no file, instead of being cut
    // to a misleading remainder.
    return error || size > 0xFFFFFFFFu ? 0 : std::uint32_t(size);
}

std::string SizeMismatch(const char* what, std::uint32_t recorded, std::uint32_t here)
{
    return "it was recorded with a " + std::string(what) + " of " + std::to_string(recorded) +
           " bytes and this one has " + std::to_string(here) + "; replay it with the data it was made with (--data)";
}

std::string HashText(std::uint64_t hash)
{
    // Sixteen hexadecimal digits and the terminating null. The width is padded with zeros, so a
    // hash of 0x2A reads 000000000000002a and two hashes in a message line up digit for digit.
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

// The bytes of a file, or nothing when it cannot be read (its reader says why, if it is read).
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed but not at its end, so both tests
    // are false and the result is empty.
    return in.good() || in.eof() ? bytes : std::vector<std::uint8_t>{};
}

// A data file as the game finds it: the file that `path` names when there is one, else the
// resource of that name and type built into the program, else nothing.
TDataFileHere MarkOf(const std::string& name, const std::string& path, const char* resourceType)
{
    TDataFileHere here;
    here.Mark.Name = name;
    // A file wins over the built-in resource even when it turns out to be unreadable: it is then
    // marked with the hash of no bytes, and the resource is not tried.
    if (!path.empty()) {
        const std::vector<std::uint8_t> bytes = FileBytes(path);
        here.Where = path;
        here.Mark.Size = std::uint32_t(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu));
        here.Mark.Hash = ContentHash(bytes);
        return here;
    }
    // The mark of a file that is nowhere: the hash of no bytes, kept unless a resource is found
    // below. A recording made without the file therefore still matches a replay without it.
    here.Mark.Hash = ContentHash({});
    HMODULE module = GetModuleHandleA(nullptr);
    // With no resource type the lookup is skipped, and the null passes down through the next two
    // lines to the test for bytes.
    HRSRC resource = resourceType ? FindResourceA(module, name.c_str(), resourceType) : nullptr;
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(data ? LockResource(data) : nullptr);
    if (!bytes) {
        here.Where = name + " (there is none)";
        return here;
    }
    here.Where = name + " (built into the program)";
    const std::span<const std::uint8_t> stored(bytes, SizeofResource(module, resource));
    // A built-in bitmap is its file without the file header: marked as that file, the same
    // picture built in or in a data folder is the same data, and a recording made with one
    // replays with the other.
    std::string why;
    const std::vector<std::uint8_t> asFile =
        resourceType == RT_BITMAP ? orvo_image::BmpFileOfResource(stored, why) : std::vector<std::uint8_t>{};
    // When the bitmap could not be turned into a file, and for a resource of another type, the
    // stored bytes themselves are marked. AsStored is then left unset, since the main mark already
    // describes them.
    const std::span<const std::uint8_t> marked = asFile.empty() ? stored : std::span<const std::uint8_t>(asFile);
    here.Mark.Size = std::uint32_t(marked.size());
    here.Mark.Hash = ContentHash(marked);
    if (!asFile.empty())
        here.AsStored = TDataFileMark{name, std::uint32_t(stored.size()), ContentHash(stored)};
    // The reader takes them in again when it needs them.
    FreeResource(data);
    return here;
}

std::string HashMismatch(const TDataFileMark& recorded, const TDataFileHere& here)
{
    return recorded.Name + " is not the one it was recorded with: " + here.Where + " has " +
           std::to_string(here.Mark.Size) + " bytes of content hash " + HashText(here.Mark.Hash) +
           ", the recording's " + std::to_string(recorded.Size) + " bytes of " + HashText(recorded.Hash) +
           "; replay it with the data it was made with (--data)";
}

} // namespace

std::vector<TDataFileHere> DataFilesHere()
{
    using namespace data_files;
    std::vector<TDataFileHere> files;
    // The null type says that these two come from files alone, with no built-in copy to fall back
    // on.
    for (const std::string& name : {MapFile(), ArchiveFile()})
        files.push_back(MarkOf(name, platform::FindDataFile(name), nullptr));
    // A picture is looked for under both extensions but marked by its bare name, so that a
    // recording finds it again whichever extension the file has here.
    for (const TPicture& picture : Pictures()) {
        const std::string& name = picture.Name;
        files.push_back(
            MarkOf(name, platform::FindDataFile({name + kBitmapExtension, name + kBitmapOtherExtension}), RT_BITMAP));
    }
    files.push_back(MarkOf(kIceBall, platform::FindDataFile(kIceBall), RT_BITMAP));
    files.push_back(MarkOf(kTitleTune, platform::FindDataFile(kTitleTune), RT_RCDATA));
    return files;
}

DWORD FrameClock()
{
    // Taken from the frame count each time, so the rounding does not add up: frame 1 is at 16 ms,
    // frame 2 at 33 and frame 60 at exactly 1000. The product is made in 64 bits because in 32 it
    // would wrap at frame 4294968, after about 20 hours.
    return DWORD(std::uint64_t(std::uint32_t(FrameCount)) * 1000 / 60);
}

void ReadDataSizes(std::uint32_t& mapSize, std::uint32_t& archiveSize)
{
    mapSize = DataFileSize(data_files::MapFile());
    archiveSize = DataFileSize(data_files::ArchiveFile());
}

TPlaySession::TPlaySession(TSessionMode mode, std::string recordingPath, TFrameShots shots)
    : mode_(mode), path_(std::move(recordingPath)), shots_(std::move(shots))
{
    // The marks are taken before play starts, so they describe the files as the session found
    // them. A replay leaves the list alone here, as Load fills it from the recording.
    if (mode_ == TSessionMode::Record)
        for (TDataFileHere& file : DataFilesHere())
            recording_.DataFiles.push_back(std::move(file.Mark));
}

bool TPlaySession::UsesFrameClock() const
{
    return mode_ == TSessionMode::Replay || (mode_ == TSessionMode::Record && shots_.Enabled());
}

bool TPlaySession::Load(std::string& problem)
{
    if (mode_ != TSessionMode::Replay)
        return true;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) {
        problem = path_ + ": " + (std::filesystem::exists(path_) ? "cannot be read" : "no such file");
        return false;
    }
    // Checked before the read below, which takes the whole file into memory.
    if (size > kLargestRecordingFile) {
        problem = path_ + ": " + std::to_string(size) + " bytes is too large for a recording";
        return false;
    }
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        problem = path_ + ": cannot be read";
        return false;
    }
    std::string what;
    if (!DecodeRecording(bytes, recording_, what)) {
        problem = path_ + ": " + what;
        return false;
    }
    // From version 2 on a recording marks its data files by content. An older one has just the two
    // sizes that are compared further down.
    if (recording_.Version >= 2) {
        const std::vector<TDataFileHere> here = DataFilesHere();
        // The recording's list leads: each file in it must be here with the same content, while a
        // file that is here but not in the list is no obstacle. Names are matched, so the order of
        // the two lists does not matter.
        for (const TDataFileMark& recorded : recording_.DataFiles) {
            const auto same = std::find_if(here.begin(), here.end(),
                                           [&](const TDataFileHere& file) { return file.Mark.Name == recorded.Name; });
            if (same == here.end()) {
                problem = path_ + ": it was recorded with a data file " + recorded.Name +
                          ", which this program does not read";
                return false;
            }
            // Matches also accepts the mark of a built-in bitmap's stored bytes, so a plain
            // comparison of Mark would turn away recordings that still replay.
            if (!same->Matches(recorded)) {
                problem = path_ + ": " + HashMismatch(recorded, *same);
                return false;
            }
        }
        return true;
    }
    std::uint32_t mapSize = 0, archiveSize = 0;
    ReadDataSizes(mapSize, archiveSize);
    if (recording_.MapSize != mapSize) {
        problem = path_ + ": " + SizeMismatch("map", recording_.MapSize, mapSize);
        return false;
    }
    if (recording_.ArchiveSize != archiveSize) {
        problem = path_ + ": " + SizeMismatch("archive", recording_.ArchiveSize, archiveSize);
        return false;
    }
    return true;
}

void TPlaySession::ReplayFrameInput(TBasic& form)
{
    const auto frame = std::uint32_t(FrameCount);
    const auto& events = recording_.Events;
    // Events are kept in the order they came, and all those due are applied before the cursor and
    // keys are set. With events for frames 5, 5 and 6, frame 5 takes the first two and leaves
    // nextEvent_ at the third.
    while (nextEvent_ < events.size() && events[nextEvent_].Frame <= frame) {
        const TReplayEvent event = events[nextEvent_++];
        if (event.Kind == TReplayEventKind::KeyDown) {
            WORD key = event.Key;
            form.HandleKey(key, TShiftState(event.Shift));
        } else {
            platform::SetWindowFocused(form.Handle(), event.Kind == TReplayEventKind::Activated);
        }
    }
    // Past the last run the cursor and the held keys stay as they were; FrameDone is what ends the
    // replay.
    if (run_ >= recording_.Runs.size())
        return;
    const TInputRun& run = recording_.Runs[run_];
    CursorPos = run.Cursor;
    platform::KeyStates keys{};
    // Bit i stands for kRecordedKeys[i], as FrameInputRead packs it: a value of 5 holds the first
    // and the third key. Reordering that table would change what existing recordings press. Keys
    // outside it count as released.
    for (int i = 0; i < kRecordedKeyCount; ++i)
        keys[std::size_t(kRecordedKeys[i])] = (run.Keys >> i) & 1;
    platform::HoldKeys(keys);
    // A run is the same input for several frames in a row. One of 3 frames is used while
    // usedOfRun_ goes to 1, 2 and 3; at 3 the next run is up and the count starts again.
    if (++usedOfRun_ == run.Frames) {
        ++run_;
        usedOfRun_ = 0;
    }
}

void TPlaySession::FrameInputRead(const platform::KeyStates& keys)
{
    if (mode_ != TSessionMode::Record)
        return;
    // One bit for each recorded key in a single byte, so kRecordedKeyCount cannot grow beyond 8
    // without a wider field here and in the run.
    std::uint8_t bits = 0;
    for (int i = 0; i < kRecordedKeyCount; ++i)
        bits |= std::uint8_t(keys[std::size_t(kRecordedKeys[i])] << i);
    recording_.AddFrame(CursorPos, bits);
}

void TPlaySession::FrameDone(TBasic& form)
{
    if (Display)
        shots_.FramePresented(Display->DDObject.Get(), FrameCount);
    if (gBeforeWorldCheck)
        gBeforeWorldCheck();
    if (mode_ == TSessionMode::Record) {
        // One check is added per frame, which is why the replay below finds frame n at index n -
        // 1.
        recording_.WorldChecks.push_back(WorldCheck(MainSystem.get()));
    } else if (Replaying() && divergence_.empty()) {
        const auto frame = std::uint32_t(FrameCount);
        const auto& checks = recording_.WorldChecks;
        // A frame without a recorded check is passed over rather than counted as different: with 2
        // checks, frame 3 is not compared.
        if (frame >= 1 && frame <= checks.size() && checks[frame - 1] != WorldCheck(MainSystem.get())) {
            divergence_ = path_ + ": the world differs from the recording at frame " + std::to_string(frame);
            form.Close();
            return;
        }
    }
    if (Replaying() && std::uint32_t(FrameCount) >= recording_.FrameCount())
        form.Close();
}

void TPlaySession::KeyHandled(WORD key, TShiftState shift)
{
    // A key handled between frames belongs to the next one: when FrameCount is 41 the event is
    // stored for frame 42, and the replay applies it at the start of that frame. Of the shift
    // state just the three modifier keys are kept.
    if (mode_ == TSessionMode::Record)
        recording_.Events.push_back({std::uint32_t(FrameCount) + 1, TReplayEventKind::KeyDown, std::uint8_t(key),
                                     std::uint8_t(shift & (ssShift | ssAlt | ssCtrl))});
}

void TPlaySession::ActivityChanged(bool active)
{
    if (mode_ == TSessionMode::Record)
        recording_.Events.push_back({std::uint32_t(FrameCount) + 1,
                                     active ? TReplayEventKind::Activated : TReplayEventKind::Deactivated, 0, 0});
}

void TPlaySession::Closing(const TMainSystem* world)
{
    // The end line doubles as the sign that closing was dealt with, so a second call neither takes
    // another last shot nor describes a later world.
    if (!endLine_.empty())
        return;
    if (Display)
        shots_.LastFrame(Display->DDObject.Get(), FrameCount);
    endLine_ = EndStateLine(world);
}

bool TPlaySession::CanWrite(std::string& problem) const
{
    if (mode_ != TSessionMode::Record)
        return true;
    try {
        orvo_files::CheckWritable(path_);
    } catch (const orvo_files::FileError& error) {
        problem = path_ + ": a recording cannot be written there (" + error.Reason() + ")";
        return false;
    }
    return true;
}

bool TPlaySession::Finish(std::string& problem)
{
    if (mode_ != TSessionMode::Record)
        return true;
    // Refused before anything is written, so a run that ended without a frame does not replace an
    // earlier recording with an empty one.
    if (recording_.FrameCount() == 0) {
        problem = path_ + ": no frame was played, so nothing was recorded";
        return false;
    }
    try {
        orvo_files::WriteFileAtomically(path_, EncodeRecording(recording_));
    } catch (const orvo_files::FileError& error) {
        problem = path_ + ": the recording cannot be written (" + error.Reason() + ")";
        return false;
    }
    return true;
}
