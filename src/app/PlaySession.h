// Recording play and replaying it: the input every frame consumed goes to a file, and a
// replay gives every frame that input again instead of the devices'.
#pragma once

#include "app/FrameShots.h"
#include "app/ReplayFile.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TBasic;
class TMainSystem;

enum class TSessionMode { Play, Record, Replay };

class TPlaySession {
  public:
    TPlaySession(TSessionMode mode, std::string recordingPath, TFrameShots shots);

    TSessionMode Mode() const { return mode_; }
    bool Replaying() const { return mode_ == TSessionMode::Replay; }
    // Whether the game's clock advances by the frame: always in a replay, and in a recording
    // that takes shots, so that its shots are the ones its replay takes.
    bool UsesFrameClock() const;

    // A replay reads its file here and checks it against the data it will play on; false
    // with one line saying what is wrong (naming the file).
    bool Load(std::string& problem);
    // A recording's file can be made (checked at the start, not after an hour of play).
    bool CanWrite(std::string& problem) const;
    // A replay's frames (after Load).
    std::uint32_t ReplayFrames() const { return recording_.FrameCount(); }

    // At the start of frame FrameCount, instead of reading the devices (replay): the events
    // recorded before it, its cursor position and key states.
    void ReplayFrameInput(TBasic& form);
    // At the start of frame FrameCount, with CursorPos read and the keys the world reads
    // polled (record, and plain play with shots): a recording keeps them.
    void FrameInputRead(const platform::KeyStates& keys);
    // After the frame was run and presented.
    void FrameDone(TBasic& form);
    // The shell handled a key-down or the window's activity changed (record).
    void KeyHandled(WORD key, TShiftState shift);
    void ActivityChanged(bool active);
    // The form is closing, the world still there: the last shot and the end-state line.
    void Closing(const TMainSystem* world);

    // After the program: a recording is written (through a temporary file, so a failure
    // leaves an earlier recording of the same name as it was). False with the reason.
    bool Finish(std::string& problem);
    const std::string& EndLine() const { return endLine_; }
    // A replay that reached another world than its recording: the line that says at which
    // frame (the replay stopped there); empty when it did not.
    const std::string& Divergence() const { return divergence_; }
    bool TakesShots() const { return shots_.Enabled(); }
    // Shots were all written.
    bool ShotsOk() const { return shots_.Ok(); }

    const TRecording& Recording() const { return recording_; }

  private:
    // The recorded event list's next entry to replay.
    std::size_t nextEvent_ = 0;
    // The run replayed now and the frames of it already used.
    std::size_t run_ = 0;
    std::uint32_t usedOfRun_ = 0;

    TSessionMode mode_;
    std::string path_;
    TFrameShots shots_;
    TRecording recording_;
    std::string endLine_;
    std::string divergence_;
};

// The session of this run, or null for plain play; set before the program runs.
extern TPlaySession* PlaySession;

// The game's clock when it advances by the frame: frame n is drawn n/60 s after the start.
DWORD FrameClock();

// Sizes of the map and the archive the world will load, as a version 1 header keeps them.
void ReadDataSizes(std::uint32_t& mapSize, std::uint32_t& archiveSize);

// A data file the game reads, as it is here, and where it comes from: a path, or the name
// with "(built into the program)" or "(there is none)".
struct TDataFileHere {
    TDataFileMark Mark;
    std::string Where;
    // A built-in bitmap is marked as the file it was built from; the first recordings of this
    // version marked the resource's own bytes, and those still replay.
    std::optional<TDataFileMark> AsStored;

    bool Matches(const TDataFileMark& recorded) const { return Mark == recorded || AsStored == recorded; }
};
// Every data file the game reads: the map, the archive, the sheets, the background, the ice
// ball and the tune, each from where the game would take it.
std::vector<TDataFileHere> DataFilesHere();

namespace play_session::testing {

// Called after every frame just before its world check (null: none), so that a test can make
// a replay's world differ from its recording's.
void SetBeforeWorldCheck(std::function<void()> hook);

} // namespace play_session::testing
