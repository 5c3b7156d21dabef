// Note names as MIDI key numbers (middle C = C4 = 60) and note lengths in ticks, for writing the score.
#pragma once

#include <cstdint>

namespace tunegen {

inline constexpr std::uint32_t kTicksPerQuarter = 480;

// Lengths: eighth, quarter, dotted quarter, half, dotted half.
inline constexpr std::uint32_t e = kTicksPerQuarter / 2;
inline constexpr std::uint32_t q = kTicksPerQuarter;
inline constexpr std::uint32_t dq = q + e;
inline constexpr std::uint32_t h = 2 * q;
inline constexpr std::uint32_t dh = 3 * q;

constexpr std::uint8_t Key(int semitoneAboveC, int octave)
{
    return std::uint8_t(12 * (octave + 1) + semitoneAboveC);
}

// The tune stays within the white keys: its mode, D dorian, has no sharps or flats.
inline constexpr std::uint8_t D2 = Key(2, 2), E2 = Key(4, 2), F2 = Key(5, 2), G2 = Key(7, 2), A2 = Key(9, 2);
inline constexpr std::uint8_t C2 = Key(0, 2), B2 = Key(11, 2);
inline constexpr std::uint8_t C3 = Key(0, 3), D3 = Key(2, 3), E3 = Key(4, 3), F3 = Key(5, 3), G3 = Key(7, 3);
inline constexpr std::uint8_t A3 = Key(9, 3), B3 = Key(11, 3);
inline constexpr std::uint8_t C4 = Key(0, 4), D4 = Key(2, 4), E4 = Key(4, 4), F4 = Key(5, 4), G4 = Key(7, 4);
inline constexpr std::uint8_t A4 = Key(9, 4), B4 = Key(11, 4);
inline constexpr std::uint8_t C5 = Key(0, 5), D5 = Key(2, 5), E5 = Key(4, 5), F5 = Key(5, 5), G5 = Key(7, 5);
inline constexpr std::uint8_t A5 = Key(9, 5), B5 = Key(11, 5);
inline constexpr std::uint8_t C6 = Key(0, 6), D6 = Key(2, 6);

} // namespace tunegen
