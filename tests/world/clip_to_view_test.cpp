// ClipToView: anchors turned into top-left corners and rectangles clipped to the view.
#include "world/OvMain.h"
#include "world/rect_print.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ClipCase {
    const char* Name;
    RECT View;
    std::int32_t X, Y;
    RECT Rect;
    bool Placed;
    std::int32_t WantX, WantY;
    RECT WantRect;
};

TEST(ClipToView, AnchorsAndClipping)
{
    constexpr RECT screen{0, 0, 800, 600};
    const ClipCase cases[] = {
        {"ground tile anchored inside", screen, 100, 100, {0, 0, 64, 28}, false, 68, 72, {0, 0, 64, 28}},
        {"tall tree clipped at the top", screen, 100, 100, {0, 0, 200, 220}, false, 0, 0, {0, 120, 200, 220}},
        {"cursor at the right edge", screen, 795, 10, {0, 409, 18, 427}, true, 795, 10, {0, 409, 5, 427}},
        // Odd widths round up before halving: 150 + 1 = 151, div 2 = 75.
        {"object anchored", screen, 400, 300, {200, 220, 350, 370}, false, 325, 150, {200, 220, 350, 370}},
        {"left edge cut", screen, -10, 50, {64, 0, 128, 28}, true, 0, 50, {74, 0, 128, 28}},
        {"bottom edge cut", screen, 10, 590, {0, 0, 64, 28}, true, 10, 590, {0, 0, 64, 10}},
        // A rectangle ending exactly on the last column is cut to the same width again.
        {"touching the last column", screen, 736, 0, {0, 0, 64, 28}, true, 736, 0, {0, 0, 64, 28}},
        {"wholly right of the view", screen, 900, 10, {0, 0, 64, 28}, true, 900, 10, {0, 0, -100, 28}},
        {"other view", {100, 50, 300, 250}, 90, 40, {0, 0, 64, 28}, true, 100, 50, {10, 10, 64, 28}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMainSystem world;
        world.SetViewRect(c.View);
        std::int32_t x = c.X, y = c.Y;
        RECT rect = c.Rect;
        world.ClipToView(x, y, rect, c.Placed);
        EXPECT_EQ(x, c.WantX);
        EXPECT_EQ(y, c.WantY);
        EXPECT_EQ(rect, c.WantRect) << rect;
    }
}

// Cursor positions anywhere in 32 bits: nothing overflows, and what lies outside the view
// comes out without area.
TEST(ClipToView, ExtremePositionsComeOutEmpty)
{
    TMainSystem world;
    world.SetViewRect({0, 0, 800, 600});
    for (std::int32_t x : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX})
        for (std::int32_t y : {INT_MIN, 10, INT_MAX})
            for (bool placed : {false, true}) {
                std::int32_t cx = x, cy = y;
                RECT rect{0, 409, 18, 427};
                world.ClipToView(cx, cy, rect, placed);
                SCOPED_TRACE(testing::Message() << x << ", " << y << " placed " << placed);
                EXPECT_TRUE(rect.right <= rect.left || rect.bottom <= rect.top) << rect;
            }
}

} // namespace
