// The frame counter: frames run since the main form was created. The shell advances it before
// each frame; the map's tile animation and the character's drawing read it.
#pragma once

#include <cstdint>

inline std::int32_t FrameCount = 0;
