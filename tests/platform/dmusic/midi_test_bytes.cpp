// Builds standard MIDI files byte by byte for the tests.
#include "platform/dmusic/midi_test_bytes.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace midi_bytes {
namespace {

// Assembles MIDI files from the inside out: events become a track body with variable-length
// deltas, Chunk puts an id and length before it, and File joins the header and the tracks.
// Multi-byte numbers are written high byte first, as MIDI files require. Contents are not checked,
// which lets the tests build malformed files with the same functions. WriteFile and ScratchFolder
// put such bytes on disk.
void PutU16(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void PutU32(Bytes& out, std::uint32_t v)
{
    PutU16(out, v >> 16);
    PutU16(out, v & 0xFFFF);
}

} // namespace

Bytes VarLen(std::uint32_t value)
{
    // Built from the low end: seven bits a byte, with the top bit set on all but the last. 480
    // gives 0x60 first and then 0x83 before it, so 83 60; 0 still gives one byte.
    Bytes out{std::uint8_t(value & 0x7F)};
    while (value >>= 7)
        out.insert(out.begin(), std::uint8_t(0x80 | (value & 0x7F)));
    return out;
}

Bytes Chunk(const char id[4], const Bytes& body)
{
    Bytes out(id, id + 4);
    // The length covers the body alone, not the eight bytes of id and length.
    PutU32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division)
{
    Bytes body;
    PutU16(body, format);
    PutU16(body, tracks);
    PutU16(body, division);
    return Chunk("MThd", body);
}

Bytes Track(const std::vector<Event>& events, bool endOfTrack)
{
    Bytes body;
    for (const Event& e : events) {
        Bytes delta = VarLen(e.delta);
        body.insert(body.end(), delta.begin(), delta.end());
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    if (endOfTrack)
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return Chunk("MTrk", body);
}

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes File(std::uint16_t format, std::uint16_t division, const std::vector<std::vector<Event>>& tracks)
{
    std::vector<Bytes> parts{Header(format, std::uint16_t(tracks.size()), division)};
    for (const auto& t : tracks)
        parts.push_back(Track(t));
    return Join(parts);
}

Bytes TempoEvent(std::uint32_t usPerQuarter)
{
    // The tempo has three bytes, so bits above the 24th are dropped; 500'000 is written as 07 A1
    // 20.
    return {0xFF,
            0x51,
            0x03,
            std::uint8_t(usPerQuarter >> 16),
            std::uint8_t(usPerQuarter >> 8),
            std::uint8_t(usPerQuarter)};
}

Bytes NoteOn(int channel, int key, int velocity)
{
    // The channel is merged into the low four bits of the status, so it must be 0 to 15; a larger
    // one would alter the message kind.
    return {std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)};
}

Bytes NoteOff(int channel, int key)
{
    return {std::uint8_t(0x80 | channel), std::uint8_t(key), 0x40};
}

Bytes ShortTune()
{
    std::vector<Event> events{{0, {0xC0, 0x00}}}; // acoustic grand piano
    for (int key : {60, 64, 67, 72}) {
        events.push_back({0, NoteOn(0, key, 110)});
        events.push_back({240, NoteOff(0, key)});
    }
    return File(0, 480, {events});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter does so for
    // folders within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("orvo-music-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failed removal instead of throwing, which would end
    // the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace midi_bytes
