// Checks the generated town map: file layout, tile ranges, water, doors and the start spot. Where a
// walker can go, by the game's own walking rule, is checked in tests/integration/town_walks_test.cpp.
#include "catalogue/TileCatalogue.h"
#include "map/OvMap.h"
#include "map/TileClasses.h"
#include "mapgen/map_writer.h"
#include "mapgen/parola.h"
#include "tile_table.h"
#include "tools/parola_file.h"
#include "world/Projection.h"
#include "world/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using artgen::kArtTiles;
using artgen::TileKind;

using parolatest::kHeader;
using parolatest::ParolaFile;
using parolatest::StartCell;
using parolatest::TCellPos;
using parolatest::TFileCell;

using map_tiles::IsBlockingGround;
using map_tiles::IsObstacleOverlay;
using map_tiles::IsWallSheetGround;

// Goes by what the art table says is drawn, not by the game's blocking rule, so that the two can
// be checked against each other below.
bool IsWater(TileKind kind)
{
    return kind == TileKind::DeepWater || kind == TileKind::Water || kind == TileKind::WaterShore ||
           kind == TileKind::WaterCorner || kind == TileKind::WaterLilies || kind == TileKind::WaterRocks ||
           kind == TileKind::WaterReeds || kind == TileKind::Canal;
}

// Walkable by the map's rule for a walker arriving from flat level-0 ground: no wall, no water, no
// standing object, no fence flag, not too high.
bool WalkableFromMeadow(const TFileCell& cell)
{
    if (cell.Flags & 16)
        return false;
    // Ground indexes the catalogue directly and must be a valid tile number. An overlay of 0 or
    // less means no object and is not looked up.
    return !IsBlockingGround(cell.Ground) && !IsWallSheetGround(cell.Ground) &&
           (cell.Overlay <= 0 || !IsObstacleOverlay(cell.Overlay)) && cell.Level == 0 &&
           TileCatalogue[cell.Ground].HeightStep == 5;
}

TEST_F(ParolaFile, HeaderSizesMatchTheFileLength)
{
    EXPECT_GE(Map().Width, 100);
    EXPECT_GE(Map().Height, 100);
    // Ten bytes a cell after the header: a map of 100 x 100 holds 100,000 bytes of cells.
    EXPECT_EQ(Map().Bytes.size(), kHeader + 10 * std::size_t(Map().Width) * std::size_t(Map().Height));
}

// Building twice in one process shows up randomness or state left over from the first build; the
// comparison with the loaded file shows up a stale map.
TEST_F(ParolaFile, SameBytesOnEveryRun)
{
    const std::vector<std::uint8_t> first = mapgen::EncodeMap(mapgen::BuildParola());
    const std::vector<std::uint8_t> second = mapgen::EncodeMap(mapgen::BuildParola());
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == Map().Bytes) << "the file beside the tests is not what the generator makes now";
}

TEST_F(ParolaFile, EveryCellHoldsCatalogueTilesAndClosedDoors)
{
    int doors = 0;
    for (int r = 0; r < Map().Height; ++r) {
        for (int c = 0; c < Map().Width; ++c) {
            const TFileCell cell = Map().Cell(c, r);
            // These range checks stop the test because the tile numbers index kArtTiles further
            // down.
            ASSERT_TRUE(cell.Ground >= 0 && cell.Ground < kTileCount) << c << "," << r;
            ASSERT_TRUE(cell.Overlay >= 0 && cell.Overlay < kTileCount) << c << "," << r;
            EXPECT_LE(cell.Level, 10) << c << "," << r;
            EXPECT_EQ(cell.DoorState, 0) << c << "," << r;
            // A door may be stored as ground or as overlay, so both are looked up.
            for (const int tile : {cell.Ground, cell.Overlay}) {
                const TileKind kind = kArtTiles[tile].Kind;
                if (kind != TileKind::Door && kind != TileKind::DoorOpen && kind != TileKind::InteriorDoor &&
                    kind != TileKind::InteriorDoorOpen)
                    continue;
                // A tile drawn as a door must also be a door to the game. The reverse, a game door
                // drawn as something else, is not checked here.
                EXPECT_TRUE(TMap::IsDoorTile(tile)) << "door tile " << tile << " at " << c << "," << r;
                ++doors;
            }
        }
    }
    // Counts door tiles, not doorways, and keeps the test from passing on a map without doors.
    EXPECT_GT(doors, 10);
}

TEST_F(ParolaFile, WaterIsBlockingGroundUnlessMarkedAsACrossing)
{
    int water = 0;
    for (int r = 0; r < Map().Height; ++r) {
        for (int c = 0; c < Map().Width; ++c) {
            const TFileCell cell = Map().Cell(c, r);
            if (!IsWater(kArtTiles[cell.Ground].Kind))
                continue;
            ++water;
            // Holds for crossings too: flag 8 leaves the ground tile a blocking one and only adds
            // the demand that it be WaterRocks.
            EXPECT_TRUE(IsBlockingGround(cell.Ground)) << "water at " << c << "," << r;
            if (cell.Flags & 8) {
                EXPECT_EQ(kArtTiles[cell.Ground].Kind, TileKind::WaterRocks) << "only stepping stones may be crossed";
            }
        }
    }
    EXPECT_GT(water, 200);
}

TEST_F(ParolaFile, StartSpotIsOpenWalkableGround)
{
    const TCellPos start = StartCell(Map().Width);
    // The reference point of the start cell lies 32 right and 36 below its diamond's centre, which must
    // be within half a diamond of the start point.
    const int centreX = int(projection::CellX(start.C, start.R)) - 32;
    const int centreY = int(projection::CellY(Map().Width, start.C, start.R)) - 36;
    // A diamond around the centre reaching 32 pixels sideways (3 x 32 = 96) and 12 up or down (8 x
    // 12 = 96). An offset of 16 across and 6 down gives 48 + 48 and just passes.
    EXPECT_LE(3 * std::abs(kCharacterStart.x - centreX) + 8 * std::abs(kCharacterStart.y - centreY), 96);
    // The whole block of 5 x 5 cells around the start must be walkable, so the walker is not boxed
    // in at once. Each cell is checked to be inside the map before it is read.
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            ASSERT_TRUE(Map().Inside(start.C + dc, start.R + dr));
            EXPECT_TRUE(WalkableFromMeadow(Map().Cell(start.C + dc, start.R + dr)))
                << "cell " << start.C + dc << "," << start.R + dr;
        }
}

TEST_F(ParolaFile, FirstScreenShowsTheTown)
{
    // Cells whose diamond centre falls on the first screen.
    int walls = 0, water = 0, objects = 0;
    // Map position of the screen's top left corner; subtracting it below turns map pixels into
    // screen pixels.
    const int left = kViewStartX - kViewAnchorX;
    const int top = kViewStartY - kViewAnchorY;
    for (int r = 0; r < Map().Height; ++r) {
        for (int c = 0; c < Map().Width; ++c) {
            // The 32 and 36 lead from the cell's reference point back to its diamond's centre, as
            // in the start spot test.
            const int x = int(projection::CellX(c, r)) - 32 - left;
            const int y = int(projection::CellY(Map().Width, c, r)) - 36 - top;
            if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
                continue;
            const TFileCell cell = Map().Cell(c, r);
            // Each test adds 0 or 1. Water is counted here by the blocking rule, not by IsWater,
            // and one cell can add to more than one count.
            walls += IsWallSheetGround(cell.Ground);
            water += IsBlockingGround(cell.Ground);
            objects += cell.Overlay > 0 && IsObstacleOverlay(cell.Overlay);
        }
    }
    EXPECT_GT(walls, 20);
    EXPECT_GT(water, 10);
    EXPECT_GT(objects, 3);
}

} // namespace
