// The fixed tile catalogue: sheet, height step and source rectangle of every tile index.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstdint>

struct TTileEntry {
    std::int32_t Sheet;
    std::uint16_t HeightStep;
    RECT Source;
};

// Tiles 0 to 386 come from the blocks below, and 387 is the marker.
inline constexpr int kTileCount = 388;
inline constexpr int kSheetWidth = 640;
inline constexpr int kSheetHeight = 480;

namespace tile_catalogue_detail {

// One block of the sheet layout: rows of equal tiles cut from the sheet's left edge.
struct TBlock {
    // First and Last are both inclusive.
    int First;
    int Last;
    std::int32_t Sheet;
    int TilesPerRow;
    int Width;
    int Height;
    int Top;
};

// The blocks must follow on without gap or overlap, since BuildCatalogue leaves an index that no
// block covers zeroed. Within a sheet, a block's Top is where the rows above it end: tiles 0 to 49
// fill five rows of 28, so tile 50 starts at 140.
inline constexpr std::array<TBlock, 19> kBlocks{{
    {0, 49, 1, 10, 64, 28, 0},      {50, 69, 1, 10, 64, 50, 140},    {70, 79, 1, 10, 64, 60, 240},
    {80, 99, 1, 10, 64, 70, 300},   {100, 119, 2, 10, 64, 130, 0},   {120, 149, 2, 10, 64, 60, 260},
    {150, 152, 3, 3, 200, 220, 0},  {153, 156, 3, 4, 150, 150, 220}, {157, 186, 4, 10, 64, 130, 0},
    {187, 196, 4, 10, 64, 80, 390}, {197, 246, 5, 10, 64, 28, 0},    {247, 256, 5, 10, 64, 60, 140},
    {257, 266, 5, 10, 64, 80, 200}, {267, 276, 5, 10, 64, 130, 280}, {277, 306, 6, 10, 64, 140, 0},
    {307, 336, 7, 10, 64, 130, 0},  {337, 346, 7, 10, 64, 80, 390},  {347, 376, 8, 10, 64, 130, 0},
    {377, 386, 8, 10, 64, 80, 390},
}};

// The marker diamond sits among the interface pieces, outside the regular blocks.
inline constexpr int kMarkerTile = 387;
inline constexpr RECT kMarkerSource{36, 437, 100, 465};

// Kept apart from the blocks because the value can change inside one: tiles 50 to 64 get 5 while
// 65 to 69, the end of the same block, get 20.
constexpr std::uint16_t HeightStepOf(int index)
{
    if (index >= 65 && index <= 69)
        return 20;
    if (index >= 75 && index <= 79)
        return 30;
    if (index >= 80 && index <= 99)
        return 40;
    if (index >= 150 && index <= 152)
        return 220;
    if (index >= 153 && index <= 156)
        return 150;
    return 5;
}

// Each tile's place follows from its offset in its block. Tile 65 has offset 15 in a block with
// ten tiles per row, so it is in column 5, row 1: left 5 * 64 = 320, top 140 + 50 = 190. Right and
// bottom lie one past the last pixel.
constexpr std::array<TTileEntry, kTileCount> BuildCatalogue()
{
    std::array<TTileEntry, kTileCount> entries{};
    for (const TBlock& block : kBlocks) {
        for (int index = block.First; index <= block.Last; ++index) {
            const int offset = index - block.First;
            const int column = offset % block.TilesPerRow;
            const int row = offset / block.TilesPerRow;
            const LONG left = column * block.Width;
            const LONG top = block.Top + row * block.Height;
            entries[index] = {block.Sheet, HeightStepOf(index),
                              RECT{left, top, left + block.Width, top + block.Height}};
        }
    }
    entries[kMarkerTile] = {3, HeightStepOf(kMarkerTile), kMarkerSource};
    return entries;
}

} // namespace tile_catalogue_detail

// Built at compile time, which is what lets the assertions below check it.
inline constexpr std::array<TTileEntry, kTileCount> TileCatalogue = tile_catalogue_detail::BuildCatalogue();

// Spot checks on the layout: editing a block so that one of these tiles moves stops the build.
static_assert(TileCatalogue[0].Sheet == 1 && TileCatalogue[0].Source == RECT{0, 0, 64, 28});
static_assert(TileCatalogue[65].HeightStep == 20 && TileCatalogue[65].Source == RECT{320, 190, 384, 240});
static_assert(TileCatalogue[152].Sheet == 3 && TileCatalogue[152].Source == RECT{400, 0, 600, 220});
static_assert(TileCatalogue[276].Source == RECT{576, 280, 640, 410});
static_assert(TileCatalogue[386].Sheet == 8 && TileCatalogue[386].Source == RECT{576, 390, 640, 470});
static_assert(TileCatalogue[387].Sheet == 3 && TileCatalogue[387].HeightStep == 5);
