// Keeping the window on screen: the fitting rule, and forms on a small fake desktop under
// SDL's dummy video driver.
#include "platform/win/forms.h"
#include "platform/win/native_window.h"
#include "platform/win/window_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(KeepInside, MovesTheFrameJustEnoughOrCentresIt)
{
    struct Case {
        const char* what;
        RECT frame;
        RECT expected;
    };
    const RECT area{0, 0, 1024, 740};
    const Case cases[] = {
        {"fits", {100, 50, 908, 678}, {100, 50, 908, 678}},
        {"fits exactly", {0, 0, 1024, 740}, {0, 0, 1024, 740}},
        {"touches the right and bottom edges", {216, 112, 1024, 740}, {216, 112, 1024, 740}},
        {"off the left", {-30, 50, 778, 678}, {0, 50, 808, 678}},
        {"off the top", {100, -5, 908, 623}, {100, 0, 908, 628}},
        {"off the right", {349, 50, 1157, 678}, {216, 50, 1024, 678}},
        {"off the bottom", {100, 209, 908, 837}, {100, 112, 908, 740}},
        {"off the bottom-right corner", {349, 209, 1157, 837}, {216, 112, 1024, 740}},
        {"off the top-left corner", {-400, -300, 408, 328}, {0, 0, 808, 628}},
        {"wider than the area", {300, 50, 1400, 678}, {-38, 50, 1062, 678}},
        {"taller than the area", {-10, 400, 798, 1200}, {0, -30, 808, 770}},
        {"larger both ways", {500, 500, 1601, 1301}, {-38, -30, 1063, 771}},
    };
    for (const Case& c : cases) {
        const RECT kept = platform::KeepInside(c.frame, area);
        EXPECT_EQ(kept, c.expected) << c.what << ": got (" << kept.left << ", " << kept.top << ")-(" << kept.right
                                    << ", " << kept.bottom << ")";
    }
    // An area that does not start at the origin, as a second display or a panel on the left.
    EXPECT_EQ(platform::KeepInside({1000, -20, 1808, 608}, {1024, 0, 2304, 1024}), (RECT{1024, 0, 1832, 628}));
    EXPECT_EQ(platform::KeepInside({2000, 900, 2808, 1528}, {1024, 0, 2304, 1024}), (RECT{1496, 396, 2304, 1024}));
}

// A 1024 x 740 desktop (a 28-pixel panel below), and the dummy driver's window behind it.
class SmallDesktop : public ::testing::Test {
  protected:
    static constexpr RECT kDesktop{0, 0, 1024, 740};

    void SetUp() override
    {
        Application.Initialize();
        platform::testing::FakeUsableDisplayArea(kDesktop);
    }
    void TearDown() override
    {
        platform::testing::FakeUsableDisplayArea(std::nullopt);
        Application.DestroyForms();
    }

    static POINT SdlPosition(const TForm& form)
    {
        int x = 0, y = 0;
        SDL_GetWindowPosition(platform::SdlWindowOf(form.Handle()), &x, &y);
        return {x, y};
    }

    static void ReportMove(const TForm& form, int clientX, int clientY)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(form.Handle()));
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.data1 = clientX;
        e.window.data2 = clientY;
        SDL_PushEvent(&e);
        Application.ProcessMessages();
    }
};

TEST_F(SmallDesktop, NewBoundsAreKeptOnScreen)
{
    struct Case {
        POINT asked;
        POINT kept;
    };
    // The window-mode frame, 808 x 628 around an 800 x 600 client area.
    const Case cases[] = {
        {{100, 40}, {100, 40}},   // fits: left alone
        {{349, 209}, {216, 112}}, // the start position: a third of it would be off screen
        {{-50, 30}, {0, 30}},
        {{60, -24}, {60, 0}},
    };
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    for (const Case& c : cases) {
        form.SetBounds(c.asked.x, c.asked.y, 808, 628);
        EXPECT_EQ((POINT{form.Left(), form.Top()}), c.kept) << c.asked.x << ", " << c.asked.y;
        EXPECT_EQ(form.Width(), 808);
        EXPECT_EQ(form.Height(), 628);
        // The window itself, the present rectangle and the cursor all use the form's corner.
        const POINT client{c.kept.x + TForm::kBorderLeft, c.kept.y + TForm::kBorderTop};
        EXPECT_EQ(form.ClientOrigin(), client);
        EXPECT_EQ(platform::ClientOrigin(form.Handle()), client);
        EXPECT_EQ(SdlPosition(form), client);
    }
}

TEST_F(SmallDesktop, AFrameLargerThanTheDesktopIsCentredOnIt)
{
    platform::testing::FakeUsableDisplayArea(RECT{0, 0, 800, 600});
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetBounds(300, 200, 808, 628);
    EXPECT_EQ(form.Left(), -4);
    EXPECT_EQ(form.Top(), -14);
}

TEST_F(SmallDesktop, ABorderChangeKeepsTheWindowOnScreen)
{
    platform::testing::FakeUsableDisplayArea(RECT{0, 0, 1920, 1080});
    TForm form;
    form.SetBorderStyle(TBorderStyle::None);
    form.SetBounds(349, 209, 808, 628);
    ASSERT_EQ(form.Left(), 349);
    // The desktop shrank (a mode change, a panel) before the border came back.
    platform::testing::FakeUsableDisplayArea(kDesktop);
    form.SetBorderStyle(TBorderStyle::Single);
    EXPECT_EQ(form.Left(), 216);
    EXPECT_EQ(form.Top(), 112);
    EXPECT_EQ(SdlPosition(form), (POINT{220, 136}));
}

TEST_F(SmallDesktop, TheWindowManagersPlacementIsCorrectedButLaterMovesAreNot)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetBounds(100, 40, 808, 628);
    // The window manager puts the window elsewhere than asked, partly off screen.
    ReportMove(form, 404, 264);
    EXPECT_EQ(form.Left(), 216);
    EXPECT_EQ(form.Top(), 112);
    EXPECT_EQ(SdlPosition(form), (POINT{220, 136}));
    // Then the user drags it half off screen: that is where it stays.
    ReportMove(form, 604, 364);
    EXPECT_EQ(form.Left(), 600);
    EXPECT_EQ(form.Top(), 340);
}

TEST_F(SmallDesktop, LeavingExclusiveScreenReturnsOnScreen)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::None);
    form.SetBounds(0, 0, 808, 628);
    platform::SetExclusiveScreen(form.Handle(), 800, 600);
    // In exclusive mode the remembered bounds are not fitted: nothing of them is shown.
    form.SetBounds(349, 209, 808, 628);
    EXPECT_EQ(form.Left(), 349);
    form.SetBorderStyle(TBorderStyle::Single);
    platform::SetExclusiveScreen(form.Handle(), 0, 0);
    EXPECT_EQ(form.Left(), 216);
    EXPECT_EQ(form.Top(), 112);
    EXPECT_EQ(platform::ClientOrigin(form.Handle()), (POINT{220, 136}));
}

TEST(UsableDisplayArea, IsWhatSdlReportsForTheWindowsDisplay)
{
    Application.Initialize();
    TForm form;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const std::optional<RECT> area = platform::UsableDisplayArea(form.Handle(), {10, 10, 100, 100});
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h}));
    EXPECT_FALSE(platform::UsableDisplayArea(nullptr, {10, 10, 100, 100}).has_value());
}

} // namespace
