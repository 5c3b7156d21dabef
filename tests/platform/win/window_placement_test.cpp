// Placing the window on screen: the fitting, centring and scaling rules, and forms on fake
// desktops under SDL's dummy video driver.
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

TEST(CentredIn, PutsTheFramesMiddleOnTheAreasMiddle)
{
    struct Case {
        const char* what;
        RECT frame;
        RECT area;
        RECT expected;
    };
    const Case cases[] = {
        {"openbox's frame around 800 x 600 on 1920 x 1080",
         {0, 0, 802, 626},
         {0, 0, 1920, 1080},
         {559, 227, 1361, 853}},
        {"the odd pixel goes right and down", {10, 10, 11, 11}, {0, 0, 4, 4}, {1, 1, 2, 2}},
        {"an area off the origin (a panel on top)", {0, 0, 808, 628}, {0, 30, 1280, 720}, {236, 61, 1044, 689}},
        {"a second display", {-500, -500, 302, 126}, {1920, 0, 3840, 1080}, {2479, 227, 3281, 853}},
        {"larger than the area: overhangs both edges", {0, 0, 1602, 1226}, {0, 0, 1920, 1080}, {159, -73, 1761, 1153}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CentredIn(c.frame, c.area), c.expected) << c.what;
}

TEST(ScaledClientSize, TakesTheLargestWholeFactorOrShrinksKeepingTheAspect)
{
    struct Case {
        SIZE room;
        int asked;
        SIZE expected;
    };
    const SIZE picture{800, 600};
    const Case cases[] = {
        {{800, 600}, 0, {800, 600}},     // exactly once
        {{1599, 1199}, 0, {800, 600}},   // not quite twice
        {{1600, 1200}, 0, {1600, 1200}}, // exactly twice
        {{3838, 2135}, 0, {2400, 1800}}, // a 4K display under its frame: the height decides
        {{5000, 1300}, 0, {1600, 1200}},
        {{798, 575}, 0, {766, 575}}, // an 800 x 600 display under a frame: smaller, same aspect
        {{792, 700}, 0, {792, 594}}, // here the width decides
        {{0, 0}, 0, {1, 1}},
        {{1918, 1055}, 2, {1600, 1200}}, // asked for: whether it fits or not
        {{100, 100}, 3, {2400, 1800}},
    };
    for (const Case& c : cases) {
        const SIZE got = platform::ScaledClientSize(picture, c.room, c.asked);
        EXPECT_EQ(got, c.expected) << c.room.cx << " x " << c.room.cy << " asked " << c.asked << ": got " << got.cx
                                   << " x " << got.cy;
    }
}

TEST(ClientSizeOnDisplay, FitsTheFramedWindowOnThePlayersScreens)
{
    struct Case {
        const char* what;
        RECT usable;
        platform::FrameEdges edges;
        int asked;
        float pixelsPerPoint;
        SIZE expected;
    };
    const platform::FrameEdges openbox{1, 20, 1, 5};
    const platform::FrameEdges assumed{4, 24, 4, 4};
    const Case cases[] = {
        {"800 x 600: even once is too large with the frame", {0, 0, 800, 600}, openbox, 0, 1, {766, 575}},
        {"800 x 600 with the assumed frame", {0, 0, 800, 600}, assumed, 0, 1, {762, 572}},
        {"1280 x 720", {0, 0, 1280, 720}, openbox, 0, 1, {800, 600}},
        {"1920 x 1080", {0, 0, 1920, 1080}, openbox, 0, 1, {800, 600}},
        {"1920 x 1080 less a panel", {0, 0, 1920, 1040}, assumed, 0, 1, {800, 600}},
        {"3840 x 2160", {0, 0, 3840, 2160}, openbox, 0, 1, {2400, 1800}},
        {"2560 x 1440", {0, 0, 2560, 1440}, openbox, 0, 1, {1600, 1200}},
        {"1920 x 1080 asked twice", {0, 0, 1920, 1080}, openbox, 2, 1, {1600, 1200}},
        {"3840 x 2160 asked once", {0, 0, 3840, 2160}, openbox, 1, 1, {800, 600}},
        // A 4K display at 200 %: 1920 x 1080 points, and three whole times in its pixels.
        {"3840 x 2160 pixels at two to a point", {0, 0, 1920, 1080}, openbox, 0, 2, {1200, 900}},
        {"1920 x 1080 pixels at 1.5 to a point: once, in pixels", {0, 0, 1280, 720}, openbox, 0, 1.5f, {533, 400}},
    };
    for (const Case& c : cases) {
        const SIZE got = platform::ClientSizeOnDisplay({800, 600}, c.usable, c.edges, c.asked, c.pixelsPerPoint);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.cx << " x " << got.cy;
    }
}

// Where SDL has the form's window.
POINT SdlPosition(const TForm& form)
{
    int x = 0, y = 0;
    SDL_GetWindowPosition(platform::SdlWindowOf(form.Handle()), &x, &y);
    return {x, y};
}

// The window system says `event` (moved, resized) of the form's window, with its two numbers.
void ReportWindowEvent(const TForm& form, Uint8 event, int a, int b)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(form.Handle()));
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    SDL_PushEvent(&e);
    Application.ProcessMessages();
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

    static void ReportMove(const TForm& form, int clientX, int clientY)
    {
        ReportWindowEvent(form, SDL_WINDOWEVENT_MOVED, clientX, clientY);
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

// The shell's window: centred on its display and as large as it takes whole.
class PlayersDisplays : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(); }
    void TearDown() override
    {
        platform::testing::FakeUsableDisplayArea(std::nullopt);
        platform::testing::FakeWindowFrameEdges(std::nullopt);
        Application.DestroyForms();
    }

    static SIZE SdlSize(const TForm& form)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(platform::SdlWindowOf(form.Handle()), &w, &h);
        return {w, h};
    }
    static void Report(const TForm& form, Uint8 event, int a, int b) { ReportWindowEvent(form, event, a, b); }
    static void MakeShellWindow(TForm& form, int scale)
    {
        form.SetPosition(TPosition::ScreenCenter);
        form.SetWindowScale(scale);
        form.SetBorderStyle(TBorderStyle::Sizeable);
        form.SetBounds(349, 209, 808, 628);
    }
};

TEST_F(PlayersDisplays, TheWindowIsCentredAndScaledToFit)
{
    struct Case {
        const char* what;
        RECT usable;
        int scale;
        POINT client;
        SIZE shown;
    };
    // Before the window manager has framed the window its frame is taken as 4, 24, 4, 4.
    const Case cases[] = {
        {"800 x 600: smaller than the picture, wholly inside", {0, 0, 800, 600}, 0, {19, 24}, {762, 572}},
        {"1280 x 720", {0, 0, 1280, 720}, 0, {240, 70}, {800, 600}},
        {"1920 x 1080", {0, 0, 1920, 1080}, 0, {560, 250}, {800, 600}},
        {"3840 x 2160: three times", {0, 0, 3840, 2160}, 0, {720, 190}, {2400, 1800}},
        {"3840 x 2160 asked twice", {0, 0, 3840, 2160}, 2, {1120, 490}, {1600, 1200}},
        {"a second display right of the first", {1920, 0, 3200, 1024}, 0, {2160, 222}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::FakeUsableDisplayArea(c.usable);
        TForm form;
        MakeShellWindow(form, c.scale);
        EXPECT_EQ(form.ClientOrigin(), c.client);
        EXPECT_EQ(SdlPosition(form), c.client);
        EXPECT_EQ(SdlSize(form), c.shown);
        // The program still sees its own bounds and client size.
        EXPECT_EQ(form.Width(), 808);
        EXPECT_EQ(form.Height(), 628);
        EXPECT_EQ(form.ClientWidth(), 800);
        EXPECT_EQ(form.ClientHeight(), 600);
        EXPECT_EQ(platform::LogicalClientSize(form.Handle()).cx, 800);
    }
}

TEST_F(PlayersDisplays, TheWindowStaysPutOverFullScreenRoundTrips)
{
    platform::testing::FakeUsableDisplayArea(RECT{0, 0, 1920, 1080});
    const platform::FrameEdges openbox{1, 20, 1, 5};
    // A window manager as X11 has them: SDL asks for the frame's corner at the client point
    // less the frame SDL knows of, the client area lies a real frame inside it, and SDL
    // reports where it landed (but no move to where it asked). SDL knows the frame from
    // then on.
    const auto windowManagerPlaces = [&](TForm& form, platform::FrameEdges sdlKnew) {
        const POINT asked = SdlPosition(form);
        const POINT landed{asked.x - sdlKnew.left + openbox.left, asked.y - sdlKnew.top + openbox.top};
        platform::testing::FakeWindowFrameEdges(openbox);
        if (!(landed == asked))
            Report(form, SDL_WINDOWEVENT_MOVED, landed.x, landed.y);
        return landed;
    };
    // SDL knows no frame until the window manager has framed the window.
    platform::testing::FakeWindowFrameEdges(platform::FrameEdges{});
    TForm form;
    MakeShellWindow(form, 0);
    form.Show();
    ASSERT_EQ(SdlPosition(form), (POINT{560, 250}));
    // The first time the frame is not known: the window lands a frame lower than asked. The
    // form asks again, centred with the real frame, and lands where it asks.
    EXPECT_EQ(windowManagerPlaces(form, {}), (POINT{561, 270}));
    EXPECT_EQ(windowManagerPlaces(form, openbox), (POINT{560, 247}));
    EXPECT_EQ(form.ClientOrigin(), (POINT{560, 247}));
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round trip " + std::to_string(round));
        platform::SetExclusiveScreen(form.Handle(), 800, 600);
        // In full screen the frame goes, and SDL forgets it.
        platform::testing::FakeWindowFrameEdges(platform::FrameEdges{});
        Report(form, SDL_WINDOWEVENT_MOVED, 0, 0);
        platform::SetExclusiveScreen(form.Handle(), 0, 0);
        // Back in the frame at once, where it was.
        EXPECT_EQ(windowManagerPlaces(form, {}), (POINT{560, 247}));
        EXPECT_EQ(form.ClientOrigin(), (POINT{560, 247}));
        EXPECT_EQ(SdlSize(form), (SIZE{800, 600}));
    }
    // Later moves are the player's, and so is a new size, which a round trip keeps.
    Report(form, SDL_WINDOWEVENT_MOVED, 300, 200);
    Report(form, SDL_WINDOWEVENT_RESIZED, 1000, 500);
    EXPECT_EQ(form.ClientOrigin(), (POINT{300, 200}));
    platform::SetExclusiveScreen(form.Handle(), 800, 600);
    platform::testing::FakeWindowFrameEdges(platform::FrameEdges{});
    platform::SetExclusiveScreen(form.Handle(), 0, 0);
    EXPECT_EQ(windowManagerPlaces(form, {}), (POINT{300, 200}));
    EXPECT_EQ(form.ClientOrigin(), (POINT{300, 200}));
    EXPECT_EQ(SdlSize(form), (SIZE{1000, 500}));
}

TEST_F(PlayersDisplays, MouseEventsReadInClientPixelsOfAScaledWindow)
{
    platform::testing::FakeUsableDisplayArea(RECT{0, 0, 3840, 2160});
    TForm form;
    MakeShellWindow(form, 0);
    ASSERT_EQ(SdlSize(form), (SIZE{2400, 1800}));
    std::vector<POINT> heard;
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { heard.push_back({x, y}); };
    const auto click = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(platform::SdlWindowOf(form.Handle()));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        Application.ProcessMessages();
    };
    click(0, 0);
    click(2399, 1799);
    click(870, 1200); // the ground the end-to-end check clicks on: (290, 400)
    // The player made the window wide: the picture stands in its middle with bars beside it.
    Report(form, SDL_WINDOWEVENT_RESIZED, 1000, 500);
    SDL_SetWindowSize(platform::SdlWindowOf(form.Handle()), 1000, 500);
    click(167 + 241, 333);
    click(10, 10); // in the left bar: left of the picture, not clamped
    const std::vector<POINT> expected{{0, 0}, {799, 599}, {290, 400}, {290, 400}, {-188, 12}};
    EXPECT_EQ(heard, expected);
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
