// The town of Parola, built piece by piece.
#pragma once

#include "town_grid.h"

namespace mapgen {

inline constexpr int kParolaWidth = 120;
inline constexpr int kParolaHeight = 120;

TTownGrid BuildParola();

} // namespace mapgen
