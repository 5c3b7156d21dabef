// SoundFont 2 files in memory: the RIFF form read into its preset, instrument and sample
// records and the sample data, and written back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sf2subset {

// The file is not a SoundFont 2 this reader takes; the message says where it goes wrong.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Name = std::array<char, 20>; // as stored: padded with zeros, not always terminated

// The records of the pdta list, field for field. Each list ends in a terminal record whose
// indices close the last real record's range; the reader keeps it and the writer expects it.
struct PresetHeader { // phdr, 38 bytes
    static constexpr std::size_t kSize = 38;
    Name name{};
    std::uint16_t program = 0;
    std::uint16_t bank = 0;
    std::uint16_t firstZone = 0;
    std::uint32_t library = 0;
    std::uint32_t genre = 0;
    std::uint32_t morphology = 0;
};

struct Zone { // pbag and ibag, 4 bytes
    static constexpr std::size_t kSize = 4;
    std::uint16_t firstGenerator = 0;
    std::uint16_t firstModulator = 0;
};

struct Modulator { // pmod and imod, 10 bytes
    static constexpr std::size_t kSize = 10;
    std::uint16_t source = 0;
    std::uint16_t destination = 0;
    std::int16_t amount = 0;
    std::uint16_t amountSource = 0;
    std::uint16_t transform = 0;
};

struct Generator { // pgen and igen, 4 bytes
    static constexpr std::size_t kSize = 4;
    // The generators whose amount is an index into the next level down.
    static constexpr std::uint16_t kInstrument = 41;
    static constexpr std::uint16_t kSampleId = 53;
    std::uint16_t oper = 0;
    std::uint16_t amount = 0; // signed, unsigned or a key range, by the operator
};

struct InstrumentHeader { // inst, 22 bytes
    static constexpr std::size_t kSize = 22;
    Name name{};
    std::uint16_t firstZone = 0;
};

struct SampleHeader { // shdr, 46 bytes
    static constexpr std::size_t kSize = 46;
    // Samples whose data lives in a synthesiser's memory rather than in the file.
    static constexpr std::uint16_t kRomFlag = 0x8000;
    static constexpr std::uint16_t kMono = 1;
    Name name{};
    std::uint32_t start = 0; // in sample points from the start of the smpl chunk
    std::uint32_t end = 0;   // one past the last point
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
    std::uint32_t sampleRate = 0;
    std::uint8_t originalKey = 0;
    std::int8_t correction = 0;
    std::uint16_t link = 0; // the other half of a stereo pair
    std::uint16_t type = 0;
};

struct SoundFont {
    std::vector<std::uint8_t> info;    // the INFO list's body, kept as it is
    std::vector<std::int16_t> samples; // smpl: 16-bit points
    std::vector<std::uint8_t> extra;   // sm24: the low byte of 24-bit points, or empty

    std::vector<PresetHeader> presets; // each list with its terminal record
    std::vector<Zone> presetZones;
    std::vector<Modulator> presetModulators;
    std::vector<Generator> presetGenerators;
    std::vector<InstrumentHeader> instruments;
    std::vector<Zone> instrumentZones;
    std::vector<Modulator> instrumentModulators;
    std::vector<Generator> instrumentGenerators;
    std::vector<SampleHeader> sampleHeaders;
};

// The whole file. Indices that point past their lists, or ranges that run backwards, are
// refused here, so whatever works on the records can follow them without checks.
SoundFont ReadSoundFont(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteSoundFont(const SoundFont& font);

// The zones' index ranges of record `i` in a list closed by its terminal record.
template <typename Header>
std::pair<std::size_t, std::size_t> ZoneRange(const std::vector<Header>& headers, std::size_t i)
{
    return {headers[i].firstZone, headers[i + 1].firstZone};
}

} // namespace sf2subset
