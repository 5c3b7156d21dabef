// Recordings of play: the input every frame consumed, and the file they are kept in.
#pragma once

#include "platform/types.h"
#include "platform/win/keys.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The keys and buttons the world polls, one bit each in TInputRun::Keys. A key the world
// starts to poll must be added here (and the file version raised), or replays hold it up.
inline constexpr int kRecordedKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_CONTROL, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
inline constexpr int kRecordedKeyCount = int(std::size(kRecordedKeys));

// Consecutive frames that read the same cursor position and key states.
struct TInputRun {
    std::uint32_t Frames = 0;
    POINT Cursor{};
    std::uint8_t Keys = 0;
    friend bool operator==(const TInputRun&, const TInputRun&) = default;
};

// What happened between two frames: a key-down the shell handled, or the main window
// becoming inactive or active again.
enum class TReplayEventKind : std::uint8_t { KeyDown = 1, Deactivated = 2, Activated = 3 };

struct TReplayEvent {
    // The frame the event comes before (1 = before the first frame).
    std::uint32_t Frame = 0;
    TReplayEventKind Kind = TReplayEventKind::KeyDown;
    // Key-downs: the virtual key and the shift state's Shift, Alt and Ctrl bits.
    std::uint8_t Key = 0;
    std::uint8_t Shift = 0;
    friend bool operator==(const TReplayEvent&, const TReplayEvent&) = default;
};

// The version written; version 1 files (sizes instead of hashes, no world checks) still read.
inline constexpr std::uint16_t kRecordingVersion = 2;

// A data file the session read, by the name the game asks for it ("Parola.HMp", "Parola1",
// "Title.MID"), wherever it came from: its size and the content hash of its bytes (0 bytes
// when there was none).
struct TDataFileMark {
    std::string Name;
    std::uint32_t Size = 0;
    std::uint64_t Hash = 0;
    friend bool operator==(const TDataFileMark&, const TDataFileMark&) = default;
};

struct TRecording {
    std::uint16_t Version = kRecordingVersion;
    // Version 1: sizes of the map and the archive the recording was played on.
    std::uint32_t MapSize = 0;
    std::uint32_t ArchiveSize = 0;
    // Version 2: every data file the session read.
    std::vector<TDataFileMark> DataFiles;
    std::vector<TInputRun> Runs;
    // In frame order.
    std::vector<TReplayEvent> Events;
    // Version 2: the world check after each of the first WorldChecks.size() frames (all of
    // them, unless the recording ended inside a frame).
    std::vector<std::uint16_t> WorldChecks;

    std::uint32_t FrameCount() const;
    // Appends one frame's input, lengthening the last run when nothing changed.
    void AddFrame(POINT cursor, std::uint8_t keys);
    friend bool operator==(const TRecording&, const TRecording&) = default;
};

// Data files a version 2 header names at most, and the longest name.
inline constexpr std::size_t kMostDataFiles = 32;
inline constexpr std::size_t kLongestDataFileName = 63;
// Longest recording read: the frame counter is a signed 32-bit number.
inline constexpr std::uint32_t kMostRecordedFrames = 0x7FFFFFFFu;

// 64-bit FNV-1a of the bytes: the content hash a version 2 header keeps for each data file.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes);

// The file's bytes in the recording's version (the layout is in docs/recording-format.md).
std::vector<std::uint8_t> EncodeRecording(const TRecording& recording);

// Reads a recording; false with `problem` saying what is wrong and at which byte offset.
// Never reads outside `bytes`, and allocates no more than the bytes can describe.
bool DecodeRecording(std::span<const std::uint8_t> bytes, TRecording& recording, std::string& problem);
