// The map file's layout, kept once for the game's loader, the generator and the converter:
// the 388-byte header with its sizes and start record, the packed 10-byte cell, the flag bits.
#pragma once

#include "files/byte_order.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The cell record is read straight from the file, so the host must share its byte order.
static_assert(std::endian::native == std::endian::little, "map cells are stored little-endian");

namespace orvo_files {

inline constexpr std::size_t kMapHeaderSize = 388;
// The two sizes, signed 32-bit: columns, then rows.
inline constexpr std::size_t kMapWidthOffset = 328;
inline constexpr std::size_t kMapHeightOffset = 332;
// More cells than this is no map of ours; it also keeps every world-pixel formula of the
// scene drawing inside 32 bits.
inline constexpr std::uint64_t kMapMaxCells = std::uint64_t(1) << 25;

using TMapHeader = std::array<std::uint8_t, kMapHeaderSize>;

// The header's bytes outside the two sizes mean nothing to the loader, so the start lives
// there: a mark, then the character's world position (its X and foot line Y) as two signed
// 32-bit integers. A header without the mark gives no start, which keeps every map written
// before the record (the town among them) as it was.
inline constexpr std::size_t kMapStartOffset = 336;
inline constexpr std::array<std::uint8_t, 4> kMapStartMark{'S', 'T', 'R', 'T'};
inline constexpr std::size_t kMapStartXOffset = kMapStartOffset + kMapStartMark.size();
inline constexpr std::size_t kMapStartYOffset = kMapStartXOffset + 4;
inline constexpr std::size_t kMapStartSize = kMapStartMark.size() + 8;
static_assert(kMapHeightOffset == kMapWidthOffset + 4, "the sizes stand side by side");
static_assert(kMapStartOffset >= kMapHeightOffset + 4 && kMapStartOffset + kMapStartSize <= kMapHeaderSize,
              "the start record lies in the header's free bytes");

constexpr std::int32_t MapHeaderInt(const TMapHeader& header, std::size_t offset)
{
    return std::int32_t(LoadLe32(header.data() + offset));
}

constexpr void SetMapHeaderInt(TMapHeader& header, std::size_t offset, std::int32_t value)
{
    StoreLe32(header.data() + offset, std::uint32_t(value));
}

// The Flags bits. The walking rule reads two: a crossing may always be entered, a fence-off
// never, unless it is a crossing too (flag kinds 5 and 6). The others are kinds the game can
// test and nothing uses; bits 6 and 7 are free.
inline constexpr std::uint8_t kFlagKinds1To3 = 3; // a two-bit kind, 1 to 3
inline constexpr std::uint8_t kFlagKind4 = 4;
inline constexpr std::uint8_t kFlagCrossing = 8;
inline constexpr std::uint8_t kFlagFenceOff = 16;
inline constexpr std::uint8_t kFlagKind7 = 32;

// The level byte holds the ground's height in steps; the game keeps it to 0..10.
inline constexpr int kMapMaxLevel = 10;

#pragma pack(push, 1)
// One cell, identical in memory and in the file.
struct TMapCell {
    std::int16_t Ground;    // catalogue index
    std::int16_t Overlay;   // catalogue index, 0 or below for none
    std::int16_t ExtraWord; // carried, not interpreted
    std::uint8_t ExtraByte; // carried, not interpreted
    std::uint8_t Flags;
    std::uint8_t Level;     // elevation in height steps
    std::uint8_t DoorState; // 0 closed, above 0 open; the loader closes every door
};
#pragma pack(pop)

static_assert(sizeof(TMapCell) == 10, "a map cell is 10 bytes in the file");
static_assert(offsetof(TMapCell, Overlay) == 2 && offsetof(TMapCell, ExtraWord) == 4);
static_assert(offsetof(TMapCell, ExtraByte) == 6 && offsetof(TMapCell, Flags) == 7);
static_assert(offsetof(TMapCell, Level) == 8 && offsetof(TMapCell, DoorState) == 9);

} // namespace orvo_files
