// The character on the arrow keys: one step of (8, 3) pixels a frame, right and down winning
// over left and up, the walk animation, and no sliding when a diagonal is refused.
#include "actor_world.h"

#include "actors/OvPerson.h"
#include "app/MainUnit.h"
#include "platform/win/keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using actorfixture::ActorWorldTest;
using actorfixture::kMiddle;

// The cast is unchecked, so the player's slot must hold a TPerson. The reference dies with the
// actor, so fetch it again after the slot has been refilled.
TPerson& Character()
{
    return static_cast<TPerson&>(*MainSystem->Actors[std::size_t(PlayerSlot)]);
}

// PerFrame is the whole displacement of one frame. Pose is the standing image that the last step
// leaves behind.
struct KeyCase {
    const char* What;
    std::vector<int> Keys;
    POINT PerFrame;
    std::uint8_t Facing;
    std::int32_t Pose;
};

const KeyCase kKeyCases[] = {
    {"right", {VK_RIGHT}, {8, 0}, 3, 1},
    {"left", {VK_LEFT}, {-8, 0}, 0, 0},
    {"up", {VK_UP}, {0, -3}, 2, 3},
    {"down", {VK_DOWN}, {0, 3}, 1, 2},
    {"right and up", {VK_RIGHT, VK_UP}, {8, -3}, 6, 1},
    {"right and down", {VK_RIGHT, VK_DOWN}, {8, 3}, 7, 2},
    {"left and up", {VK_LEFT, VK_UP}, {-8, -3}, 4, 3},
    {"left and down", {VK_LEFT, VK_DOWN}, {-8, 3}, 5, 0},
    {"left and right: right wins", {VK_LEFT, VK_RIGHT}, {8, 0}, 3, 1},
    {"up and down: down wins", {VK_UP, VK_DOWN}, {0, 3}, 1, 2},
    {"all four", {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}, {8, 3}, 7, 2},
};

using KeyboardStepTest = ActorWorldTest;

// Each case starts from a newly placed character, so no pose or animation count carries over.
// Checking after every frame shows that steps are equal from the first one on: right and up gives
// (+8, -3), (+16, -6), (+24, -9).
TEST_F(KeyboardStepTest, ArrowKeysStepEveryFrame)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.What);
        TPerson& person = PlaceCharacter(kMiddle);
        Hold(c.Keys);
        for (int frame = 1; frame <= 3; ++frame) {
            RunFrames(1);
            EXPECT_EQ(person.X, kMiddle.x + frame * c.PerFrame.x);
            EXPECT_EQ(person.Y, kMiddle.y + frame * c.PerFrame.y);
        }
        EXPECT_EQ(person.Facing, c.Facing);
        EXPECT_EQ(person.Pose, c.Pose);
        // Walking belongs to the click walk; steps from the arrow keys must leave it off.
        EXPECT_FALSE(person.Walking);
        // Letting go stands the character in the pose of its last direction.
        Hold({});
        RunFrames(1);
        EXPECT_EQ(person.X, kMiddle.x + 3 * c.PerFrame.x);
        EXPECT_EQ(person.Facing, FacingStanding);
        EXPECT_EQ(person.Pose, c.Pose);
        EXPECT_EQ(person.ShownIndex(), c.Pose);
    }
}

// Every fifth move advances Frame, and it wraps after 3. Moves 1 to 4 show frame 0, the fifth
// shows 1, the tenth 2, the fifteenth 3 and the twentieth 0 again. That is why the first run of
// zeros is one shorter than the later runs.
TEST_F(KeyboardStepTest, WalkFrameTurnsOverEveryFifthMoveAndResetsOnStanding)
{
    // No character is placed here, so the test relies on the fixture's set-up having filled the
    // player's slot.
    TPerson& person = Character();
    Hold({VK_DOWN});
    std::vector<int> frames;
    for (int i = 0; i < 21; ++i) {
        RunFrames(1);
        frames.push_back(person.Frame);
    }
    const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0, 0};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(person.ShownIndex(), 8 + person.Frame);
    // These make 25 moves in all, five turnovers, so the frame is 5 modulo 4 = 1 within the down
    // group that starts at 8.
    RunFrames(4);
    EXPECT_EQ(person.ShownIndex(), 8 + 1);
    Hold({});
    RunFrames(1);
    EXPECT_EQ(person.Frame, 0);
    EXPECT_EQ(person.FrameTicks, 0);
    EXPECT_EQ(person.ShownIndex(), 2);
}

TEST_F(KeyboardStepTest, RefusedDiagonalDoesNotSlideButMarchesOnTheSpot)
{
    // Only the middle cell is open. (8, 0) from here stays inside it, (8, 3) leaves it.
    const POINT start{kMiddle.x + 4, kMiddle.y + 6};
    UseMap(actorfixture::OnlyOpen({{actorfixture::kMiddleColumn, actorfixture::kMiddleRow}}));
    // These two checks pin the geometry the test rests on. If the start point or the cell layout
    // changed, the refusal below could no longer be put down to the diagonal alone.
    ASSERT_EQ(CellUnder({start.x + 8, start.y}), CellUnder(start));
    ASSERT_NE(CellUnder({start.x + 8, start.y + 3}), CellUnder(start));

    TPerson& person = PlaceCharacter(start);
    Hold({VK_RIGHT, VK_DOWN});
    // Five frames are the fewest that show the marching: refused moves count for the animation
    // too, so Frame reaches 1 while the position stays put.
    RunFrames(5);
    EXPECT_EQ(person.X, start.x);
    EXPECT_EQ(person.Y, start.y);
    EXPECT_EQ(person.Facing, 7);
    EXPECT_EQ(person.Frame, 1);

    // The x half of the refused diagonal is free from the same spot, so a slide would have been
    // possible before. This is where the keys differ from the click walk, which does slide.
    Hold({VK_RIGHT});
    RunFrames(1);
    EXPECT_EQ(person.X, start.x + 8);
    EXPECT_EQ(person.Y, start.y);
}

TEST_F(KeyboardStepTest, OnlyThePlayersSlotReadsTheKeys)
{
    TPerson& person = PlaceCharacter(kMiddle);
    // The order matters: PlaceCharacter fills whichever slot is the player's at that moment, so
    // the index is moved away only afterwards.
    PlayerSlot = 1;
    Hold({VK_RIGHT, VK_LBUTTON, VK_RBUTTON});
    PointAt({kMiddle.x + 300, kMiddle.y});
    RunFrames(4);
    EXPECT_EQ(person.X, kMiddle.x);
    EXPECT_EQ(person.Y, kMiddle.y);
    EXPECT_FALSE(person.Walking);
    EXPECT_EQ(person.Facing, FacingStanding);
    EXPECT_EQ(ActorCount(), 1) << "a character outside the player's slot threw";
}

TEST_F(KeyboardStepTest, WithoutAMapTheCharacterCannotMove)
{
    // The empty map must be in place before the frames run. Each move is then refused, yet the
    // facing still changes to 0, the code for left.
    MainSystem->Map = std::make_unique<TMap>();
    TPerson& person = PlaceCharacter(kMiddle);
    Hold({VK_LEFT});
    RunFrames(2);
    EXPECT_EQ(person.X, kMiddle.x);
    EXPECT_EQ(person.Facing, 0) << "a refused move still turns the character";
}

} // namespace
