// The generated town as the game walks it: the map loaded by the game's own reader, and where
// its walking rule lets a walker get to from the start.
#include "catalogue/TileCatalogue.h"
#include "map/OvMap.h"
#include "map/TileClasses.h"
#include "tools/parola_file.h"

#include <gtest/gtest.h>

#include <queue>
#include <utility>
#include <vector>

namespace {

using map_tiles::IsBlockingGround;
using map_tiles::IsWallSheetGround;
using parolatest::ParolaFile;
using parolatest::StartCell;
using parolatest::TCellPos;
using parolatest::TFileCell;

// Where a walker can get to from the start, stepping to the four edge neighbours as the map allows.
class ParolaWalks : public ParolaFile {
  protected:
    // Flood-fills outward from Start, breadth first, and leaves in Reached every cell that can be
    // entered by a chain of allowed edge steps. The tests below only read that result.
    void SetUp() override
    {
        ParolaFile::SetUp();
        ASSERT_TRUE(Loaded.Load("Parola"));
        ASSERT_EQ(Loaded.Width(), Map().Width);
        Start = StartCell(Map().Width);
        Reached.assign(std::size_t(Map().Width) * std::size_t(Map().Height), false);
        std::queue<TCellPos> open;
        open.push(Start);
        // A cell is marked when it is queued, not when it is taken out, so no cell enters the
        // queue twice and the loop must end.
        Reach(Start);
        while (!open.empty()) {
            const TCellPos at = open.front();
            open.pop();
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const TCellPos next{at.C + dc, at.R + dr};
                // CanStep has to come first: it refuses targets off the map, which keeps IsReached
                // from indexing outside the vector.
                if (Loaded.CanStep(at.C, at.R, next.C, next.R) && !IsReached(next)) {
                    Reach(next);
                    open.push(next);
                }
            }
        }
    }
    // Row-major index with no bounds check, so p must lie on the map.
    bool IsReached(TCellPos p) const { return Reached[std::size_t(p.R) * Map().Width + p.C]; }
    void Reach(TCellPos p) { Reached[std::size_t(p.R) * Map().Width + p.C] = true; }

    TMap Loaded;
    TCellPos Start;
    std::vector<bool> Reached;
};

TEST_F(ParolaWalks, AroundTheStartEveryStepIsAllowed)
{
    // CanStep compares only the two cells named, so the corners two cells away are tested as
    // direct steps from Start.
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
            // Ground of height step 5 stands at 60 on level 10, so 65 takes more: tile 65 with
            // step 20 gets there at level 2, as 20 * 2 + 20 + 5.
            onHighGround = onHighGround || Loaded.CellHeight(c, r) >= 65;
            // Looks north in the same column, stopping short of the start row, for blocking ground
            // without flag 8. Flag 8 makes a cell enterable, so a crossing does not count as water
            // here.
            for (int up = r - 1; up > Start.R && !beyondWater; --up)
                beyondWater = IsBlockingGround(Map().Cell(c, up).Ground) && !(Map().Cell(c, up).Flags & 8);
        }
    }
    EXPECT_TRUE(beyondWater) << "nothing south of the river can be reached";
    EXPECT_TRUE(onHighGround) << "no hill top can be reached";
}

TEST_F(ParolaWalks, SomeRaisedGroundIsTooSteepToClimbFromTheMeadow)
{
    // Counts west-to-east pairs only. Low ground at level 0 has height 10; tile 65 at level 1 has
    // height 45, a rise of 35, which the walking rule refuses.
    int sheer = 0;
    for (int r = 0; r < Map().Height; ++r)
        for (int c = 0; c + 1 < Map().Width; ++c) {
            const TFileCell low = Map().Cell(c, r);
            const TFileCell high = Map().Cell(c + 1, r);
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
            // Doors belong to the wall tiles but can be walked through, so they are taken out
            // before the cell is called a wall.
            const bool wall = IsWallSheetGround(cell.Ground) && !TMap::IsDoorTile(cell.Ground);
            if ((cell.Flags & 16) || wall) {
                EXPECT_FALSE(IsReached({c, r})) << c << "," << r;
            }
        }
}

} // namespace
