// Standard MIDI file bytes for tests: chunks, events, and a short tune of a few notes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace midi_bytes {

using Bytes = std::vector<std::uint8_t>;

struct Event {
    std::uint32_t delta = 0;
    Bytes bytes; // status (or none, for running status) and data
};

Bytes VarLen(std::uint32_t value);
Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division);
// An MTrk chunk of the events, with an end-of-track event appended unless told otherwise.
Bytes Track(const std::vector<Event>& events, bool endOfTrack = true);
Bytes Chunk(const char id[4], const Bytes& body);
Bytes Join(const std::vector<Bytes>& parts);
// A header and one track chunk per entry.
Bytes File(std::uint16_t format, std::uint16_t division, const std::vector<std::vector<Event>>& tracks);

Bytes TempoEvent(std::uint32_t usPerQuarter);
Bytes NoteOn(int channel, int key, int velocity);
Bytes NoteOff(int channel, int key);

// Four piano notes, an eighth note each at 120 bpm (480 ticks per quarter): one second.
Bytes ShortTune();
inline constexpr std::int64_t kShortTuneUs = 1'000'000;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // `name` in this folder, written as the engine would name it: folder, "\", name.
    std::string EngineName(const std::string& name) const { return path_.string() + "\\" + name; }

  private:
    std::filesystem::path path_;
};

} // namespace midi_bytes
