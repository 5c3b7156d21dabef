// The one line a recording or a replay ends with: enough of the world's state to tell two
// runs of the same input apart.
#pragma once

#include <cstdint>
#include <string>

class TMainSystem;

// "frame 600, view (1584, 1394), character (1512.50, 1403.25) facing left, pose 7, actors 4"
// from the world globals and `world` (which may be null: no world was built).
std::string EndStateLine(const TMainSystem* world);

// A 16-bit summary of the world after a frame: the frame count, the view, and every live
// actor's slot, kind, image, exact place and (for a person) facing and pose. Two runs whose
// worlds differ have the same check once in 65 536 frames.
std::uint16_t WorldCheck(const TMainSystem* world);
