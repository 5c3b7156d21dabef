// Forms and the application loop over SDL's dummy video driver: frame geometry, the idle
// turns, event delivery and the polled input.
#include "platform/win/forms.h"
#include "platform/win/input.h"
#include "platform/win/key_mapping.h"
#include "platform/win/native_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Drives forms through the application: tests set bounds and read the geometry back, or push SDL
// events into the queue and let ProcessMessages or Run deliver them to handlers that record what
// they hear. The fixture initialises the application before each test and destroys its forms
// afterwards. Application is shared by all tests, so one that sets OnIdle or OnException clears it
// again before the locals its handler refers to are gone. The key mapping and polled input tests
// at the end need no form.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(); }
    void TearDown() override
    {
        Application.DestroyForms();
        // A focus lost here let go of every key for the game: the next test starts afresh.
        platform::testing::ForgetKeyEvents();
    }
};

// Queues a key press for one window. SDL copies the event, so the local may go at once, and
// nothing is delivered until the application next takes events from the queue.
void PushKey(SDL_Keycode key, Uint16 modifiers, Uint32 windowId)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    SDL_PushEvent(&e);
}

} // namespace

TEST_F(FormTest, BoundsAreTheOuterFrameAroundTheClientArea)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    // The single border takes 4 pixels at the left, right and bottom and 24 at the top: 808 - 4 -
    // 4 = 800, 628 - 24 - 4 = 600, and the client area starts at 100 + 4, 50 + 24.
    form.SetBounds(100, 50, 808, 628);
    EXPECT_EQ(form.ClientOrigin(), (POINT{104, 74}));
    EXPECT_EQ(form.ClientWidth(), 800);
    EXPECT_EQ(form.ClientHeight(), 600);
    EXPECT_EQ(platform::ClientOrigin(form.Handle()), (POINT{104, 74}));
    int w = 0, h = 0;
    SDL_GetWindowSize(platform::SdlWindowOf(form.Handle()), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    // The outer bounds stay as they are and the client area grows to fill them, hence 808 and not
    // 800.
    form.SetBorderStyle(TBorderStyle::None);
    EXPECT_EQ(form.ClientOrigin(), (POINT{100, 50}));
    EXPECT_EQ(form.ClientWidth(), 808);

    // The window system moving the client area moves the frame with it.
    form.SetBorderStyle(TBorderStyle::Single);
    // The arguments are the client area's new corner, so the frame lies at 204 - 4 and 124 - 24.
    form.WindowMoved(204, 124);
    EXPECT_EQ(form.Left(), 200);
    EXPECT_EQ(form.Top(), 100);
    EXPECT_EQ(form.Width(), 808);
}

TEST_F(FormTest, ExclusiveScreenKeepsTheBoundsForTheReturn)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetBounds(30, 20, 808, 628);
    platform::SetExclusiveScreen(form.Handle(), 800, 600);
    EXPECT_TRUE(platform::IsExclusiveScreen(form.Handle()));
    EXPECT_EQ(platform::ExclusiveScreenSize(form.Handle()).cx, 800);
    EXPECT_EQ(platform::ClientOrigin(form.Handle()), (POINT{0, 0}));
    // A size of 0 x 0 ends the exclusive screen. The client area returns to 30 + 4, 20 + 24,
    // worked out from the bounds set before.
    platform::SetExclusiveScreen(form.Handle(), 0, 0);
    EXPECT_FALSE(platform::IsExclusiveScreen(form.Handle()));
    EXPECT_EQ(platform::ClientOrigin(form.Handle()), (POINT{34, 44}));
}

TEST_F(FormTest, ActivityListenersHearFocusAndMinimising)
{
    TForm form;
    std::vector<bool> heard;
    int id = platform::AddActivationListener(form.Handle(), [&](bool active) { heard.push_back(active); });
    // Must hold before the events are sent: on a window already inactive, losing focus would be no
    // change and the first `false` would not be heard.
    ASSERT_TRUE(platform::IsWindowActive(form.Handle()));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(form.Handle()));
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED,
                        SDL_WINDOWEVENT_RESTORED}) {
        // One event object serves for all four, since each push copies it. A single
        // ProcessMessages then delivers them in order.
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    Application.ProcessMessages();
    // Inactive once on focus loss; active again only when both focus and size are back.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(platform::IsWindowActive(form.Handle()));
    platform::RemoveActivationListener(form.Handle(), id);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Application.ProcessMessages();
    // The window did turn inactive, as the next check shows, but the removed listener heard
    // nothing of it.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(platform::IsWindowActive(form.Handle()));
}

TEST_F(FormTest, IdleRunsAgainAtOnceWithEventsBetweenRuns)
{
    TForm* form = Application.CreateForm<TForm>();
    Uint32 id = SDL_GetWindowID(platform::SdlWindowOf(form->Handle()));
    std::vector<std::string> log;
    form->OnShow = [&](TObject*) { log.push_back("show"); };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        log.push_back("key " + std::to_string(key) + ((shift & ssAlt) ? " alt" : ""));
        // Closing the form is what lets Run return.
        if (key == VK_ESCAPE)
            form->Close();
    };
    int idles = 0;
    // The second turn queues Alt+Return, which arrives as key 13 before the third turn. The third
    // queues Escape, key 27, whose handler closes the form, so there is no fourth.
    Application.OnIdle = [&](TObject*, bool& done) {
        log.push_back("idle");
        ++idles;
        if (idles == 2)
            PushKey(SDLK_RETURN, KMOD_LALT, id);
        if (idles == 3)
            PushKey(SDLK_ESCAPE, 0, id);
        // Says there is more to do, so the next turn comes without waiting for an event.
        done = false;
    };
    Application.Run();
    Application.OnIdle = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"show", "idle", "idle", "key 13 alt", "idle", "key 27"}));
}

TEST_F(FormTest, AnExceptionInAHandlerReachesTheExceptionHandler)
{
    TForm* form = Application.CreateForm<TForm>();
    std::vector<std::string> caught;
    Application.OnException = [&](TObject*, const Exception& e) {
        caught.push_back(e.Message());
        // The idle handler throws on every turn, so without this close the loop would go on
        // catching the same exception.
        form->Close();
    };
    Application.OnIdle = [](TObject*, bool&) { throw EInOutError("Read beyond end of file"); };
    Application.Run();
    Application.OnIdle = nullptr;
    Application.OnException = nullptr;
    EXPECT_EQ(caught, (std::vector<std::string>{"Read beyond end of file"}));
}

TEST_F(FormTest, ClosingCanBeRefused)
{
    TForm* form = Application.CreateForm<TForm>();
    // The handler changes the action it is given, and None keeps both the form and the application
    // going.
    form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::None; };
    form->Close();
    EXPECT_FALSE(Application.Terminated());
    form->OnClose = nullptr;
    form->Close();
    EXPECT_TRUE(Application.Terminated());
}

TEST(KeyMapping, SdlKeysBecomeVirtualKeys)
{
    struct Case {
        SDL_Keycode sdl;
        WORD vk;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_F12, VK_F12},
        {SDLK_F1, VK_F1},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RALT, VK_MENU},
        {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::VirtualKeyOf(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
        // CapsLock has no virtual key here and gives 0, so there is nothing to map back. The other
        // keys must lead to at least one scancode; there is room for two because pairs such as
        // Return and keypad Enter share a virtual key.
        if (c.vk) {
            SDL_Scancode codes[2];
            EXPECT_GE(platform::ScancodesOf(c.vk, codes), 1) << c.vk;
        }
    }
    // Left and right modifiers give the same flag, and the mouse buttons, passed as a separate
    // mask, join them in one set.
    EXPECT_EQ(platform::ShiftStateOf(KMOD_LSHIFT | KMOD_RCTRL, SDL_BUTTON_RMASK), ssShift | ssCtrl | ssRight);
    EXPECT_EQ(platform::ShiftStateOf(KMOD_LALT, SDL_BUTTON_LMASK), ssAlt | ssLeft);
}

TEST(PolledInput, ScriptedKeysAndCursor)
{
    platform::testing::UseScriptedInput(true);
    platform::testing::SetScriptedKey(VK_RBUTTON, true);
    platform::testing::SetScriptedCursor({-40, 700});
    // Bit 0x8000 is the "down now" bit of the returned state.
    EXPECT_TRUE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    // Virtual keys end below 256; a code beyond them reads as not pressed.
    EXPECT_EQ(GetAsyncKeyState(999), 0);
    POINT p{};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (POINT{-40, 700}));
    platform::testing::ReleaseAllScriptedKeys();
    EXPECT_FALSE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    // The switch is global, so it is put back for later tests.
    platform::testing::UseScriptedInput(false);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST(PolledInput, ShowCursorCountsLikeADisplayCounter)
{
    // ShowCursor returns the count after its change, so taking 1 off gives the count before this
    // call. From 0 the four calls give 1, 0, -1 and 0, which leaves the counter as it was found.
    int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(ShowCursor(FALSE), start);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
}
