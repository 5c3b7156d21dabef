// The one line a recording or a replay ends with: enough of the world's state to tell two
// runs of the same input apart.
#pragma once

#include <string>

class TMainSystem;

// "frame 600, view (1584, 1394), character (1512.50, 1403.25) facing left, pose 7, actors 4"
// from the world globals and `world` (which may be null: no world was built).
std::string EndStateLine(const TMainSystem* world);
