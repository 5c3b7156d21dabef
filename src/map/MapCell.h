// The map file's fixed layout: the 388-byte header and the packed 10-byte cell record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The cell record is read straight from the file, so the host must share its byte order.
static_assert(std::endian::native == std::endian::little, "map cells are stored little-endian");

inline constexpr std::size_t kMapHeaderSize = 388;
inline constexpr std::size_t kMapWidthOffset = 328;
inline constexpr std::size_t kMapHeightOffset = 332;

// Layer numbers by which GetCell and SetCell address a cell's fields; 7 is the Marks byte,
// which lives beside the cells rather than in them.
enum TMapLayer : std::uint8_t {
    LayerGround = 0,
    LayerLevel = 1,
    LayerDoorState = 2,
    LayerOverlay = 3,
    LayerExtraWord = 4,
    LayerExtraByte = 5,
    LayerFlags = 6,
    LayerMarks = 7,
};

// The Flags bits the walking rule reads: a crossing may always be entered, a fence-off never,
// unless it is a crossing too (flag kinds 5 and 6).
inline constexpr std::uint8_t kFlagCrossing = 8;
inline constexpr std::uint8_t kFlagFenceOff = 16;

#pragma pack(push, 1)
// One cell, identical in memory and in the file.
struct TMapCell {
    std::int16_t Ground;    // layer 0: catalogue index
    std::int16_t Overlay;   // layer 3: catalogue index, 0 or below for none
    std::int16_t ExtraWord; // layer 4: carried, not interpreted
    std::uint8_t ExtraByte; // layer 5: carried, not interpreted
    std::uint8_t Flags;     // layer 6
    std::uint8_t Level;     // layer 1: elevation in height steps
    std::uint8_t DoorState; // layer 2: 0 closed, above 0 open
};
#pragma pack(pop)

static_assert(sizeof(TMapCell) == 10, "a map cell is 10 bytes in the file");
static_assert(offsetof(TMapCell, Overlay) == 2 && offsetof(TMapCell, ExtraWord) == 4);
static_assert(offsetof(TMapCell, ExtraByte) == 6 && offsetof(TMapCell, Flags) == 7);
static_assert(offsetof(TMapCell, Level) == 8 && offsetof(TMapCell, DoorState) == 9);
