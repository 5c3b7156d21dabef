// Helpers for the DirectDraw tests: the registered test window.
#include "ddraw_test_support.h"

#include "platform/win/input.h"
#include "platform/win/sdl_session.h"

namespace ddraw_test {

TestWindow::TestWindow(int x, int y, int width, int height)
{
    platform::EnsureVideo();
    object_.sdl = SDL_CreateWindow("ddraw test", x, y, width, height, SDL_WINDOW_HIDDEN);
    platform::RegisterWindow(&object_);
}

TestWindow::~TestWindow()
{
    platform::UnregisterWindow(&object_);
    if (object_.sdl)
        SDL_DestroyWindow(object_.sdl);
    // A window that lost the focus let go of every key for the game; the next test in the
    // process starts with keys as a fresh one finds them.
    platform::testing::ForgetKeyEvents();
}

void TestWindow::SetActive(bool active)
{
    platform::SetWindowFocus(&object_, active);
}

} // namespace ddraw_test
