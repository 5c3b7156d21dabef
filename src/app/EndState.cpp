// The end-state line and the world check.
#include "app/EndState.h"

#include "actors/OvPerson.h"
#include "world/OvMain.h"

#include <cstdio>
#include <cstring>

namespace {

// Boils the world down to something two runs can be compared by: a readable line and a 16-bit
// number. Both begin with the frame and view globals and accept a null world. The line describes
// the person in the player's slot and counts the live actors; the check feeds the slots in order
// through one running hash, so the order of its words is part of the result.
const char* FacingName(std::uint8_t facing)
{
    static const char* const kNames[] = {"left",      "down",     "up",         "right",   "up-left",
                                         "down-left", "up-right", "down-right", "standing"};
    return facing < std::size(kNames) ? kNames[facing] : "unknown";
}

// FNV-1a over 32-bit words: the world check only has to tell two runs apart, not resist anyone.
class TStateHash {
  public:
    void Add(std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i) {
            // Low byte first by shifting, so the result does not depend on the machine's byte
            // order.
            hash_ ^= std::uint8_t(word >> (8 * i));
            hash_ *= 0x100000001B3u;
        }
    }
    void Add(float value)
    {
        std::uint32_t word;
        // The float's bits are hashed, so a difference too small for the line's two decimals still
        // counts.
        std::memcpy(&word, &value, sizeof word);
        Add(word);
    }
    std::uint16_t Folded() const { return std::uint16_t(hash_ ^ (hash_ >> 16) ^ (hash_ >> 32) ^ (hash_ >> 48)); }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

} // namespace

std::uint16_t WorldCheck(const TMainSystem* world)
{
    TStateHash hash;
    hash.Add(std::uint32_t(FrameCount));
    hash.Add(std::uint32_t(ViewX));
    hash.Add(std::uint32_t(ViewY));
    if (!world)
        return hash.Folded();
    for (std::size_t slot = 0; slot < world->Actors.size(); ++slot) {
        const TMirage* actor = world->Actors[slot].get();
        if (!actor)
            continue;
        // Empty slots add nothing, so the slot number is what tells an actor in slot 3 from the
        // same one in slot 5.
        hash.Add(std::uint32_t(slot));
        hash.Add(std::uint32_t(actor->Kind));
        hash.Add(std::uint32_t(actor->Image));
        hash.Add(actor->ExactX);
        hash.Add(actor->ExactY);
        if (const auto* person = dynamic_cast<const TPerson*>(actor)) {
            hash.Add(std::uint32_t(person->Facing));
            hash.Add(std::uint32_t(person->ShownIndex()));
        }
    }
    return hash.Folded();
}

std::string EndStateLine(const TMainSystem* world)
{
    char line[256];
    int used = std::snprintf(line, sizeof(line), "frame %d, view (%d, %d)", FrameCount, ViewX, ViewY);
    if (!world) {
        std::snprintf(line + used, sizeof(line) - std::size_t(used), ", no world");
        return line;
    }
    int actors = 0;
    for (const auto& actor : world->Actors)
        actors += actor != nullptr;
    // An index out of range, an empty slot or an actor that is no person all end as null here.
    const auto* person = PlayerSlot >= 0 && PlayerSlot < kActorSlotCount
                             ? dynamic_cast<const TPerson*>(world->Actors[std::size_t(PlayerSlot)].get())
                             : nullptr;
    if (person)
        used += std::snprintf(line + used, sizeof(line) - std::size_t(used),
                              ", character (%.2f, %.2f) facing %s, pose %d", double(person->ExactX),
                              double(person->ExactY), FacingName(person->Facing), int(person->ShownIndex()));
    else
        used += std::snprintf(line + used, sizeof(line) - std::size_t(used), ", no character");
    std::snprintf(line + used, sizeof(line) - std::size_t(used), ", actors %d", actors);
    return line;
}
