// The archive's contents: the shadow first, then one image set of 20 frames per character.
#pragma once

#include "frame.h"
#include "outfit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace chargen {

// Entries are counted from 1, as the game loads them; entry k lands in object slot k − 1.
inline constexpr int kShadowEntry = 1;
inline constexpr int kArchiveEntries = 181;

// Image set s fills entries 20 × s + 2 .. 20 × s + 21.
constexpr int EntryOf(int imageSet, int index)
{
    return imageSet * 20 + 2 + index;
}

std::vector<Frame> BuildImageSet(const Outfit& outfit);

// Element k − 1 is entry k; an empty optional is an empty entry.
std::vector<std::optional<Frame>> BuildArchiveEntries();

// The whole archive file.
std::vector<std::uint8_t> BuildArchive();

} // namespace chargen
