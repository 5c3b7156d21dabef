// Standard MIDI files: a bounds-checked reader that turns a file into one timed list of the
// channel messages a synthesiser plays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::dmusic {

// A channel message (note, pressure, controller, program, bend) or a system exclusive one,
// at its time from the start.
struct MidiEvent {
    std::int64_t timeUs = 0;
    std::uint8_t status = 0; // 0x80..0xEF: the message in the high nibble, the channel in the low;
                             // 0xF0: system exclusive
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;  // 0 for the one-byte messages (program, channel pressure)
    std::uint32_t sysEx = 0; // for 0xF0: its index in the song's sysEx

    friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};

struct MidiSong {
    std::vector<MidiEvent> events; // by time; at equal times by track, then in file order
    std::int64_t lengthUs = 0;     // when the last track ends
    // The bodies of system exclusive messages, between the F0 and the closing F7.
    std::vector<std::vector<std::uint8_t>> sysEx;
};

// Longer tunes are refused: this keeps a time in samples well inside 64 bits.
inline constexpr std::int64_t kMaxSongLengthUs = 24LL * 3600 * 1'000'000;

// Formats 0, 1 and 2 (2 is played like 1), metrical or SMPTE timing, running status, tempo
// changes; whole system exclusive messages are kept (split ones and escapes are skipped),
// meta events other than tempo and end of track are skipped, chunks of other kinds too.
// Empty for anything that is not a whole standard MIDI file.
std::optional<MidiSong> ReadStandardMidiFile(std::span<const std::uint8_t> bytes);

} // namespace platform::dmusic
