// The start record a map file may carry in its header: where the character starts.
#pragma once

#include "map/MapCell.h"
#include "platform/types.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// Where the record lies and how it is marked is the file's (files/map_format.h).
using orvo_files::kMapStartMark;
using orvo_files::kMapStartOffset;
using orvo_files::kMapStartSize;

inline std::optional<POINT> ReadMapStart(const TMapHeader& header)
{
    if (!std::equal(kMapStartMark.begin(), kMapStartMark.end(), header.begin() + kMapStartOffset))
        return std::nullopt;
    return POINT{orvo_files::MapHeaderInt(header, orvo_files::kMapStartXOffset),
                 orvo_files::MapHeaderInt(header, orvo_files::kMapStartYOffset)};
}

inline void WriteMapStart(TMapHeader& header, POINT start)
{
    std::copy(kMapStartMark.begin(), kMapStartMark.end(), header.begin() + kMapStartOffset);
    orvo_files::SetMapHeaderInt(header, orvo_files::kMapStartXOffset, start.x);
    orvo_files::SetMapHeaderInt(header, orvo_files::kMapStartYOffset, start.y);
}

// Zeroes the record: the header then gives no start.
inline void ClearMapStart(TMapHeader& header)
{
    std::fill_n(header.begin() + kMapStartOffset, kMapStartSize, std::uint8_t(0));
}
