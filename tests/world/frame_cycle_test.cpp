// The world's frame cycle: building the world, edge scrolling, the actor pass and its order,
// spawning into free slots, the cursor, and releasing everything.
#include "actors/OvPerson.h"
#include "actors/Sprite.h"
#include "world/scene_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace scene;

// No scene fixture here, so the test starts no display before building the world. The world is
// checked as built and again after ReleaseWorld.
TEST(WorldBuild, StartsWithTheCharacterAloneAndNoEffectWithoutA3DDevice)
{
    TMainSystem world;
    EXPECT_EQ(world.ViewRect, (RECT{0, 0, 800, 600}));
    ASSERT_TRUE(world.Map);
    ASSERT_GE(PlayerSlot, 0);
    const auto* person = dynamic_cast<const TPerson*>(world.Actors[std::size_t(PlayerSlot)].get());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->X, 1500);
    EXPECT_EQ(person->Y, 1400);
    EXPECT_EQ(person->Image, 3);
    // The person was already found in PlayerSlot, so a total of 1 means that the other slots are
    // empty.
    int actors = 0;
    for (const auto& actor : world.Actors)
        actors += actor != nullptr;
    EXPECT_EQ(actors, 1);
    for (const auto& effect : world.Effects) {
        EXPECT_FALSE(effect);
    }

    // Released by hand while world is still in scope, so its destructor later meets slots that are
    // already empty.
    world.ReleaseWorld();
    EXPECT_FALSE(world.Map);
    for (const auto& actor : world.Actors) {
        EXPECT_FALSE(actor);
    }
    for (const auto& image : world.Images) {
        EXPECT_FALSE(image);
    }
}

using FrameCycleTest = SceneTest;

TEST_F(FrameCycleTest, EdgeScrolling)
{
    struct Case {
        POINT Cursor;
        std::int32_t DX, DY;
    };
    // The outermost pixel or anything beyond it scrolls: x <= 0 or x >= 799 moves ViewX by 16, y
    // <= 0 or y >= 599 moves ViewY by 6. {1, 598} and {798, 1} lie one pixel inside and move
    // nothing.
    const Case cases[] = {
        {{0, 300}, -16, 0},           {{799, 599}, 16, 6}, {{400, 300}, 0, 0}, {{-40, 300}, -16, 0}, {{0, 0}, -16, -6},
        {{800, 700}, 16, 6},          {{400, 0}, 0, -6},   {{1, 598}, 0, 0},   {{798, 1}, 0, 0},     {{799, 0}, 16, -6},
        {{INT_MIN, INT_MAX}, -16, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.Cursor.x << ", " << c.Cursor.y);
        // Two frames of the previous case have moved the view, so each case sets its own start.
        ViewX = 1600;
        ViewY = 1400;
        CursorPos = c.Cursor;
        world->RunFrame();
        EXPECT_EQ(ViewX, 1600 + c.DX);
        EXPECT_EQ(ViewY, 1400 + c.DY);
        world->RunFrame();
        EXPECT_EQ(ViewX, 1600 + 2 * c.DX) << "the speed is per frame";
    }
}

// The view moves on by its full step even across the ends of the range: INT_MIN + 4 - 16 comes
// round to INT_MAX - 11, and INT_MAX - 2 + 6 to INT_MIN + 3.
TEST_F(FrameCycleTest, ScrollingPastTheEndsOfThirtyTwoBitsWrapsRound)
{
    ViewX = INT_MIN + 4;
    ViewY = INT_MAX - 2;
    CursorPos = {0, 599};
    world->RunFrame();
    EXPECT_EQ(ViewX, INT_MAX - 11);
    EXPECT_EQ(ViewY, INT_MIN + 3);
}

TEST_F(FrameCycleTest, ActorPassRunsInSlotOrderAndReachesSpritesSpawnedAbove)
{
    CursorPos = {400, 300};
    std::vector<int> order;
    std::vector<bool> players;
    for (int slot : {0, 3, 4, 7}) {
        TTestActor& actor = AddActor(slot, 0, 0);
        // slot is captured by value because the loop variable is gone when RunFrame calls this;
        // order and players are still alive then, so references do.
        actor.OnUpdate = [&, slot](bool isPlayer) {
            order.push_back(slot);
            players.push_back(isPlayer);
            // Each spawn takes the lowest free slot: 0 spawns into 1 (ahead of the pass),
            // 3 into 2 (behind it), 4 into 5 (ahead again).
            if (slot != 7) {
                EXPECT_TRUE(world->SpawnSprite(100, 100, 2.0f, 0.0f, 0.0f, 0.0f, 2, 0, 10));
            }
            return true;
        };
    }
    world->RunFrame();
    // The spawned sprites do not carry this hook, so slots 1, 2 and 5 leave no entry even where
    // they were updated.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 4, 7}));
    EXPECT_EQ(players, (std::vector<bool>{true, false, false, false}));
    struct Want {
        int Slot;
        std::int32_t X;
    };
    // An updated sprite has moved by its velocity; one spawned behind the pass waits.
    for (const Want& w : {Want{1, 102}, Want{2, 100}, Want{5, 102}}) {
        SCOPED_TRACE(testing::Message() << "slot " << w.Slot);
        const auto* sprite = dynamic_cast<const TSprite*>(world->Actors[std::size_t(w.Slot)].get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->X, w.X);
    }
}

TEST_F(FrameCycleTest, ActorThatAnswersFalseIsFreedAndNotDrawn)
{
    CursorPos = {400, 300};
    int drawnShort = 0, drawnLong = 0;
    // Foot lines in the middle of the screen, so both would be drawn while alive.
    TTestActor& quitter = AddActor(4, 0, ViewY, 0);
    quitter.OnDraw = [&](std::int32_t, std::int32_t, bool) { ++drawnShort; };
    TTestActor& stayer = AddActor(5, 0, ViewY, 1);
    stayer.OnDraw = [&](std::int32_t, std::int32_t, bool) { ++drawnLong; };
    // Updates come before drawing, so the actor with life 0 is freed without being drawn once.
    // quitter dangles from here on, which is why the check looks at the slot instead.
    world->RunFrame();
    EXPECT_FALSE(world->Actors[4]);
    EXPECT_EQ(drawnShort, 0);
    ASSERT_TRUE(world->Actors[5]);
    EXPECT_EQ(drawnLong, 1);
    world->RunFrame();
    EXPECT_FALSE(world->Actors[5]) << "life 1: true once, then false";
    EXPECT_EQ(drawnLong, 1);
}

TEST_F(FrameCycleTest, SpawnSpriteWhenEverySlotIsTaken)
{
    for (int slot = 0; slot < kActorSlotCount; ++slot)
        AddActor(slot, 0, 0);
    EXPECT_EQ(world->FindFreeActor(), -1);
    EXPECT_FALSE(world->SpawnSprite(1, 2, 0.5f, -0.5f, 0.25f, -0.25f, 1, 0, 9));
    world->Actors[42].reset();
    EXPECT_EQ(world->FindFreeActor(), 42);
    // The four motion values differ in size or sign, so a swap among them would show in the checks
    // below.
    ASSERT_TRUE(world->SpawnSprite(1, 2, 0.5f, -0.5f, 0.25f, -0.25f, 1, 0, 9));
    const auto* sprite = dynamic_cast<const TSprite*>(world->Actors[42].get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->X, 1);
    EXPECT_EQ(sprite->Y, 2);
    EXPECT_EQ(sprite->VelocityX, 0.5f);
    EXPECT_EQ(sprite->VelocityY, -0.5f);
    EXPECT_EQ(sprite->AccelX, 0.25f);
    EXPECT_EQ(sprite->AccelY, -0.25f);
    EXPECT_EQ(sprite->Kind, 1);
    EXPECT_EQ(sprite->Life, 9);
    EXPECT_EQ(world->FindFreeActor(), -1);
}

TEST_F(FrameCycleTest, CursorArrowIsDrawnLastAndClippedToTheView)
{
    // Magenta marks the arrow's pixels, so that its box can be found on the screen afterwards.
    PaintRect(Display->Sheets[kCursorSheet].Get(), CursorRect, kMagenta);
    struct Case {
        POINT Cursor;
        bool Draw;
        RECT Shown;
    };
    // The arrow is 18 x 18. At x = 795 it would end at 813 and is cut to 800; at {-5, 590} columns
    // 0 to 12 and rows 590 to 599 remain. An empty box means that no arrow pixel was found.
    const Case cases[] = {
        {{100, 50}, true, {100, 50, 118, 68}}, {{795, 10}, true, {795, 10, 800, 28}},
        {{-5, 590}, true, {0, 590, 13, 600}},  {{100, 50}, false, {0, 0, 0, 0}},
        {{900, 50}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cursor.x << ", " << c.Cursor.y << " draw " << c.Draw);
        CursorPos = c.Cursor;
        world->DrawScene(c.Draw, false);
        EXPECT_EQ(BoxOnScreen(kMagenta), c.Shown);
    }
}

TEST_F(FrameCycleTest, EachFramePresentsOnce)
{
    CursorPos = {400, 300};
    // Presents are counted from here, so those made during set-up do not matter.
    const int before = platform::ddraw_testing::PresentCount(Display->DDObject.Get());
    world->RunFrame();
    world->RunFrame();
    EXPECT_EQ(platform::ddraw_testing::PresentCount(Display->DDObject.Get()), before + 2);
    // The second argument alone decides whether DrawScene presents; RunFrame presents by itself.
    world->DrawScene(false, false);
    EXPECT_EQ(platform::ddraw_testing::PresentCount(Display->DDObject.Get()), before + 2);
    world->DrawScene(false, true);
    EXPECT_EQ(platform::ddraw_testing::PresentCount(Display->DDObject.Get()), before + 3);
}

} // namespace
