// Effect sprites: construction, motion by velocity and acceleration, unconditional moves and
// the life count, alone and in the world's actor pass.
#include "actors/Sprite.h"

#include "actor_world.h"
#include "app/MainUnit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SpriteTest, ConstructorKeepsPositionMotionAndLook)
{
    const TSprite s(7, 120, -40, 1.25f, -2.5f, 0.01f, -0.02f, kMirageEffect, 3, 55);
    EXPECT_EQ(s.X, 120);
    EXPECT_EQ(s.Y, -40);
    EXPECT_EQ(s.ExactX, 120.0f);
    EXPECT_EQ(s.ExactY, -40.0f);
    EXPECT_EQ(s.VelocityX, 1.25f);
    EXPECT_EQ(s.VelocityY, -2.5f);
    EXPECT_EQ(s.AccelX, 0.01f);
    EXPECT_EQ(s.AccelY, -0.02f);
    EXPECT_EQ(s.Kind, kMirageEffect);
    EXPECT_EQ(s.Image, 3);
    EXPECT_EQ(s.Life, 55);
}

// The four vectors of a case must be equally long: the test loops over the size of X and uses the
// same index in the others.
struct MotionCase {
    const char* What;
    float VelocityX, VelocityY, AccelX, AccelY;
    std::vector<float> ExactX, ExactY; // after each update
    std::vector<int> X, Y;
};

// All values are multiples of one half, which float holds exactly, so the test can compare with
// equality. In the second case the velocity is 0.5, 1, 1.5 and 2 when it is applied, which sums to
// 0.5, 1.5, 3 and 5.
const MotionCase kMotionCases[] = {
    {"steady 1.5 rounds ties to even",
     1.5f,
     0.0f,
     0.0f,
     0.0f,
     {1.5f, 3.0f, 4.5f, 6.0f},
     {0, 0, 0, 0},
     {2, 3, 4, 6},
     {0, 0, 0, 0}},
    {"acceleration applies before the first move",
     0.0f,
     0.0f,
     0.0f,
     0.5f,
     {0, 0, 0, 0},
     {0.5f, 1.5f, 3.0f, 5.0f},
     {0, 0, 0, 0},
     {0, 2, 3, 5}},
    {"braking passes through zero",
     -1.0f,
     2.0f,
     0.5f,
     -1.0f,
     {-0.5f, -0.5f, 0.0f, 1.0f},
     {1.0f, 1.0f, 0.0f, -2.0f},
     {0, 0, 0, 1},
     {1, 1, 0, -2}},
    {"still", 0.0f, 0.0f, 0.0f, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

TEST(SpriteTest, UpdateAdvancesByVelocityAfterAddingAcceleration)
{
    for (const MotionCase& c : kMotionCases) {
        SCOPED_TRACE(c.What);
        // A life of 100 is far longer than any case, so the life count plays no part here.
        TSprite s(0, 0, 0, c.VelocityX, c.VelocityY, c.AccelX, c.AccelY, kMirageEffect, 0, 100);
        for (std::size_t i = 0; i < c.X.size(); ++i) {
            s.Update(false);
            EXPECT_EQ(s.ExactX, c.ExactX[i]) << "update " << i + 1;
            EXPECT_EQ(s.ExactY, c.ExactY[i]) << "update " << i + 1;
            EXPECT_EQ(s.X, c.X[i]) << "update " << i + 1;
            EXPECT_EQ(s.Y, c.Y[i]) << "update " << i + 1;
        }
    }
}

// Advance is the motion alone: two steps of (2, 1) lead from (10, 20) to (14, 22). Counting down
// the life is left to Update.
TEST(SpriteTest, AdvanceAloneMovesWithoutTouchingLife)
{
    TSprite s(0, 10, 20, 2.0f, 1.0f, 0.0f, 0.0f, kMirageEffect, 0, 3);
    s.Advance();
    s.Advance();
    EXPECT_EQ(s.X, 14);
    EXPECT_EQ(s.Y, 22);
    EXPECT_EQ(s.Life, 3);
}

TEST(SpriteTest, MoveByMovesUnconditionallyAndLeavesVelocity)
{
    TSprite s(0, 100, 100, 3.0f, 0.0f, 0.0f, 0.0f, kMirageEffect, 0, 10);
    // The first two steps show that fractions add up in the exact position. 100.5 and 99.5 both
    // round to 100, then the second half pixel gives 101 and 99. Adding to the rounded X each time
    // would stay at 100.
    const struct {
        float Dx, Dy;
        int X, Y;
    } steps[] = {{0.5f, -0.5f, 100, 100}, {0.5f, -0.5f, 101, 99}, {-1000.0f, 2000.0f, -899, 2099}, {0, 0, -899, 2099}};
    for (const auto& step : steps) {
        EXPECT_TRUE(s.MoveBy(step.Dx, step.Dy));
        EXPECT_EQ(s.X, step.X);
        EXPECT_EQ(s.Y, step.Y);
    }
    EXPECT_EQ(s.VelocityX, 3.0f);
}

// SetPosition drops the quarter pixel gathered by the first update but keeps the velocity, so the
// next update goes from -5 to -4.75.
TEST(SpriteTest, SetPositionResetsExactPosition)
{
    TSprite s(0, 0, 0, 0.25f, 0.25f, 0.0f, 0.0f, kMirageEffect, 0, 10);
    s.Update(false);
    s.SetPosition(-5, 9);
    EXPECT_EQ(s.ExactX, -5.0f);
    EXPECT_EQ(s.ExactY, 9.0f);
    s.Update(false);
    EXPECT_EQ(s.ExactX, -4.75f);
}

// With life 2 the first two updates return true and the third returns false, with X at 3. A life
// of 0 ends on the very first update. The alternating argument shows that the result does not
// depend on it.
TEST(SpriteTest, LivesThroughLifeUpdatesAndAsksToBeFreedOnTheNext)
{
    for (int life : {0, 1, 2, 40, 79}) {
        SCOPED_TRACE(life);
        TSprite s(0, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f, kMirageEffect, 0, life);
        for (int i = 0; i < life; ++i)
            ASSERT_TRUE(s.Update(i % 2 == 0)) << "update " << i + 1;
        EXPECT_FALSE(s.Update(false));
        // Even the last update moved it: life + 1 advances in all.
        EXPECT_EQ(s.X, life + 1);
    }
}

// In the world: a sprite spawned with life L is freed by the pass of frame L + 1.
class SpriteInWorldTest : public actorfixture::ActorWorldTest {};

// The lifetime must be the same for each kind. With life 3 the sprite is still in its slot at X =
// 3 after three frames, and the fourth pass empties the slot.
TEST_F(SpriteInWorldTest, TheActorPassFreesASpriteAfterItsLastUpdate)
{
    for (std::uint8_t kind : {kMirageArchiveImage, kMirageEffect, std::uint8_t(2)}) {
        SCOPED_TRACE(int(kind));
        // All slots are emptied first, the character's included, so that the spawn lands in slot
        // 0, where the checks look for it.
        for (auto& actor : MainSystem->Actors)
            actor.reset();
        ASSERT_TRUE(MainSystem->SpawnSprite(0, 0, 1.0f, 0.0f, 0.0f, 0.0f, kind, 0, 3));
        // The slot owns the sprite and this pointer only watches it. It may be read while the slot
        // still holds the same object, and no longer once the fourth frame has freed it.
        const TMirage* sprite = MainSystem->Actors[0].get();
        RunFrames(3);
        ASSERT_EQ(MainSystem->Actors[0].get(), sprite);
        EXPECT_EQ(sprite->X, 3);
        RunFrames(1);
        EXPECT_EQ(MainSystem->Actors[0], nullptr);
        // The freed slot takes the next spawn.
        EXPECT_EQ(MainSystem->FindFreeActor(), 0);
    }
}

} // namespace
