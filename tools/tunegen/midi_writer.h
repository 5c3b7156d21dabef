// A small standard MIDI file writer: tracks of timed events, encoded with delta times and running status.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tunegen {

using Bytes = std::vector<std::uint8_t>;

// Appends a variable-length quantity: seven bits per byte, most significant first, the high bit set on
// every byte but the last. Values above 0x0FFFFFFF do not fit the format.
void AppendVarLen(Bytes& out, std::uint32_t value);

// One track of events placed at absolute tick positions; Encode turns them into an MTrk chunk.
class MidiTrack {
  public:
    void TrackName(std::uint32_t tick, std::string_view name);
    void Tempo(std::uint32_t tick, std::uint32_t microsPerQuarter);
    // Denominator as a power of two (2 = quarter notes); clocks per metronome click and 32nds per quarter
    // take their usual values (24 and 8).
    void TimeSignature(std::uint32_t tick, std::uint8_t numerator, std::uint8_t denominatorPower);
    void ProgramChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t program);
    void ControlChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
    // A note-on at start and its note-off length ticks later.
    void Note(std::uint32_t start, std::uint32_t length, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity);
    // The track ends at this tick, or at its last event if that is later.
    void EndAt(std::uint32_t tick);

    // The whole chunk: "MTrk", its length, the events in time order and the end-of-track event.
    Bytes Encode() const;

  private:
    // At one tick, meta events come first, then controller and program settings, then note-offs, then
    // note-ons, so a key struck again at the moment it is released sounds again.
    enum class Rank : std::uint8_t { Meta, Setting, NoteOff, NoteOn };
    struct Event {
        std::uint32_t tick;
        Rank rank;
        Bytes bytes; // status byte first; meta events as FF type length data
    };
    void Add(std::uint32_t tick, Rank rank, Bytes bytes);
    void AddMeta(std::uint32_t tick, std::uint8_t type, const Bytes& data);

    std::vector<Event> events_;
    std::uint32_t endTick_ = 0;
};

// A format 1 file: the MThd header with the track count and ticks per quarter note, then each track.
Bytes WriteMidiFile(std::uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks);

} // namespace tunegen
