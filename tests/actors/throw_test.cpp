// Ice-ball throws on the right button: the velocity toward the cursor, the facing it leaves,
// the random spread, one ball a frame and no ball without room.
#include "actor_world.h"

#include "actors/OvPerson.h"
#include "actors/Random.h"
#include "actors/Sprite.h"
#include "app/MainUnit.h"
#include "platform/win/keys.h"

#include <gtest/gtest.h>

namespace {

using actorfixture::ActorWorldTest;
using actorfixture::kMiddle;

// Fixture for the throw tests: a test places a character, sets the scripted button and cursor,
// then either updates that one character or runs whole frames, and reads the resulting sprites
// back from MainSystem->Actors. Updating the character alone leaves a new ball at its start
// values, while running frames also moves it.
class ThrowTest : public ActorWorldTest {
  protected:
    // Right button down with the aim point (cursor moved 64 left and 24 down) `aim` away from
    // the throw's start (30 left of the feet).
    void AimFromStart(const TPerson& person, POINT aim)
    {
        Hold({VK_RBUTTON});
        // Undoes the offset the throw applies to the cursor. For aim {100, 0} the cursor is at X +
        // 134, Y - 24; 64 left and 24 down of that is X + 70, Y, which is 100 right of the start
        // at X - 30.
        PointAt({person.X - 30 + aim.x + 64, person.Y + aim.y - 24});
    }
    std::vector<const TSprite*> Balls() const
    {
        // The pointers stay owned by the actor slots, so they hold only until a slot is reset or
        // the world replaced. An empty slot casts to null and is skipped. Any sprite counts, not
        // just ice balls, so callers must not spawn others.
        std::vector<const TSprite*> balls;
        for (const auto& actor : MainSystem->Actors)
            if (const auto* sprite = dynamic_cast<const TSprite*>(actor.get()))
                balls.push_back(sprite);
        return balls;
    }
};

// One aim and the throw expected from it. When Thrown is false the velocity and pose are not
// looked at.
struct ThrowCase {
    const char* What;
    POINT Aim; // from the start point
    bool Thrown;
    float VelocityX, VelocityY; // before the random spread
    std::int32_t Pose;
};

// Full speed is 8 across and 3 down. The axis that is further along in its own speed gets it in
// full, the other a share rounded to a whole number: {100, -4} gives 4 x 8 / 100 = 0.32, so 0. A
// throw needs more than 8 across or more than 3 down. The pose is not simply that of the faster
// axis: {-80, -10} flies at -8, -1 and ends in pose 3.
const ThrowCase kThrowCases[] = {
    {"right", {100, 0}, true, 8, 0, 1},
    {"left", {-100, 0}, true, -8, 0, 0},
    {"down", {0, 50}, true, 0, 3, 2},
    {"up", {0, -50}, true, 0, -3, 3},
    {"down-right, vertical dominates: 40 x 3 / 30 = 4", {40, 30}, true, 4, 3, 2},
    {"up-left, horizontal dominates: 10 x 8 / 80 = 1", {-80, -10}, true, -8, -1, 3},
    {"up-right, share 0.3 rounds away", {100, -4}, true, 8, 0, 1},
    {"down-left on the 8 : 3 slope", {-16, 6}, true, -8, 3, 0},
    {"9 right is far enough", {9, 0}, true, 8, 0, 1},
    {"4 down is far enough", {0, 4}, true, 0, 3, 2},
    {"8 right and 3 down is too close", {8, 3}, false, 0, 0, 0},
    {"8 left and 3 up is too close", {-8, -3}, false, 0, 0, 0},
    {"on the start point", {0, 0}, false, 0, 0, 0},
};

TEST_F(ThrowTest, ThrowsTowardTheCursorAndStandsFacingIt)
{
    for (const ThrowCase& c : kThrowCases) {
        SCOPED_TRACE(c.What);
        // Placed anew for each case; the ball counts below rely on no ball being left from the
        // case before.
        TPerson& person = PlaceCharacter(kMiddle);
        person.SetFacing({1, 1});
        person.SetFacing({-1, 0}); // walking left, pose 0
        AimFromStart(person, c.Aim);
        // The generator is restarted twice, so the test draws the same numbers the throw will
        // draw.
        RestartRandom();
        // A braced list is evaluated left to right, so r holds the draws in order: velocity X and
        // Y, acceleration X and Y, life. Another order, or an extra draw ahead of these in the
        // throw, breaks the checks below.
        const std::int32_t r[5] = {RandomBelow(11), RandomBelow(11), RandomBelow(11), RandomBelow(11), RandomBelow(40)};
        RestartRandom();
        ASSERT_TRUE(person.Update(true));

        const auto balls = Balls();
        if (!c.Thrown) {
            EXPECT_TRUE(balls.empty());
            EXPECT_EQ(person.Facing, 0) << "a throw that did not happen turned the character";
            continue;
        }
        ASSERT_EQ(balls.size(), 1u);
        const TSprite& ball = *balls[0];
        // Only the character was updated, so the ball has not moved yet.
        EXPECT_EQ(ball.X, kMiddle.x - 30);
        EXPECT_EQ(ball.Y, kMiddle.y);
        EXPECT_EQ(ball.Kind, kMirageEffect);
        EXPECT_EQ(ball.Image, kIceBallEffect);
        // A draw of 0 to 10 less 5, times 0.1, spreads the speed by up to 0.5 either way: a draw
        // of 10 turns 8 into 8.5. The comparison is exact, so the sum is built from the same float
        // steps.
        EXPECT_EQ(ball.VelocityX, float(r[0] - 5) * 0.1f + c.VelocityX);
        EXPECT_EQ(ball.VelocityY, float(r[1] - 5) * 0.1f + c.VelocityY);
        EXPECT_EQ(ball.AccelX, float(r[2] - 5) * 0.01f);
        EXPECT_EQ(ball.AccelY, float(r[3] - 5) * 0.01f);
        EXPECT_EQ(ball.Life, r[4] + 40);
        EXPECT_EQ(person.Facing, FacingStanding);
        EXPECT_EQ(person.Pose, c.Pose);
        EXPECT_EQ(person.X, kMiddle.x);
        EXPECT_EQ(person.Y, kMiddle.y);
    }
}

TEST_F(ThrowTest, SpreadStaysWithinItsBounds)
{
    TPerson& person = PlaceCharacter(kMiddle);
    AimFromStart(person, {300, 0});
    for (int i = 0; i < 60; ++i) {
        // The character has slot 0 and its ball takes slot 1. Emptying that slot before each throw
        // keeps the count at one.
        MainSystem->Actors[1].reset();
        person.Update(true);
        const auto balls = Balls();
        ASSERT_EQ(balls.size(), 1u);
        // The small extra allows for float rounding at the very edge of the spread.
        EXPECT_NEAR(balls[0]->VelocityX, 8.0f, 0.5f + 1e-5f);
        EXPECT_NEAR(balls[0]->VelocityY, 0.0f, 0.5f + 1e-5f);
        EXPECT_NEAR(balls[0]->AccelX, 0.0f, 0.05f + 1e-6f);
        EXPECT_NEAR(balls[0]->AccelY, 0.0f, 0.05f + 1e-6f);
        EXPECT_GE(balls[0]->Life, 40);
        EXPECT_LE(balls[0]->Life, 79);
    }
}

TEST_F(ThrowTest, HoldingTheButtonThrowsOneBallAFrame)
{
    TPerson& person = PlaceCharacter(kMiddle);
    AimFromStart(person, {-200, 100});
    RunFrames(10);
    const auto balls = Balls();
    ASSERT_EQ(balls.size(), 10u);
    // Ball k (thrown in frame k) sits in slot k and has been updated in 11 - k passes,
    // beginning with the pass that spawned it.
    for (int k = 1; k <= 10; ++k) {
        const TSprite* ball = dynamic_cast<const TSprite*>(MainSystem->Actors[std::size_t(k)].get());
        ASSERT_NE(ball, nullptr) << k;
        // Ball 1 has had 10 updates and ball 10 just one. Each update takes one off Life, so
        // adding them back gives the life at the throw, 40 to 79.
        const int updates = 11 - k;
        EXPECT_GE(ball->Life + updates, 40) << k;
        EXPECT_LE(ball->Life + updates, 79) << k;
        // Aim {-200, 100} gives -200 x 3 / 100 = -6 across and 3 down. The spread is too small to
        // turn either around, so even the newest ball has moved left and down.
        EXPECT_LT(ball->X, kMiddle.x - 30) << k;
        EXPECT_GT(ball->Y, kMiddle.y) << k;
    }
    EXPECT_EQ(person.X, kMiddle.x);
}

TEST_F(ThrowTest, TheThrowHoldsWalkingAndTargetForLater)
{
    TPerson& person = PlaceCharacter(kMiddle);
    Hold({VK_LBUTTON});
    PointAt({kMiddle.x + 300, kMiddle.y});
    RunFrames(1);
    const POINT target = person.Target;
    ASSERT_TRUE(person.Walking);
    // Taken after the first frame, which may already have moved the character.
    const std::int32_t x = person.X;

    // The right button wins even with the left button and the arrows down.
    Hold({VK_RBUTTON, VK_LBUTTON, VK_UP});
    // The cursor goes to the other side, so a click that got through would change the target.
    PointAt({kMiddle.x - 300, kMiddle.y + 200});
    RunFrames(3);
    EXPECT_EQ(person.X, x);
    EXPECT_TRUE(person.Walking);
    EXPECT_EQ(person.Target.x, target.x);
    EXPECT_EQ(person.Target.y, target.y);

    Hold({});
    RunFrames(1);
    EXPECT_EQ(person.X, x + 4) << "walking resumes toward the old target";
}

TEST_F(ThrowTest, BallsBeyondTheLastFreeSlotAreDropped)
{
    TPerson& person = PlaceCharacter(kMiddle);
    // Fills the slots from 1 up to the last but one, leaving room for a single ball.
    for (int slot = 1; slot < kActorSlotCount - 1; ++slot)
        ASSERT_TRUE(MainSystem->SpawnSprite(0, 0, 0, 0, 0, 0, 2, 0, 1000));
    AimFromStart(person, {100, 0});
    // The first frame's ball takes the last slot; the next two frames find none free.
    RunFrames(3);
    EXPECT_EQ(ActorCount(), kActorSlotCount);
    EXPECT_EQ(MainSystem->Actors[kActorSlotCount - 1]->Kind, kMirageEffect);
    EXPECT_EQ(person.Facing, FacingStanding);
}

} // namespace
