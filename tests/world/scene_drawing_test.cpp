// DrawMap: where ground, walls, overlays and open doors land for a cell's level, which tiles
// cover which, and after which row each actor is drawn.
#include "world/scene_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace scene;

// The screen point where the anchor of the test cell lands.
constexpr POINT kAnchor{400, 450};
constexpr std::int32_t kColumn = 3;
constexpr std::int32_t kRow = 4;

class SceneDrawingTest : public SceneTest {
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UseMap(8, 8);
    }
    // Draws the frame with the view placed so that the test cell's anchor, the middle of its
    // tiles' bottom edge at level 0, lands on kAnchor.
    void DrawAroundTestCell()
    {
        const std::int32_t vx = world->CellX(kColumn, kRow) - 32 - kAnchor.x + kViewAnchorX;
        const std::int32_t vy = world->CellY(kColumn, kRow) - 24 - kAnchor.y + kViewAnchorY;
        world->DrawMap(vx, vy);
    }
    void SetCell(std::int32_t c, std::int32_t r, std::int16_t ground, std::int16_t level = 0, std::int16_t door = 0,
                 std::int16_t overlay = 0)
    {
        world->Map->SetCell(LayerGround, c, r, ground);
        world->Map->SetCell(LayerLevel, c, r, level);
        world->Map->SetCell(LayerDoorState, c, r, door);
        world->Map->SetCell(LayerOverlay, c, r, overlay);
    }
};

constexpr RECT kNothing{0, 0, 0, 0};

TEST_F(SceneDrawingTest, TilesOfOneCellByClassLevelAndDoor)
{
    struct Case {
        const char* Name;
        std::int16_t Ground, Level, Door, Overlay;
        int RedTile, GreenTile; // painted on the fixture sheets; -1 for none
        RECT Red, Green;        // where they show
    };
    const Case cases[] = {
        {"sheet-1 ground at level 0", 1, 0, 0, 0, 1, -1, {368, 422, 432, 450}, kNothing},
        {"sheet-1 ground lifted 3 x 5", 1, 3, 0, 0, 1, -1, {368, 407, 432, 435}, kNothing},
        {"high ground lifted 2 x 20", 65, 2, 0, 0, 65, -1, {368, 360, 432, 410}, kNothing},
        {"sheet-4 wall stays on its anchor", 157, 3, 0, 0, 157, -1, {368, 320, 432, 450}, kNothing},
        {"sheet-5 ground shows nothing", 197, 0, 0, 0, 197, -1, kNothing, kNothing},
        // The tree covers the ground's upper rows: overlays come after their ground.
        {"tree 7 above lifted ground", 1, 3, 0, 150, 1, 150, {368, 428, 432, 435}, {300, 208, 500, 428}},
        {"other overlay 96 above lifted ground", 1, 3, 0, 100, 1, 100, {368, 407, 432, 435}, {368, 209, 432, 339}},
        {"open door shows its open tile", 104, 0, 1, 0, 104, 362, kNothing, {368, 320, 432, 450}},
        {"closed door", 104, 0, 0, 0, 104, 362, {368, 320, 432, 450}, kNothing},
        {"ground outside the catalogue: overlay unlifted", 400, 3, 0, 100, -1, 100, kNothing, {368, 224, 432, 354}},
        {"negative ground", -3, 3, 0, 0, 1, -1, kNothing, kNothing},
        {"overlay 0 or below is none", 1, 0, 0, -7, 1, -1, {368, 422, 432, 450}, kNothing},
        {"overlay outside the catalogue", 1, 0, 0, 388, 1, -1, {368, 422, 432, 450}, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearPictures();
        if (c.RedTile >= 0)
            PaintTile(c.RedTile, kRed);
        if (c.GreenTile >= 0)
            PaintTile(c.GreenTile, kGreen);
        SetCell(kColumn, kRow, c.Ground, c.Level, c.Door, c.Overlay);
        DrawAroundTestCell();
        EXPECT_EQ(BoxOnScreen(kRed), c.Red);
        EXPECT_EQ(BoxOnScreen(kGreen), c.Green);
    }
}

// Rows go top to bottom, so a cell one row further down (r + 1) covers the test cell and the
// test cell covers the one a row up (c + 1).
TEST_F(SceneDrawingTest, NearerCellsCoverFartherOnes)
{
    PaintTile(1, kRed);
    PaintTile(2, kGreen);
    PaintTile(3, kYellow);
    SetCell(kColumn, kRow, 1);
    SetCell(kColumn, kRow + 1, 2);
    SetCell(kColumn + 1, kRow, 3);
    DrawAroundTestCell();
    EXPECT_EQ(BoxOnScreen(kGreen), (RECT{400, 434, 464, 462}));
    EXPECT_EQ(ScreenPixel(410, 440), kGreen);
    EXPECT_EQ(ScreenPixel(410, 430), kRed);
    EXPECT_EQ(ScreenPixel(440, 415), kYellow);
    EXPECT_EQ(ScreenPixel(10, 10), kBackground);
}

// Views anywhere in 32 bits draw the background and nothing else, with no overflow on the way.
TEST_F(SceneDrawingTest, FarViewsShowOnlyTheBackground)
{
    for (std::int32_t c = 0; c < 8; ++c)
        for (std::int32_t r = 0; r < 8; ++r)
            SetCell(c, r, 1);
    PaintTile(1, kRed);
    for (std::int32_t vx : {INT_MIN, -1000000, INT_MAX})
        for (std::int32_t vy : {INT_MIN, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << vx << ", " << vy);
            world->DrawMap(vx, vy);
            EXPECT_EQ(BoxOnScreen(kRed), kNothing);
            EXPECT_EQ(ScreenPixel(400, 300), kBackground);
        }
}

// The feet of an actor are 12 to 23 pixels above the bottom of the last ground row drawn
// before it: a map covered in flat rectangles shows, at the moment of Draw, how far the
// back-to-front pass has come.
class ActorRowTest : public SceneTest {
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UseMap(60, 60);
        for (std::int32_t c = 0; c < 60; ++c)
            for (std::int32_t r = 0; r < 60; ++r)
                world->Map->SetCell(LayerGround, c, r, 1);
        PaintTile(1, kRed);
        ViewX = world->CellX(30, 30);
        ViewY = world->CellY(30, 30);
    }
    // One below the lowest red pixel in column x = 400 of the back buffer.
    int GroundBottom()
    {
        LockedPixels px(Display->BackBuffer.Get());
        const std::uint32_t red = platform::RgbToRaw(px.View().layout, nullptr, kRed);
        for (int y = px.View().height - 1; y >= 0; --y)
            if (platform::ReadRaw(px.View(), 400, y) == red)
                return y + 1;
        return INT_MIN;
    }
};

TEST_F(ActorRowTest, EachActorIsDrawnOnceAfterItsRow)
{
    for (std::int32_t foot : {0, 100, 101, 111, 112, 123, 124, 300, 555}) {
        SCOPED_TRACE(testing::Message() << "foot line at screen y " << foot);
        TTestActor& actor = AddActor(7, 1234, ViewY - kViewAnchorY + foot);
        std::vector<int> bottoms;
        POINT offsets{};
        actor.OnDraw = [&](std::int32_t ox, std::int32_t oy, bool flag) {
            EXPECT_TRUE(flag);
            offsets = {ox, oy};
            bottoms.push_back(GroundBottom());
        };
        world->DrawMap(ViewX, ViewY);
        ASSERT_EQ(bottoms.size(), 1u);
        EXPECT_GE(bottoms[0] - foot, 12);
        EXPECT_LT(bottoms[0] - foot, 24);
        EXPECT_EQ(offsets, (POINT{kViewAnchorX - ViewX, kViewAnchorY - ViewY}));
    }
}

TEST_F(ActorRowTest, ActorsOutsideTheRowsAreNotDrawnAndOneRowKeepsSlotOrder)
{
    std::vector<int> drawn;
    struct Placed {
        int Slot;
        std::int32_t Foot;
    };
    // Rows reach 840 pixels below the first one; far above or below no row takes an actor.
    const Placed placed[] = {{9, 200}, {2, 200}, {40, -200}, {41, 1000}, {0, 201}};
    for (const Placed& p : placed) {
        TTestActor& actor = AddActor(p.Slot, 0, ViewY - kViewAnchorY + p.Foot);
        actor.OnDraw = [&drawn, slot = p.Slot](std::int32_t, std::int32_t, bool) { drawn.push_back(slot); };
    }
    world->DrawMap(ViewX, ViewY);
    // 200 and 201 fall into the same row (its sy lies 12..23 below both).
    EXPECT_EQ(drawn, (std::vector<int>{0, 2, 9}));
}

} // namespace
