// Checks the generated town map: file layout, tile ranges, water, doors, the start spot and where a
// walker can and cannot go.
#include "catalogue/TileCatalogue.h"
#include "map/OvMap.h"
#include "map/TileClasses.h"
#include "mapgen/map_writer.h"
#include "mapgen/parola.h"
#include "platform/win/forms.h"
#include "tile_table.h"
#include "world/Projection.h"
#include "world/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <queue>
#include <string>
#include <vector>

namespace {

using artgen::kArtTiles;
using artgen::TileKind;

// Reads the built map's raw bytes, a header of this length followed by ten bytes a cell in row
// order, and checks them against the tile tables, the generator's present output and the screen
// projection. ParolaFile holds the one decoded copy that its tests share. ParolaWalks adds the
// same map loaded through TMap and floods outward from the start cell, so its tests can set what
// the raw cells say against where the game lets a walker go.
constexpr std::size_t kHeader = 388;

// A cell as the file stores it, decoded here byte by byte rather than through the writer's record.
struct TFileCell {
    // Ground and Overlay are tile numbers that may come out negative from a bad file; the other
    // three are single bytes from 0 to 255. In Flags the tests read 16 as a fence and 8 as a water
    // crossing.
    int Ground, Overlay, Flags, Level, DoorState;
};

// Width and Height stay 0 until a whole header has been read, and then Inside refuses every cell.
// The reading methods do no range check of their own, so callers must keep to cells within the
// map.
struct TLoadedMap {
    std::vector<std::uint8_t> Bytes;
    int Width = 0;
    int Height = 0;

    std::int32_t Int32At(std::size_t at) const
    {
        // Low byte first. Each byte is widened to unsigned before the shift, so a top byte of 0x80
        // or more does not shift into the sign of an int.
        return static_cast<std::int32_t>(std::uint32_t(Bytes[at]) | std::uint32_t(Bytes[at + 1]) << 8 |
                                         std::uint32_t(Bytes[at + 2]) << 16 | std::uint32_t(Bytes[at + 3]) << 24);
    }
    // The cast brings the sign back: bytes FF FF make 65535 and then -1, which the tile range
    // check can catch.
    int Int16At(std::size_t at) const { return static_cast<std::int16_t>(Bytes[at] | Bytes[at + 1] << 8); }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < Width && r < Height; }
    TFileCell Cell(int c, int r) const
    {
        // In a map 100 wide, cell 2,1 starts at 388 + 10 * 102 = 1408. The bytes at offsets 4 to 6
        // of a cell are not read here.
        const std::size_t at = kHeader + 10 * (std::size_t(r) * std::size_t(Width) + std::size_t(c));
        return {Int16At(at), Int16At(at + 2), Bytes[at + 7], Bytes[at + 8], Bytes[at + 9]};
    }
};

// The copy the build writes beside the test executable, where the game would look for it.
class ParolaFile : public ::testing::Test {
  protected:
    // Runs before the first test of a suite, and again for ParolaWalks, which inherits it. The
    // bytes are assigned, not appended, so a second load replaces the first.
    static void SetUpTestSuite()
    {
        std::ifstream file(Application.ExeDir() + "Parola.HMp", std::ios::binary);
        Map().Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // The two sizes lie inside the header, so a short file must not be asked for them.
        if (Map().Bytes.size() >= kHeader) {
            Map().Width = Map().Int32At(328);
            Map().Height = Map().Int32At(332);
        }
    }
    static TLoadedMap& Map()
    {
        static TLoadedMap map;
        return map;
    }
    void SetUp() override
    {
        // A file that cannot be opened yields no bytes and ends up here too. A fatal failure in
        // SetUp keeps the test body from running on an empty map.
        ASSERT_GE(Map().Bytes.size(), kHeader) << "Parola.HMp missing or short beside the test executable";
    }
};

struct TCellPos {
    int C = 0;
    int R = 0;
};

// The cell the game puts the character on, picked by the game's own rule.
TCellPos StartCell(int mapWidth)
{
    const projection::TCellPos cell = projection::CellAt(mapWidth, kCharacterStart.x, kCharacterStart.y);
    return {int(cell.Column), int(cell.Row)};
}

using map_tiles::IsBlockingGround;
using map_tiles::IsObstacleOverlay;
using map_tiles::IsWallSheetGround;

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
    // An overlay of 0 means nothing stands on the cell. Ground is used as a table index, so the
    // cell must hold a catalogue tile, which EveryCellHoldsCatalogueTilesAndClosedDoors asserts
    // for the whole map.
    return !IsBlockingGround(cell.Ground) && !IsWallSheetGround(cell.Ground) &&
           (cell.Overlay <= 0 || !IsObstacleOverlay(cell.Overlay)) && cell.Level == 0 &&
           TileCatalogue[cell.Ground].HeightStep == 5;
}

TEST_F(ParolaFile, HeaderSizesMatchTheFileLength)
{
    EXPECT_GE(Map().Width, 100);
    EXPECT_GE(Map().Height, 100);
    // The length must match exactly, with no bytes over: a 100 by 100 map would take 388 + 100000
    // = 100388.
    EXPECT_EQ(Map().Bytes.size(), kHeader + 10 * std::size_t(Map().Width) * std::size_t(Map().Height));
}

TEST_F(ParolaFile, SameBytesOnEveryRun)
{
    // Building twice in one process also shows up any state that one build leaves behind for the
    // next. The comparison with the loaded file then catches a map that was not rebuilt after the
    // generator changed.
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
            // These two checks are fatal because both numbers index kArtTiles just below.
            ASSERT_TRUE(cell.Ground >= 0 && cell.Ground < kTileCount) << c << "," << r;
            ASSERT_TRUE(cell.Overlay >= 0 && cell.Overlay < kTileCount) << c << "," << r;
            EXPECT_LE(cell.Level, 10) << c << "," << r;
            EXPECT_EQ(cell.DoorState, 0) << c << "," << r;
            // A door may be the ground or the overlay, and a cell with both counts twice. The
            // check goes one way: what the art calls a door must be a door to the game, but the
            // reverse is not asked.
            for (const int tile : {cell.Ground, cell.Overlay}) {
                const TileKind kind = kArtTiles[tile].Kind;
                if (kind != TileKind::Door && kind != TileKind::DoorOpen && kind != TileKind::InteriorDoor &&
                    kind != TileKind::InteriorDoorOpen)
                    continue;
                EXPECT_TRUE(TMap::IsDoorTile(tile)) << "door tile " << tile << " at " << c << "," << r;
                ++doors;
            }
        }
    }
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
            EXPECT_TRUE(IsBlockingGround(cell.Ground)) << "water at " << c << "," << r;
            // Ground under a crossing is still blocking ground; the flag alone lifts the block,
            // and it may stand only on rocks in water.
            if (cell.Flags & 8) {
                EXPECT_EQ(kArtTiles[cell.Ground].Kind, TileKind::WaterRocks) << "only stepping stones may be crossed";
            }
        }
    }
    // Without a lower bound the loop would also pass on a map with no water at all.
    EXPECT_GT(water, 200);
}

TEST_F(ParolaFile, StartSpotIsOpenWalkableGround)
{
    const TCellPos start = StartCell(Map().Width);
    // The reference point of the start cell lies 32 right and 36 below its diamond's centre, which must
    // be within half a diamond of the start point.
    const int centreX = int(projection::CellX(start.C, start.R)) - 32;
    const int centreY = int(projection::CellY(Map().Width, start.C, start.R)) - 36;
    // The diamond reaches 32 to either side and 12 up or down, as 3 * 32 and 8 * 12 both give 96.
    // A point 16 across and 6 down gives 48 + 48 and lies just on its edge.
    EXPECT_LE(3 * std::abs(kCharacterStart.x - centreX) + 8 * std::abs(kCharacterStart.y - centreY), 96);
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            // Cell does no range check, so a start too near the map's edge must stop the test
            // before the read.
            ASSERT_TRUE(Map().Inside(start.C + dc, start.R + dr));
            EXPECT_TRUE(WalkableFromMeadow(Map().Cell(start.C + dc, start.R + dr)))
                << "cell " << start.C + dc << "," << start.R + dr;
        }
}

TEST_F(ParolaFile, FirstScreenShowsTheTown)
{
    // Cells whose diamond centre falls on the first screen.
    int walls = 0, water = 0, objects = 0;
    // The map point shown at the screen's top left corner; taking it from a cell's centre gives
    // the centre's place on the screen.
    const int left = kViewStartX - kViewAnchorX;
    const int top = kViewStartY - kViewAnchorY;
    for (int r = 0; r < Map().Height; ++r) {
        for (int c = 0; c < Map().Width; ++c) {
            const int x = int(projection::CellX(c, r)) - 32 - left;
            const int y = int(projection::CellY(Map().Width, c, r)) - 36 - top;
            if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
                continue;
            const TFileCell cell = Map().Cell(c, r);
            walls += IsWallSheetGround(cell.Ground);
            water += IsBlockingGround(cell.Ground);
            objects += cell.Overlay > 0 && IsObstacleOverlay(cell.Overlay);
        }
    }
    EXPECT_GT(walls, 20);
    EXPECT_GT(water, 10);
    EXPECT_GT(objects, 3);
}

// Where a walker can get to from the start, stepping to the four edge neighbours as the map allows.
class ParolaWalks : public ParolaFile {
  protected:
    void SetUp() override
    {
        ParolaFile::SetUp();
        ASSERT_TRUE(Loaded.Load("Parola"));
        // Reached and the start cell are worked out with the raw map's width while steps are asked
        // of Loaded, so the two must agree or the cells would not correspond.
        ASSERT_EQ(Loaded.Width(), Map().Width);
        Start = StartCell(Map().Width);
        Reached.assign(std::size_t(Map().Width) * std::size_t(Map().Height), false);
        std::queue<TCellPos> open;
        open.push(Start);
        // A cell is marked when it is queued, not when it is taken out. Each cell therefore enters
        // the queue at most once, and the flood ends.
        Reach(Start);
        while (!open.empty()) {
            const TCellPos at = open.front();
            open.pop();
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const TCellPos next{at.C + dc, at.R + dr};
                // CanStep has to come first: IsReached indexes without a range check, and the
                // flood relies on CanStep to refuse steps that leave the map.
                if (Loaded.CanStep(at.C, at.R, next.C, next.R) && !IsReached(next)) {
                    Reach(next);
                    open.push(next);
                }
            }
        }
    }
    bool IsReached(TCellPos p) const { return Reached[std::size_t(p.R) * Map().Width + p.C]; }
    void Reach(TCellPos p) { Reached[std::size_t(p.R) * Map().Width + p.C] = true; }

    TMap Loaded;
    TCellPos Start;
    std::vector<bool> Reached;
};

TEST_F(ParolaWalks, AroundTheStartEveryStepIsAllowed)
{
    // Asks straight from the start cell, to itself and to cells two away as well, so this relies
    // on CanStep judging the two cells and not whether they are neighbours.
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
            EXPECT_TRUE(Loaded.CanStep(Start.C, Start.R, Start.C + dc, Start.R + dr)) << dc << "," << dr;
}

TEST_F(ParolaWalks, TheRiverCanBeCrossedAndTheHillClimbed)
{
    bool beyondWater = false;
    bool onHighGround = false;
    for (int r = Start.R; r < Map().Height; ++r) {
        for (int c = 0; c < Map().Width; ++c) {
            if (!IsReached({c, r}))
                continue;
            onHighGround = onHighGround || Loaded.CellHeight(c, r) >= 65;
            // Looks up the column from a reached cell to the row below the start for blocking
            // ground that is no crossing. With the start in row 40, a reached cell in row 60 looks
            // at rows 59 to 41. Finding some means the walker got round or over the water; one
            // such cell is enough.
            for (int up = r - 1; up > Start.R && !beyondWater; --up)
                beyondWater = IsBlockingGround(Map().Cell(c, up).Ground) && !(Map().Cell(c, up).Flags & 8);
        }
    }
    EXPECT_TRUE(beyondWater) << "nothing south of the river can be reached";
    EXPECT_TRUE(onHighGround) << "no hill top can be reached";
}

TEST_F(ParolaWalks, SomeRaisedGroundIsTooSteepToClimbFromTheMeadow)
{
    int sheer = 0;
    for (int r = 0; r < Map().Height; ++r)
        for (int c = 0; c + 1 < Map().Width; ++c) {
            const TFileCell low = Map().Cell(c, r);
            const TFileCell high = Map().Cell(c + 1, r);
            // Pairs low ground with raised ground to its right, both from sheet 1, and counts the
            // pairs where the step is refused. Blocking ground is left out on the low side, so
            // water is not mistaken for a slope.
            if (low.Level == 0 && TileCatalogue[low.Ground].Sheet == 1 && low.Ground < 50 &&
                !IsBlockingGround(low.Ground) && TileCatalogue[high.Ground].Sheet == 1 && high.Ground >= 65 &&
                !Loaded.CanStep(c, r, c + 1, r))
                ++sheer;
        }
    EXPECT_GT(sheer, 3);
}

TEST_F(ParolaWalks, FencedAndBuiltCellsAreNeverReached)
{
    for (int r = 0; r < Map().Height; ++r)
        for (int c = 0; c < Map().Width; ++c) {
            const TFileCell cell = Map().Cell(c, r);
            // Door tiles can be wall tiles that a walker may pass, so they are taken out of the
            // wall test. A fence flag closes any cell, doors included.
            const bool wall = IsWallSheetGround(cell.Ground) && !TMap::IsDoorTile(cell.Ground);
            if ((cell.Flags & 16) || wall) {
                EXPECT_FALSE(IsReached({c, r})) << c << "," << r;
            }
        }
}

} // namespace
