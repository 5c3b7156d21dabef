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

struct TRecording {
    // Sizes of the map and the archive the recording was played on.
    std::uint32_t MapSize = 0;
    std::uint32_t ArchiveSize = 0;
    std::vector<TInputRun> Runs;
    // In frame order.
    std::vector<TReplayEvent> Events;

    std::uint32_t FrameCount() const;
    // Appends one frame's input, lengthening the last run when nothing changed.
    void AddFrame(POINT cursor, std::uint8_t keys);
    friend bool operator==(const TRecording&, const TRecording&) = default;
};

inline constexpr std::uint16_t kRecordingVersion = 1;
// Longest recording read: the frame counter is a signed 32-bit number.
inline constexpr std::uint32_t kMostRecordedFrames = 0x7FFFFFFFu;

// The file's bytes (the layout is in docs/recording-format.md).
std::vector<std::uint8_t> EncodeRecording(const TRecording& recording);

// Reads a recording; false with `problem` saying what is wrong and at which byte offset.
// Never reads outside `bytes`, and allocates no more than the bytes can describe.
bool DecodeRecording(std::span<const std::uint8_t> bytes, TRecording& recording, std::string& problem);
