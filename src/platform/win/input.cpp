// Polled input: cursor position in screen (or logical full-screen) coordinates, key state,
// and the cursor's display counter.
#include "platform/win/input.h"

#include "platform/win/forms.h"
#include "platform/win/input_events.h"
#include "platform/win/key_mapping.h"
#include "platform/win/native_window.h"
#include "platform/win/pointer.h"
#include "platform/win/window_object.h"

#include <SDL.h>

#include <optional>

namespace {

// Cursor and keys set by hand, which replace the real devices while enabled. The keys are indexed
// by virtual key, 0 to 255.
struct ScriptedInput {
    bool enabled = false;
    POINT cursor{};
    std::array<bool, 256> keys{};
};

ScriptedInput& Scripted()
{
    static ScriptedInput input;
    return input;
}

int gCursorCount = 0;

// SDL's dummy video driver has no pointer. The cursor it answers stands in the middle of the
// screen (of the window's client area in a window), where it sets nothing off: one at an
// edge would scroll the view every frame of a headless run.
bool HasNoPointer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "dummy") == 0;
}

POINT ScreenMiddle(WindowObject* window)
{
    if (window && window->exclusive)
        return {window->logical.cx / 2, window->logical.cy / 2};
    if (window && window->form) {
        // The client area in the form's own pixels, whatever size the window is shown at.
        const POINT origin = platform::ClientOrigin(window);
        return {origin.x + window->form->ClientWidth() / 2, origin.y + window->form->ClientHeight() / 2};
    }
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    return {bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
}

// A snapshot of the keyboard that GetAsyncKeyState prefers to both scripted and real keys while
// held is set. The cursor is not affected.
struct HeldKeys {
    bool held = false;
    platform::KeyStates keys{};
};

HeldKeys& Held()
{
    static HeldKeys held;
    return held;
}

// What the key events said between two polls, for the states that polling alone misses: a
// tap's press and release both arrive before the next poll, and a button let go while
// another window had the focus is never seen going up.
struct KeyLatches {
    // Went down since the key was last polled: the next poll sees it down once.
    std::array<bool, 256> pressed{};
    // Down when the window lost the focus: up for the game until the device says it is up,
    // or it goes down anew.
    std::array<bool, 256> released{};
};

KeyLatches& Latches()
{
    static KeyLatches latches;
    return latches;
}

// The keys belong to the main window: while it is not active the game sees none of them.
bool MainWindowInactive()
{
    const TForm* main = Application.MainForm();
    return main && main->Handle() && !main->Handle()->Active();
}

bool DeviceKeyDown(int virtualKey)
{
    if (Scripted().enabled)
        return Scripted().keys[std::size_t(virtualKey)];
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case VK_LBUTTON:
        return buttons & SDL_BUTTON_LMASK;
    case VK_RBUTTON:
        return buttons & SDL_BUTTON_RMASK;
    case VK_MBUTTON:
        return buttons & SDL_BUTTON_MMASK;
    default:
        break;
    }
    SDL_Scancode codes[2];
    int count = platform::ScancodesOf(virtualKey, codes);
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < count; ++i)
        if (state[codes[i]])
            return true;
    return false;
}

} // namespace

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    if (Scripted().enabled) {
        *point = Scripted().cursor;
        return TRUE;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        *point = {};
        return FALSE;
    }
    WindowObject* window = platform::PointerWindow();
    if (HasNoPointer()) {
        *point = ScreenMiddle(window);
        return TRUE;
    }
    if (const std::optional<POINT> onPicture = platform::PointerOnPicture(window)) {
        // Full screen answers the logical screen's pixels; a window its client pixels from
        // the client origin, however large the window is shown. Neither is clamped: the
        // letterbox's bars and the desktop around a window read outside the picture.
        const POINT origin = window->exclusive ? POINT{} : platform::ClientOrigin(window);
        *point = {origin.x + onPicture->x, origin.y + onPicture->y};
        return TRUE;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = {x, y};
    return TRUE;
}

SHORT GetAsyncKeyState(int virtualKey)
{
    constexpr SHORT kDown = SHORT(0x8000);
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const auto key = std::size_t(virtualKey);
    if (Held().held)
        return Held().keys[key] ? kDown : 0;
    if (MainWindowInactive())
        return 0;
    KeyLatches& latches = Latches();
    bool down = DeviceKeyDown(virtualKey);
    if (latches.released[key]) {
        if (down)
            down = false;
        else
            latches.released[key] = false;
    }
    if (latches.pressed[key]) {
        latches.pressed[key] = false;
        down = true;
    }
    return down ? kDown : 0;
}

int ShowCursor(BOOL show)
{
    // Shows and hides must balance: two hides from 0 give -2, and one show then gives -1, still
    // hidden. The count moves even before video has started.
    gCursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(gCursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return gCursorCount;
}

void platform::HoldKeys(const KeyStates& keys)
{
    Held().keys = keys;
    Held().held = true;
}

void platform::ReleaseHeldKeys()
{
    // The snapshot itself stays but is ignored until HoldKeys replaces it.
    Held().held = false;
}

void platform::KeyWentDown(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    Latches().pressed[std::size_t(virtualKey)] = true;
    Latches().released[std::size_t(virtualKey)] = false;
}

void platform::KeyWentUp(int virtualKey)
{
    if (virtualKey > 0 && virtualKey <= 255)
        Latches().released[std::size_t(virtualKey)] = false;
}

void platform::InputFocusChanged(bool active)
{
    if (active)
        return;
    // As the system does for a window that is no longer active: whatever was held is let go,
    // and taps not yet polled are forgotten.
    Latches().pressed.fill(false);
    Latches().released.fill(true);
}

namespace platform::testing {

void UseScriptedInput(bool enabled)
{
    // Switching off keeps the scripted cursor and keys, so they return when it is switched on
    // again.
    Scripted().enabled = enabled;
}

void SetScriptedCursor(POINT screenPoint)
{
    Scripted().cursor = screenPoint;
}

void SetScriptedKey(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey <= 255)
        Scripted().keys[std::size_t(virtualKey)] = down;
}

void ReleaseAllScriptedKeys()
{
    Scripted().keys.fill(false);
}

void ForgetKeyEvents()
{
    Latches() = {};
}

// Queues a key press that DispatchOneEvent later delivers to OnKeyDown. The polled key state does
// not change; SetScriptedKey does that. False means the key has no scancode, events are not
// started, or SDL did not queue it.
bool PostKeyDown(WORD virtualKey, TShiftState shift)
{
    SDL_Scancode codes[2];
    if (platform::ScancodesOf(virtualKey, codes) == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = codes[0];
    // The dispatcher finds the virtual key from this symbol, not from the scancode, so it must be
    // filled in.
    e.key.keysym.sym = SDL_GetKeyFromScancode(codes[0]);
    Uint16 mod = KMOD_NONE;
    if (shift & ssShift)
        mod |= KMOD_LSHIFT;
    if (shift & ssAlt)
        mod |= KMOD_LALT;
    if (shift & ssCtrl)
        mod |= KMOD_LCTRL;
    e.key.keysym.mod = mod;
    return SDL_PushEvent(&e) == 1;
}

bool PostMouseButton(int virtualKey, bool down)
{
    const TForm* main = Application.MainForm();
    const Uint8 button = virtualKey == VK_RBUTTON   ? SDL_BUTTON_RIGHT
                         : virtualKey == VK_MBUTTON ? SDL_BUTTON_MIDDLE
                                                    : SDL_BUTTON_LEFT;
    if (!main || !main->Handle() || !SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(main->Handle()->sdl);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    return SDL_PushEvent(&e) == 1;
}

} // namespace platform::testing
