// Encoding of tracks and the file header of a standard MIDI file.
#include "midi_writer.h"

#include <algorithm>
#include <stdexcept>

namespace tunegen {
namespace {

// Builds the bytes of a standard MIDI file in memory. The event methods check their values, encode
// each event as a complete message and store it with its absolute tick and a rank, so calls may
// come in any time order. Encode sorts the events, turns ticks into delta times, drops repeated
// status bytes and wraps the result in a chunk; WriteMidiFile puts the file header before the
// chunks. Values that do not fit the format throw std::invalid_argument.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;

// The channel is or-ed into the low four bits of the status byte. A larger one would spill into
// the message type: 0x90 with channel 32 becomes 0xB0, a control change.
void CheckChannel(std::uint8_t channel)
{
    if (channel > 15)
        throw std::invalid_argument("MIDI channel out of range");
}

// The high bit marks a status byte, so a data byte must keep it clear.
void CheckData(std::uint8_t value)
{
    if (value > 0x7F)
        throw std::invalid_argument("MIDI data byte out of range");
}

// MIDI files store integers high byte first, whatever the machine's own order; 6 becomes 00 00 00
// 06.
void Append32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

void Append16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

} // namespace

void AppendVarLen(Bytes& out, std::uint32_t value)
{
    if (value > 0x0FFFFFFF)
        throw std::invalid_argument("value too large for a MIDI variable-length quantity");
    // Four groups of seven bits hold the 28 bits allowed above.
    std::uint8_t groups[4];
    int count = 0;
    // Groups are collected lowest first and written in reverse: 480 gives 0x60 and 0x03, written
    // as 83 60. The loop runs at least once, so zero still yields a byte.
    do {
        groups[count++] = std::uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(std::uint8_t(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void MidiTrack::Add(std::uint32_t tick, Rank rank, Bytes bytes)
{
    // Keeps endTick_ at or after every event, which Encode relies on for its last delta.
    endTick_ = std::max(endTick_, tick);
    events_.push_back(Event{tick, rank, std::move(bytes)});
}

void MidiTrack::AddMeta(std::uint32_t tick, std::uint8_t type, const Bytes& data)
{
    Bytes bytes{kMeta, type};
    AppendVarLen(bytes, std::uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(tick, Rank::Meta, std::move(bytes));
}

void MidiTrack::TrackName(std::uint32_t tick, std::string_view name)
{
    AddMeta(tick, kMetaTrackName, Bytes(name.begin(), name.end()));
}

void MidiTrack::Tempo(std::uint32_t tick, std::uint32_t microsPerQuarter)
{
    // The event has three bytes for the tempo. At 96 beats a minute a quarter lasts 625000
    // microseconds, stored as 09 89 68.
    if (microsPerQuarter == 0 || microsPerQuarter > 0xFFFFFF)
        throw std::invalid_argument("tempo out of range");
    AddMeta(tick, kMetaTempo,
            Bytes{std::uint8_t(microsPerQuarter >> 16), std::uint8_t(microsPerQuarter >> 8),
                  std::uint8_t(microsPerQuarter)});
}

void MidiTrack::TimeSignature(std::uint32_t tick, std::uint8_t numerator, std::uint8_t denominatorPower)
{
    // A 3/4 bar is numerator 3 and power 2, stored as 03 02 18 08.
    AddMeta(tick, kMetaTimeSignature, Bytes{numerator, denominatorPower, 24, 8});
}

void MidiTrack::ProgramChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t program)
{
    CheckChannel(channel);
    CheckData(program);
    Add(tick, Rank::Setting, Bytes{std::uint8_t(kProgramChange | channel), program});
}

void MidiTrack::ControlChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value)
{
    CheckChannel(channel);
    CheckData(controller);
    CheckData(value);
    Add(tick, Rank::Setting, Bytes{std::uint8_t(kControlChange | channel), controller, value});
}

void MidiTrack::Note(std::uint32_t start, std::uint32_t length, std::uint8_t channel, std::uint8_t key,
                     std::uint8_t velocity)
{
    CheckChannel(channel);
    CheckData(key);
    CheckData(velocity);
    // A note-on of velocity 0 would itself be read as a note-off.
    if (velocity == 0 || length == 0)
        throw std::invalid_argument("a note needs a velocity and a length");
    Add(start, Rank::NoteOn, Bytes{std::uint8_t(kNoteOn | channel), key, velocity});
    // 64 is the usual release velocity where none is measured.
    Add(start + length, Rank::NoteOff, Bytes{std::uint8_t(kNoteOff | channel), key, 64});
}

void MidiTrack::EndAt(std::uint32_t tick)
{
    endTick_ = std::max(endTick_, tick);
}

Bytes MidiTrack::Encode() const
{
    // Sorting pointers leaves events_ as it was, so a track can be encoded again or extended
    // afterwards.
    std::vector<const Event*> order;
    order.reserve(events_.size());
    for (const Event& e : events_)
        order.push_back(&e);
    // Stable, so events of one tick and rank keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [](const Event* a, const Event* b) {
        return a->tick != b->tick ? a->tick < b->tick : a->rank < b->rank;
    });

    Bytes body;
    std::uint32_t now = 0;
    std::uint8_t runningStatus = 0; // none
    for (const Event* e : order) {
        // The sort ensures that this difference never drops below zero. A gap above 0x0FFFFFFF
        // ticks makes AppendVarLen throw.
        AppendVarLen(body, e->tick - now);
        now = e->tick;
        const std::uint8_t status = e->bytes.front();
        if (status == kMeta) {
            // Meta events cancel running status: the next channel event states its status again.
            runningStatus = 0;
            body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        } else if (status == runningStatus) {
            // The status byte is left out as the reader still holds it: a second note-on in the
            // same channel needs just its delta, key and velocity.
            body.insert(body.end(), e->bytes.begin() + 1, e->bytes.end());
        } else {
            runningStatus = status;
            body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        }
    }
    AppendVarLen(body, endTick_ - now);
    body.insert(body.end(), {kMeta, kMetaEndOfTrack, 0});

    Bytes chunk{'M', 'T', 'r', 'k'};
    // The length covers the body alone, without the eight bytes of chunk type and length, so the
    // body has to be complete first.
    Append32(chunk, std::uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes WriteMidiFile(std::uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks)
{
    if (tracks.empty() || tracks.size() > 0xFFFF)
        throw std::invalid_argument("a MIDI file holds 1 to 65535 tracks");
    // The top bit of this field would switch it to SMPTE time, so 0x7FFF is the limit.
    if (ticksPerQuarter == 0 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("ticks per quarter note out of range");
    Bytes file{'M', 'T', 'h', 'd'};
    // The header's length: three 16-bit fields follow.
    Append32(file, 6);
    Append16(file, 1); // format 1: simultaneous tracks, the first one carries the tempo map
    Append16(file, std::uint16_t(tracks.size()));
    Append16(file, ticksPerQuarter);
    for (const MidiTrack& track : tracks) {
        const Bytes chunk = track.Encode();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace tunegen
