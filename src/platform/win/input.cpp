// Polled input: cursor position in screen (or logical full-screen) coordinates, key state,
// and the cursor's display counter.
#include "platform/win/input.h"

#include "platform/win/key_mapping.h"
#include "platform/win/native_window.h"
#include "platform/win/pointer.h"
#include "platform/win/window_object.h"

#include <SDL.h>

#include <optional>

namespace {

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

struct HeldKeys {
    bool held = false;
    platform::KeyStates keys{};
};

HeldKeys& Held()
{
    static HeldKeys held;
    return held;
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
    if (Held().held)
        return Held().keys[std::size_t(virtualKey)] ? kDown : 0;
    if (Scripted().enabled)
        return Scripted().keys[std::size_t(virtualKey)] ? kDown : 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case VK_LBUTTON:
        return (buttons & SDL_BUTTON_LMASK) ? kDown : 0;
    case VK_RBUTTON:
        return (buttons & SDL_BUTTON_RMASK) ? kDown : 0;
    case VK_MBUTTON:
        return (buttons & SDL_BUTTON_MMASK) ? kDown : 0;
    default:
        break;
    }
    SDL_Scancode codes[2];
    int count = platform::ScancodesOf(virtualKey, codes);
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < count; ++i)
        if (state[codes[i]])
            return kDown;
    return 0;
}

int ShowCursor(BOOL show)
{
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
    Held().held = false;
}

namespace platform::testing {

void UseScriptedInput(bool enabled)
{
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

bool PostKeyDown(WORD virtualKey, TShiftState shift)
{
    SDL_Scancode codes[2];
    if (platform::ScancodesOf(virtualKey, codes) == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = codes[0];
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

} // namespace platform::testing
