// The start record a map file may carry in its header: where the character starts.
#pragma once

#include "map/MapCell.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

// The header's bytes outside the two sizes mean nothing to the loader, so the start lives
// there: a mark, then the character's world position (its X and foot line Y) as two
// little-endian 32-bit integers. A header without the mark gives no start, which keeps every
// map written before the record (the town among them) as it was.
inline constexpr std::size_t kMapStartOffset = 336;
inline constexpr std::array<std::uint8_t, 4> kMapStartMark{'S', 'T', 'R', 'T'};
inline constexpr std::size_t kMapStartSize = kMapStartMark.size() + 8;
static_assert(kMapStartOffset >= kMapHeightOffset + 4 && kMapStartOffset + kMapStartSize <= kMapHeaderSize,
              "the start record lies in the header's free bytes");

using TMapHeader = std::array<std::uint8_t, kMapHeaderSize>;

inline std::optional<POINT> ReadMapStart(const TMapHeader& header)
{
    if (std::memcmp(header.data() + kMapStartOffset, kMapStartMark.data(), kMapStartMark.size()) != 0)
        return std::nullopt;
    std::int32_t x;
    std::int32_t y;
    std::memcpy(&x, header.data() + kMapStartOffset + 4, sizeof(x));
    std::memcpy(&y, header.data() + kMapStartOffset + 8, sizeof(y));
    return POINT{x, y};
}

inline void WriteMapStart(TMapHeader& header, POINT start)
{
    const std::int32_t x = start.x;
    const std::int32_t y = start.y;
    std::memcpy(header.data() + kMapStartOffset, kMapStartMark.data(), kMapStartMark.size());
    std::memcpy(header.data() + kMapStartOffset + 4, &x, sizeof(x));
    std::memcpy(header.data() + kMapStartOffset + 8, &y, sizeof(y));
}

// Zeroes the record: the header then gives no start.
inline void ClearMapStart(TMapHeader& header)
{
    std::memset(header.data() + kMapStartOffset, 0, kMapStartSize);
}
