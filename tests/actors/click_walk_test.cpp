// The character walking to a clicked point: step sizes with and without Ctrl, rounding of the
// exact position, sliding along one axis, giving up and arriving.
#include "actor_world.h"

#include "actors/OvPerson.h"
#include "app/MainUnit.h"
#include "platform/win/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using actorfixture::ActorWorldTest;
using actorfixture::kMiddle;
using actorfixture::kMiddleColumn;
using actorfixture::kMiddleRow;

class ClickWalkTest : public ActorWorldTest {
  protected:
    // A standing image 41 pixels wide: the reference point lies 20 pixels right of X.
    static constexpr std::int32_t kHalfBody = 20;
    void SetUp() override
    {
        ActorWorldTest::SetUp();
        UseImages(actorfixture::CharacterArchive({0, 0, 41, 60}));
    }
    // One frame with the left button down over the world point `offset` away from the
    // character's reference point, then the button released.
    void ClickAt(const TPerson& person, POINT offset, bool ctrl = false)
    {
        const std::vector<int> modifiers = ctrl ? std::vector<int>{VK_CONTROL} : std::vector<int>{};
        std::vector<int> keys = modifiers;
        keys.push_back(VK_LBUTTON);
        Hold(keys);
        PointAt({person.X + kHalfBody + offset.x, person.Y + offset.y});
        RunFrames(1);
        Hold(modifiers);
    }
};

struct SpeedCase {
    const char* What;
    POINT Offset; // target from the reference point
    bool Ctrl;
    float StepX, StepY;
    std::uint8_t Facing;
};

const SpeedCase kSpeedCases[] = {
    {"flat right: 10 x 4 / 100 rounds to 0", {100, 10}, false, 4.0f, 0.0f, 3},
    {"flat right with Ctrl: 0.8 rounds to 1", {100, 10}, true, 8.0f, 1.0f, 7},
    {"straight down", {0, 100}, false, 0.0f, 1.5f, 1},
    {"straight up with Ctrl", {0, -100}, true, 0.0f, -3.0f, 2},
    {"steep up-left: 100 x 1.5 / 40 = 3.75", {-100, -40}, false, -4.0f, -1.5f, 4},
    {"steep down-right with Ctrl: 30 x 3 / 100 = 0.9", {30, 100}, true, 1.0f, 3.0f, 7},
    {"share 2.5 rounds to 2", {5, 3}, false, 2.0f, 1.5f, 7},
    {"share 3.5 rounds to 4", {7, -3}, false, 4.0f, -1.5f, 6},
    {"exactly on the 8 : 3 slope", {-80, 30}, false, -4.0f, 1.5f, 5},
    {"just over the x limit", {5, 0}, false, 4.0f, 0.0f, 3},
    {"just over the y limit", {0, -2}, false, 0.0f, -1.5f, 2},
};

TEST_F(ClickWalkTest, FirstStepTakesTheLimitOnTheDominantAxisAndItsShareOnTheOther)
{
    for (const SpeedCase& c : kSpeedCases) {
        SCOPED_TRACE(c.What);
        TPerson& person = PlaceCharacter(kMiddle);
        ClickAt(person, c.Offset, c.Ctrl);
        EXPECT_EQ(person.ExactX, float(kMiddle.x) + c.StepX);
        EXPECT_EQ(person.ExactY, float(kMiddle.y) + c.StepY);
        EXPECT_EQ(person.Facing, c.Facing);
        EXPECT_TRUE(person.Walking);
        EXPECT_EQ(person.Target.x, kMiddle.x + kHalfBody + c.Offset.x);
        EXPECT_EQ(person.Target.y, kMiddle.y + c.Offset.y);
    }
}

TEST_F(ClickWalkTest, StepsRepeatWithoutTheButtonAndYFollowsTheExactPosition)
{
    TPerson& person = PlaceCharacter(kMiddle); // kMiddle.y is even
    ClickAt(person, {0, 200});
    std::vector<int> ys{person.Y};
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        ys.push_back(person.Y);
    }
    // 1.5, 3.0, 4.5, 6.0 below an even start: ties go to the even neighbour.
    const std::vector<int> expected{kMiddle.y + 2, kMiddle.y + 3, kMiddle.y + 4, kMiddle.y + 6};
    EXPECT_EQ(ys, expected);
    EXPECT_EQ(person.ExactY, float(kMiddle.y) + 6.0f);
    EXPECT_EQ(person.X, kMiddle.x);
}

TEST_F(ClickWalkTest, CtrlDoublesTheSpeedFrameByFrame)
{
    TPerson& person = PlaceCharacter(kMiddle);
    ClickAt(person, {-300, 0});
    EXPECT_EQ(person.X, kMiddle.x - 4);
    Hold({VK_CONTROL});
    RunFrames(1);
    EXPECT_EQ(person.X, kMiddle.x - 12);
    Hold({});
    RunFrames(1);
    EXPECT_EQ(person.X, kMiddle.x - 16);
}

TEST_F(ClickWalkTest, ArrivesOnTheTargetAndStands)
{
    const POINT offsets[] = {{100, 10}, {-37, 61}, {3, -90}, {250, -40}};
    for (bool ctrl : {false, true}) {
        for (POINT offset : offsets) {
            SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y << (ctrl ? " with Ctrl" : ""));
            TPerson& person = PlaceCharacter(kMiddle);
            ClickAt(person, offset, ctrl);
            const POINT target = person.Target;
            const float limitX = ctrl ? 8.0f : 4.0f;
            const float limitY = ctrl ? 3.0f : 1.5f;
            int frames = 1;
            bool referenceOnTarget = false;
            for (; person.Walking && frames < 200; ++frames) {
                const float x = person.ExactX;
                const float y = person.ExactY;
                referenceOnTarget = person.X + kHalfBody == target.x && person.Y == target.y;
                RunFrames(1);
                if (person.Walking) {
                    EXPECT_LE(std::fabs(person.ExactX - x), limitX);
                    EXPECT_LE(std::fabs(person.ExactY - y), limitY);
                }
            }
            EXPECT_FALSE(person.Walking) << "still walking after " << frames << " frames";
            // The snap puts X (not the reference point) on the target; a walk that ends with
            // the reference point exactly on it needs no snap.
            EXPECT_EQ(person.X, referenceOnTarget ? target.x - kHalfBody : target.x);
            EXPECT_EQ(person.Y, target.y);
            EXPECT_EQ(person.ExactX, float(person.X));
            EXPECT_EQ(person.Facing, FacingStanding);
            EXPECT_EQ(person.Frame, 0);
        }
    }
}

TEST_F(ClickWalkTest, ArrivalWithinTheLimitsSnapsOnlyWhenOffTarget)
{
    struct Case {
        POINT Offset;
        bool Ctrl;
        bool Snaps;
    };
    const Case cases[] = {
        {{0, 0}, false, false}, {{4, 1}, false, true}, {{-4, -1}, false, true}, {{0, 1}, false, true},
        {{8, 3}, true, true},   {{-8, 0}, true, true}, {{0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset.x << ", " << c.Offset.y);
        TPerson& person = PlaceCharacter(kMiddle);
        // A half-pixel position shows whether SetPosition ran: it makes the exact position whole.
        person.MoveBy(0.5f, 0.0f);
        person.Facing = FacingRight;
        person.Frame = 3;
        person.FrameTicks = 2;
        ClickAt(person, c.Offset, c.Ctrl);
        EXPECT_FALSE(person.Walking);
        if (c.Snaps) {
            EXPECT_EQ(person.ExactX, float(person.Target.x));
            EXPECT_EQ(person.Y, person.Target.y);
        } else {
            EXPECT_EQ(person.ExactX, float(kMiddle.x) + 0.5f);
        }
        EXPECT_EQ(person.Facing, FacingStanding);
        EXPECT_EQ(person.Frame, 0);
        EXPECT_EQ(person.FrameTicks, 0);
    }
}

TEST_F(ClickWalkTest, TheSnapTakesTheTargetOnlyWhereTheMapLetsTheCharacterStand)
{
    // Only the middle cell is open. From a point inside it, a target 3 pixels left of the
    // reference point stays in it; one 3 pixels right lies in the blocked cell beside it.
    struct Case {
        const char* What;
        POINT Offset;
        bool Snaps;
    };
    const Case cases[] = {{"inside the open cell", {-3, 0}, true}, {"across into the blocked cell", {3, 0}, false}};
    const POINT start{kMiddle.x + 10, kMiddle.y};
    UseMap(actorfixture::OnlyOpen({{kMiddleColumn, kMiddleRow}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPerson& person = PlaceCharacter(start);
        ASSERT_TRUE(person.CanStandAt(person.ExactX, person.ExactY));
        ClickAt(person, c.Offset);
        const POINT target = person.Target;
        ASSERT_EQ(CellUnder(target) == CellUnder(start), c.Snaps);
        EXPECT_EQ(person.X, c.Snaps ? target.x : start.x);
        EXPECT_EQ(person.Y, start.y);
        EXPECT_TRUE(person.CanStandAt(person.ExactX, person.ExactY)) << "stands where the map allows";
        EXPECT_FALSE(person.Walking) << "the walk ends either way";
        EXPECT_EQ(person.Facing, FacingStanding);
    }
}

TEST_F(ClickWalkTest, WhileWalkingArrowsDoNothingAndANewClickRetargets)
{
    TPerson& person = PlaceCharacter(kMiddle);
    ClickAt(person, {300, 0});
    Hold({VK_UP, VK_LEFT});
    RunFrames(2);
    EXPECT_EQ(person.X, kMiddle.x + 12);
    EXPECT_EQ(person.Y, kMiddle.y);
    ClickAt(person, {0, -300});
    EXPECT_EQ(person.X, kMiddle.x + 12);
    EXPECT_EQ(person.ExactY, float(kMiddle.y) - 1.5f);
    EXPECT_EQ(person.Facing, 2);
}

TEST_F(ClickWalkTest, HoldingTheButtonReaimsEveryFrame)
{
    TPerson& person = PlaceCharacter(kMiddle);
    Hold({VK_LBUTTON});
    PointAt({kMiddle.x + 500, kMiddle.y});
    RunFrames(2);
    PointAt({kMiddle.x - 500, kMiddle.y});
    RunFrames(1);
    EXPECT_EQ(person.X, kMiddle.x + 4);
    EXPECT_EQ(person.Target.x, kMiddle.x - 500);
}

// Sliding and giving up, with no shadow (the footprint is the foot point alone) and only the
// middle cell open, from points chosen beside its edges.
struct BlockedCase {
    const char* What;
    POINT Start;  // relative to the middle of the open cell
    POINT Offset; // target from the reference point
    POINT Moved;  // after one frame, in exact half pixels (x2)
    bool Walking;
    std::int32_t FrameTicks;
    std::uint8_t Facing;
};

const BlockedCase kBlockedCases[] = {
    {"diagonal blocked, x free: slides along x", {10, 6}, {200, 80}, {8, 0}, true, 2, 3},
    {"diagonal and x blocked, y free: slides along y", {26, -1}, {200, -80}, {0, -3}, true, 3, 2},
    {"flat step blocked: stands on the spot, still walking", {30, 0}, {300, 0}, {0, 0}, true, 0, 8},
};

TEST_F(ClickWalkTest, RefusedDiagonalSlidesAlongAFreeAxis)
{
    UseMap(actorfixture::OnlyOpen({{kMiddleColumn, kMiddleRow}}));
    UseImages(TArchiveBytes{});
    for (const BlockedCase& c : kBlockedCases) {
        SCOPED_TRACE(c.What);
        const POINT start{kMiddle.x + c.Start.x, kMiddle.y + c.Start.y};
        ASSERT_EQ(CellUnder(start), CellUnder(kMiddle));
        TPerson& person = PlaceCharacter(start);
        Hold({VK_LBUTTON});
        PointAt({start.x + c.Offset.x, start.y + c.Offset.y});
        RunFrames(1);
        EXPECT_EQ(person.ExactX * 2, float(start.x * 2 + c.Moved.x));
        EXPECT_EQ(person.ExactY * 2, float(start.y * 2 + c.Moved.y));
        EXPECT_EQ(person.Walking, c.Walking);
        EXPECT_EQ(person.FrameTicks, c.FrameTicks);
        EXPECT_EQ(person.Facing, c.Facing);
    }
}

TEST_F(ClickWalkTest, GivesUpWhenAllThreeTriesAreRefused)
{
    UseMap([](std::int32_t, std::int32_t) { return actorfixture::BlockingGround(); });
    TPerson& person = PlaceCharacter(kMiddle);
    ClickAt(person, {200, 80});
    EXPECT_FALSE(person.Walking);
    EXPECT_EQ(person.X, kMiddle.x);
    EXPECT_EQ(person.Y, kMiddle.y);
    // Three refused tries advanced the animation three times and left it facing down.
    EXPECT_EQ(person.FrameTicks, 3);
    EXPECT_EQ(person.Facing, 1);
    // Having given up it is back on the keyboard.
    Hold({VK_RIGHT});
    RunFrames(1);
    EXPECT_EQ(person.Facing, 3);
    EXPECT_EQ(person.FrameTicks, 4);
}

} // namespace
