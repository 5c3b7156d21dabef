// The one uniform random generator the actors draw from, seeded with a constant so that every
// run replays the same sequence.
#pragma once

#include <cstdint>

// A uniform integer in 0 .. count - 1; 0 when count is 0 or less.
std::int32_t RandomBelow(std::int32_t count);

// Starts the sequence again from the constant seed (tests and replays).
void RestartRandom();
