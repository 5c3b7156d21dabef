// A house shown opened up: its upper room, with floor, furniture and a fire, in place of the roof.
#pragma once

#include "town_grid.h"

namespace mapgen {

// A timber-framed house over the footprint (columns c0.., rows r0..) with its door in the front row.
// The overlay layer, which stands one storey above the walls, holds the room: walls along the two back
// edges, a fireplace, floorboards and a carpet, a table with chairs, a bed and shelves.
void OpenHouse(TTownGrid& grid, int c0, int r0, int columns, int rows, int doorColumn);

} // namespace mapgen
