// The walking rule: flags, blocking ground, walls, doors, obstacles and the climb limit.
#include "map/OvMap.h"
#include "world/OvMain.h"

#include "map_bytes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using mapfixture::Plain;

constexpr std::uint8_t kAlwaysEnter = 8;
constexpr std::uint8_t kNeverEnter = 16;

// A walker on the first cell of a 2 x 1 map stepping onto the second.
bool StepBetween(const TMapCell& from, const TMapCell& to)
{
    TMap map;
    mapfixture::LoadBytes(map, mapfixture::EncodeMap(2, 1, {from, to}));
    return map.CanStep(0, 0, 1, 0);
}

struct StepCase {
    const char* What;
    TMapCell From;
    TMapCell To;
    bool Allowed;
};

const StepCase kStepCases[] = {
    // Climbing on ground of height step 5: 6 levels up at most, any number down.
    {"level 0 to 6", Plain(0, 0), Plain(0, 6), true},
    {"level 0 to 7", Plain(0, 0), Plain(0, 7), false},
    {"level 4 to 10", Plain(0, 4), Plain(0, 10), true},
    {"level 3 to 10", Plain(0, 3), Plain(0, 10), false},
    {"level 10 to 0", Plain(0, 10), Plain(0, 0), true},
    {"level 200 to 0", Plain(0, 200), Plain(0, 0), true},
    // Steeper ground pieces rise more per level.
    {"step 5 onto step 20 at level 0", Plain(0, 0), Plain(65, 0), true},
    {"step 5 onto step 20 at level 1", Plain(0, 0), Plain(65, 1), false},
    {"step 5 at level 1 onto step 20 at level 1", Plain(0, 1), Plain(65, 1), true},
    {"step 40 down to step 5", Plain(80, 3), Plain(0, 9), true},
    // Blocking ground and its bounds.
    {"tile 1 is ground", Plain(0), Plain(1), true},
    {"tile 2 blocks", Plain(0), Plain(2), false},
    {"tile 10 blocks", Plain(0), Plain(10), false},
    {"tile 11 is ground", Plain(0), Plain(11), true},
    {"tile 12 blocks", Plain(0), Plain(12), false},
    {"tile 20 blocks", Plain(0), Plain(20), false},
    {"tile 21 is ground", Plain(0), Plain(21), true},
    {"tile 22 is ground", Plain(0), Plain(22), true},
    {"tile 23 blocks", Plain(0), Plain(23), false},
    {"tile 24 is ground", Plain(0), Plain(24), true},
    // The flags: kind 5 opens any cell, kind 6 closes it unless kind 5 is set too.
    {"kind 5 on water", Plain(0), Plain(5, 0, 0, kAlwaysEnter), true},
    {"kinds 5 and 6 on water", Plain(0), Plain(5, 0, 0, kAlwaysEnter | kNeverEnter), true},
    {"kind 5 on a wall far above", Plain(0), Plain(307, 10, 150, kAlwaysEnter), true},
    {"kind 6 on plain ground", Plain(0), Plain(0, 0, 0, kNeverEnter), false},
    {"other flag bits change nothing", Plain(0), Plain(0, 0, 0, 0xE7), true},
    // Walls: the wall sheets as ground, and the interior walls of sheet 7.
    {"sheet 2 ground", Plain(100), Plain(101), false},
    {"sheet 4 ground", Plain(160), Plain(157), false},
    {"sheet 6 ground", Plain(280), Plain(280), false},
    {"sheet 8 ground", Plain(351), Plain(347), false},
    {"interior wall 307", Plain(316), Plain(307), false},
    {"interior wall 326", Plain(316), Plain(326), false},
    {"316 is no wall", Plain(316), Plain(316), true},
    {"327 is no wall", Plain(316), Plain(327), true},
    // Doors are passable whatever their level, overlay or state.
    {"door 104 at level 10 with a tree", Plain(0), Plain(104, 10, 150), true},
    {"door 104 with kind 6", Plain(0), Plain(104, 10, 150, kNeverEnter), false},
    {"door 160 on sheet 4", Plain(0), Plain(160, 3), true},
    {"door 313 in the wall range", Plain(0), Plain(313, 10), true},
    {"door 321 in the wall range", Plain(0), Plain(321), true},
    {"door 351 on sheet 8", Plain(0), Plain(351), true},
    {"open door tile 362 is a wall", Plain(0), Plain(362), false},
    // Standing objects of sheet 3 block the cell they stand on.
    {"tree overlay", Plain(0), Plain(0, 0, 150), false},
    {"lamp overlay", Plain(0), Plain(0, 0, 156), false},
    {"marker overlay of sheet 3", Plain(0), Plain(0, 0, 387), false},
    {"furniture overlay of sheet 5", Plain(0), Plain(0, 0, 260), true},
    {"interior wall overlay", Plain(0), Plain(0, 0, 307), true},
    // Tall pieces count 105 per level and cannot be climbed from ground of step 5.
    {"tall furniture from step 5 ground", Plain(0, 10), Plain(247), false},
    {"tall furniture from step 40 ground", Plain(80, 2), Plain(247), true},
    {"flat floor of sheet 5", Plain(0), Plain(246, 6), true},
    {"between tall pieces", Plain(270), Plain(270), true},
    // Tile numbers outside the catalogue: holes, whatever the flags say.
    {"ground -1", Plain(0), Plain(-1), false},
    {"ground 388", Plain(0), Plain(388), false},
    {"ground 32767 with kind 5", Plain(0), Plain(32767, 0, 0, kAlwaysEnter), false},
    {"overlay 388", Plain(0), Plain(0, 0, 388), false},
    {"overlay -1", Plain(0), Plain(0, 0, -1), false},
    {"overlay -32768 with kind 5", Plain(0), Plain(0, 0, -32768, kAlwaysEnter), false},
    {"ground 387 is in the catalogue", Plain(270), Plain(387), true},
    // An unknown tile underfoot lifts the walker nothing: height 5 reaches level 5 only.
    {"from ground 999 to level 5", Plain(999), Plain(0, 5), true},
    {"from ground 999 to level 6", Plain(999), Plain(0, 6), false},
};

TEST(MapCanStep, FollowsTheWalkingRule)
{
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(StepBetween(c.From, c.To), c.Allowed);
    }
}

TEST(MapCanStep, DoorStateDoesNotMatter)
{
    TMap map;
    mapfixture::LoadBytes(map, mapfixture::EncodeMap(2, 1, {Plain(0), Plain(116, 10, 152)}));
    for (std::int16_t state : {0, 1, 255}) {
        map.SetCell(LayerDoorState, 1, 0, state);
        EXPECT_TRUE(map.CanStep(0, 0, 1, 0)) << state;
    }
}

TEST(MapCanStep, TheTargetMustLieOnTheMapButTheStartNeedNot)
{
    TMap map;
    // Row 0: plain ground at levels 0, 6 and 7.
    mapfixture::LoadBytes(map, mapfixture::EncodeMap(3, 1, {Plain(0, 0), Plain(0, 6), Plain(0, 7)}));
    struct Move {
        std::int32_t FromColumn, FromRow, ToColumn, ToRow;
        bool Allowed;
    };
    const Move moves[] = {
        {0, 0, -1, 0, false},
        {0, 0, 3, 0, false},
        {0, 0, 0, 1, false},
        {0, 0, 0, -1, false},
        {0, 0, INT_MIN, INT_MIN, false},
        {0, 0, INT_MAX, 0, false},
        // Outside, the start counts as tile 0 at level 0.
        {-1, 0, 1, 0, true},
        {-1, 0, 2, 0, false},
        {INT_MIN, INT_MAX, 1, 0, true},
        {INT_MAX, INT_MIN, 2, 0, false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.FromColumn << "," << m.FromRow << " -> " << m.ToColumn << "," << m.ToRow);
        EXPECT_EQ(map.CanStep(m.FromColumn, m.FromRow, m.ToColumn, m.ToRow), m.Allowed);
    }
}

TEST(MapCellHeight, StepTimesLevelPlusStepPlusFive)
{
    struct HeightCase {
        std::int16_t Ground;
        std::uint8_t Level;
        std::int16_t Height;
    };
    const HeightCase cases[] = {
        {0, 0, 10},        {0, 10, 60},   {49, 3, 25},   {65, 1, 45},    {75, 2, 95},  {80, 2, 125},
        {99, 0, 45},       {100, 0, 110}, {150, 1, 215}, {196, 0, 110},  {197, 3, 25}, {246, 0, 10},
        {247, 0, 110},     {387, 1, 215}, {104, 10, 60}, {313, 0, 10},   {321, 4, 30}, {80, 255, 10245},
        {270, 255, 26885}, {-5, 3, 5},    {388, 9, 5},   {-32768, 0, 5},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.Ground << " level " << int(c.Level));
        TMap map;
        // The level goes in through the file, where 0..10 is not enforced.
        mapfixture::LoadBytes(map, mapfixture::EncodeMap(1, 1, {Plain(c.Ground, c.Level)}));
        EXPECT_EQ(map.CellHeight(0, 0), c.Height);
    }
}

TEST(MapCellHeight, OutsideTheMapIsTileZeroAtLevelZero)
{
    TMap map;
    mapfixture::LoadBytes(map, mapfixture::EncodeMap(1, 1, {Plain(80, 5)}));
    EXPECT_EQ(map.CellHeight(-1, 0), 10);
    EXPECT_EQ(map.CellHeight(0, 1), 10);
    EXPECT_EQ(map.CellHeight(INT_MIN, INT_MAX), 10);
    const TMap empty;
    EXPECT_EQ(empty.CellHeight(0, 0), 10);
}

TEST(MapTileClasses, ExactlySevenClosedDoorsHaveAnOpenTwin)
{
    const std::pair<int, int> doors[] = {{104, 362}, {116, 363}, {160, 364}, {351, 365},
                                         {357, 366}, {313, 335}, {321, 336}};
    int doorCount = 0;
    for (int tile = -2; tile <= 400; ++tile) {
        SCOPED_TRACE(tile);
        int open = 0;
        for (const auto& [closed, opened] : doors)
            if (closed == tile)
                open = opened;
        EXPECT_EQ(TMap::OpenDoorTile(tile), open);
        EXPECT_EQ(TMap::IsDoorTile(tile), open != 0);
        doorCount += TMap::IsDoorTile(tile);
    }
    EXPECT_EQ(doorCount, 7);
}

} // namespace
