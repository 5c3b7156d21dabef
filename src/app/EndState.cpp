// The end-state line.
#include "app/EndState.h"

#include "actors/OvPerson.h"
#include "world/OvMain.h"

#include <cstdio>

namespace {

const char* FacingName(std::uint8_t facing)
{
    // Indexed by the TFacing codes, so the order must follow that enum; larger codes give
    // "unknown".
    static const char* const kNames[] = {"left",      "down",     "up",         "right",   "up-left",
                                         "down-left", "up-right", "down-right", "standing"};
    return facing < std::size(kNames) ? kNames[facing] : "unknown";
}

} // namespace

std::string EndStateLine(const TMainSystem* world)
{
    // `used` must stay below the buffer size, or the unsigned subtractions below would wrap. The
    // widest 32-bit numbers and floats need about 210 characters.
    char line[256];
    int used = std::snprintf(line, sizeof(line), "frame %d, view (%d, %d)", FrameCount, ViewX, ViewY);
    if (!world) {
        std::snprintf(line + used, sizeof(line) - std::size_t(used), ", no world");
        return line;
    }
    int actors = 0;
    for (const auto& actor : world->Actors)
        actors += actor != nullptr;
    // The range test guards the index; an empty slot or an actor that is no TPerson casts to null
    // and reads as "no character".
    const auto* person = PlayerSlot >= 0 && PlayerSlot < kActorSlotCount
                             ? dynamic_cast<const TPerson*>(world->Actors[std::size_t(PlayerSlot)].get())
                             : nullptr;
    // The pose printed is the image index: facing left on walk frame 3 gives 4 + 3 = 7, standing
    // gives 0 to 3.
    if (person)
        used += std::snprintf(line + used, sizeof(line) - std::size_t(used),
                              ", character (%.2f, %.2f) facing %s, pose %d", double(person->ExactX),
                              double(person->ExactY), FacingName(person->Facing), int(person->ShownIndex()));
    else
        used += std::snprintf(line + used, sizeof(line) - std::size_t(used), ", no character");
    std::snprintf(line + used, sizeof(line) - std::size_t(used), ", actors %d", actors);
    return line;
}
