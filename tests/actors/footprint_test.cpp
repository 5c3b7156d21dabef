// The character's footprint against the map: the five probe points taken from the shadow's
// size, the middle one as the climb reference, and moves that a refusal leaves undone.
#include "actor_world.h"

#include "actors/OvPerson.h"
#include "app/MainUnit.h"
#include "map/map_bytes.h"

#include <gtest/gtest.h>

namespace {

using actorfixture::ActorWorldTest;
using actorfixture::TCell;

// A shadow 65 x 25 (MaxX 64, MaxY 24): the probes lie at (+32, +12), (+16, 0), (+48, 0),
// (+16, -24) and (+48, -24) from the proposed foot point. From kFoot they fall into five
// different cells.
constexpr POINT kFoot{1144, 456};
constexpr POINT kProbeOffsets[5] = {{32, 12}, {16, 0}, {48, 0}, {16, -24}, {48, -24}};

class FootprintTest : public ActorWorldTest {
  protected:
    void SetUp() override
    {
        ActorWorldTest::SetUp();
        UseImages(actorfixture::CharacterArchive({65, 25, 41, 60}));
        for (int i = 0; i < 5; ++i)
            probeCells[i] = CellUnder({kFoot.x + kProbeOffsets[i].x, kFoot.y + kProbeOffsets[i].y});
    }
    // The open map with the cell of probe `probe` changed to `cell`.
    actorfixture::TCellMaker WithProbeCell(int probe, TMapCell cell) const
    {
        const TCell changed = probeCells[probe];
        return [changed, cell](std::int32_t column, std::int32_t row) {
            return TCell{column, row} == changed ? cell : actorfixture::OpenGround();
        };
    }
    TCell probeCells[5];
};

TEST_F(FootprintTest, TheFiveProbesLieInFiveCells)
{
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(probeCells[i], probeCells[j]) << "probes " << i + 1 << " and " << j + 1;
}

TEST_F(FootprintTest, EachCornerProbeMustBeEnterable)
{
    // Moves that end on kFoot, from four sides and from nowhere.
    const POINT moves[] = {{0, 0}, {8, 0}, {-8, 3}, {4, -1}, {0, 3}};
    for (int probe = 1; probe < 5; ++probe) {
        UseMap(WithProbeCell(probe, actorfixture::BlockingGround()));
        for (POINT move : moves) {
            SCOPED_TRACE(testing::Message() << "probe " << probe + 1 << ", move " << move.x << ", " << move.y);
            TPerson& person = PlaceCharacter({kFoot.x - move.x, kFoot.y - move.y});
            EXPECT_FALSE(person.MoveBy(float(move.x), float(move.y)));
            EXPECT_EQ(person.X, kFoot.x - move.x);
            EXPECT_EQ(person.Y, kFoot.y - move.y);
        }
    }
}

struct ClimbCase {
    const char* What;
    int Probe;
    TMapCell Cell;
    bool Allowed;
};

TEST_F(FootprintTest, TheMiddleProbeIsTheClimbReferenceAndIsNotEnteredItself)
{
    const ClimbCase cases[] = {
        {"nothing changed", 0, actorfixture::OpenGround(), true},
        {"middle cell blocking: it is only the reference", 0, actorfixture::BlockingGround(), true},
        {"middle cell high: stepping down is fine", 0, mapfixture::Plain(0, 10), true},
        {"a corner 6 levels up: climbable", 3, mapfixture::Plain(0, 6), true},
        {"a corner 7 levels up: too steep", 3, mapfixture::Plain(0, 7), false},
        {"a corner on a never-enter cell", 4, mapfixture::Plain(0, 0, 0, 16), false},
    };
    for (const ClimbCase& c : cases) {
        SCOPED_TRACE(c.What);
        UseMap(WithProbeCell(c.Probe, c.Cell));
        TPerson& person = PlaceCharacter(kFoot);
        EXPECT_EQ(person.MoveBy(0.0f, 0.0f), c.Allowed);
    }
}

TEST_F(FootprintTest, HighGroundUnderEverythingButTheMiddleIsTooSteep)
{
    const TCell middle = probeCells[0];
    for (int level : {6, 7}) {
        UseMap([middle, level](std::int32_t column, std::int32_t row) {
            return TCell{column, row} == middle ? actorfixture::OpenGround()
                                                : mapfixture::Plain(0, std::uint8_t(level));
        });
        TPerson& person = PlaceCharacter(kFoot);
        EXPECT_EQ(person.MoveBy(0.0f, 0.0f), level == 6) << level;
    }
}

TEST_F(FootprintTest, AllowedMoveKeepsTheExactSumAndRoundsIt)
{
    TPerson& person = PlaceCharacter(kFoot);
    EXPECT_TRUE(person.MoveBy(2.5f, -1.5f));
    EXPECT_EQ(person.ExactX, float(kFoot.x) + 2.5f);
    EXPECT_EQ(person.ExactY, float(kFoot.y) - 1.5f);
    EXPECT_EQ(person.X, kFoot.x + 2); // 1146.5 to even
    EXPECT_EQ(person.Y, kFoot.y - 2); // 454.5 to even
}

TEST_F(FootprintTest, MissingShadowShrinksTheFootprintToTheFootPoint)
{
    // A blocked cell under a corner probe no longer matters once the shadow is gone; the
    // cell under the foot point itself still does.
    UseMap(WithProbeCell(4, actorfixture::BlockingGround()));
    UseImages(actorfixture::CharacterArchive({0, 0, 41, 60}));
    TPerson& person = PlaceCharacter(kFoot);
    EXPECT_TRUE(person.MoveBy(0.0f, 0.0f));

    const TCell foot = CellUnder(kFoot);
    UseMap([foot](std::int32_t column, std::int32_t row) {
        return TCell{column, row} == foot ? actorfixture::BlockingGround() : actorfixture::OpenGround();
    });
    EXPECT_FALSE(person.MoveBy(0.0f, 0.0f));
}

} // namespace
