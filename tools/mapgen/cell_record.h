// The map file's fixed layout as the generator writes it: header offsets and the packed cell record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mapgen {

inline constexpr std::size_t kHeaderSize = 388;
inline constexpr std::size_t kWidthOffset = 328;
inline constexpr std::size_t kHeightOffset = 332;

// Flag bits of a cell. The game consults only these two; the others stay clear.
inline constexpr std::uint8_t kFlagAlwaysEnter = 8; // kind 5: enterable whatever the ground
inline constexpr std::uint8_t kFlagNeverEnter = 16; // kind 6: fenced off

#pragma pack(push, 1)
// One cell, little-endian, byte for byte as it lies in the file.
struct TCellRecord {
    std::int16_t Ground = 1;
    std::int16_t Overlay = 0;
    std::int16_t Spare = 0;
    std::uint8_t SpareByte = 0;
    std::uint8_t Flags = 0;
    std::uint8_t Level = 0;
    std::uint8_t DoorState = 0;
};
#pragma pack(pop)

static_assert(sizeof(TCellRecord) == 10, "a map cell is 10 bytes in the file");
static_assert(offsetof(TCellRecord, Overlay) == 2 && offsetof(TCellRecord, Spare) == 4);
static_assert(offsetof(TCellRecord, SpareByte) == 6 && offsetof(TCellRecord, Flags) == 7);
static_assert(offsetof(TCellRecord, Level) == 8 && offsetof(TCellRecord, DoorState) == 9);

} // namespace mapgen
