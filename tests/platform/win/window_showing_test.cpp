// The application loop while its window cannot be seen: no idle turns, only events.
#include "platform/win/forms.h"
#include "platform/win/native_window.h"
#include "platform/win/window_showing.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Checks that the loop gives no idle turns while its window is reported hidden, still delivers
// events, and resumes idle turns once the window shows. SetWindowShowing replaces the visibility
// query with a test function, and the tests use its calls to count turns and to inject a key. The
// fixture removes that function and the idle handler afterwards, because both refer to locals of
// the finished test.
class WindowShowingTest : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(); }
    void TearDown() override
    {
        platform::testing::SetWindowShowing(nullptr);
        Application.OnIdle = nullptr;
        Application.DestroyForms();
    }
};

void PushEscape(TForm* form)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(platform::SdlWindowOf(form->Handle()));
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
}

} // namespace

TEST_F(WindowShowingTest, ScreenlessWindowsCountAsShowingAndNoWindowDoesNot)
{
    TForm form;
    EXPECT_TRUE(platform::IsWindowShowing(form.Handle())) << "headless runs must go on drawing";
    EXPECT_FALSE(platform::IsWindowShowing(nullptr));
}

TEST_F(WindowShowingTest, AHiddenWindowGetsNoIdleTurnsButStillHearsEvents)
{
    TForm* form = Application.CreateForm<TForm>();
    bool closedByKey = false;
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE) {
            closedByKey = true;
            form->Close();
        }
    };
    int idles = 0;
    Application.OnIdle = [&](TObject*, bool& done) {
        ++idles;
        // Should an idle turn come after all, this lets Run return, so the test fails on the count
        // instead of hanging.
        form->Close();
        done = false;
    };
    int queries = 0;
    platform::testing::SetWindowShowing([&](HWND) {
        // A few empty turns first, then the key arrives while the window is still hidden.
        if (++queries == 3)
            PushEscape(form);
        return false;
    });
    Application.Run();
    EXPECT_EQ(idles, 0);
    EXPECT_TRUE(closedByKey);
    EXPECT_GE(queries, 3);
}

TEST_F(WindowShowingTest, IdleTurnsComeBackWhenTheWindowShowsAgain)
{
    TForm* form = Application.CreateForm<TForm>();
    int queries = 0;
    bool showing = false;
    platform::testing::SetWindowShowing([&](HWND window) {
        EXPECT_EQ(window, form->Handle());
        // The first three queries answer hidden; the fourth is the first to answer showing.
        showing = ++queries > 3;
        return showing;
    });
    std::vector<bool> shownAtIdle;
    Application.OnIdle = [&](TObject*, bool& done) {
        shownAtIdle.push_back(showing);
        if (shownAtIdle.size() == 2)
            form->Close();
        done = false;
    };
    Application.Run();
    EXPECT_EQ(shownAtIdle, (std::vector<bool>{true, true}));
    // Three hidden answers and one for each of the two idle turns make at least five.
    EXPECT_GE(queries, 5);
}
