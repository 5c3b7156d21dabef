// The title theme as data: sections of chords (one per bar) and the melody over them.
#pragma once

#include "pitches.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tunegen {

inline constexpr std::uint32_t kBeatsPerBar = 3;
inline constexpr std::uint32_t kBarTicks = kBeatsPerBar * kTicksPerQuarter;

inline constexpr std::uint8_t kRest = 0;

struct ScoreNote {
    std::uint8_t key; // kRest for silence
    std::uint32_t length;
};

struct Chord {
    std::string_view name;
    std::uint8_t root;               // the bass note, in the second octave
    std::uint8_t third;              // 3 for minor, 4 for major, in semitones above the root
    std::array<std::uint8_t, 3> pad; // the sustained voicing around middle C, voice-led from chord to chord
};

// Who carries the melody in a section.
enum class Lead : std::uint8_t { None, Flute, Oboe, FluteWithCelesta };

// How the harp, strings and bass play a section's chords.
enum class Accompaniment : std::uint8_t {
    Arpeggio,  // harp in rising and falling eighths, held strings, bass on beats one and three
    FinalChord // one rolled harp chord, strings and bass held until the section ends
};

struct Section {
    std::string_view name;
    std::uint16_t beatsPerMinute;
    Lead lead;
    Accompaniment accompaniment;
    std::vector<Chord> chords; // one per bar, except a final chord, held over all of the section's bars
    std::uint32_t bars;
    std::vector<ScoreNote> melody; // exactly bars * kBarTicks long, rests included
};

// Intro, A, A', B, A and a slowing ending on the tonic chord.
const std::vector<Section>& TitleScore();

// Silence after the last note, so the final chord and the reverb can fade before the tune ends.
inline constexpr std::uint32_t kRingOutTicks = kBarTicks;

} // namespace tunegen
