// An instrument of the soundfont, as a channel selects it: bank and program.
#pragma once

#include <compare>

namespace platform::dmusic {

struct PresetId {
    int bank = 0; // 128 is the drum kits' bank
    int program = 0;

    friend auto operator<=>(const PresetId&, const PresetId&) = default;
};

} // namespace platform::dmusic
