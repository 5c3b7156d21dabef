// SDL keys and modifiers to virtual key codes and shift states.
#include "platform/win/key_mapping.h"

namespace platform {

// Translates between SDL's keys and virtual key codes in both directions, and packs SDL's modifier
// and button masks into one shift set. VirtualKeyOf takes a keycode to one virtual key and folds
// left and right modifiers together; ScancodesOf goes back from a virtual key to the one or two
// physical keys behind it. The sided codes such as VK_LSHIFT are therefore understood by
// ScancodesOf but never come out of VirtualKeyOf. The functions keep no state and can be called in
// any order.
WORD VirtualKeyOf(SDL_Keycode key)
{
    // SDL letter keycodes are lower-case ASCII and virtual codes are capitals, so SDLK_c becomes
    // 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return WORD('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return WORD('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return WORD(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

// Only the first entries of out, as many as the result says, are written; the rest keep whatever
// the caller had there, so read no further than the count.
int ScancodesOf(int virtualKey, SDL_Scancode out[2])
{
    auto pair = [&](SDL_Scancode a, SDL_Scancode b) {
        out[0] = a;
        out[1] = b;
        return 2;
    };
    auto one = [&](SDL_Scancode a) {
        out[0] = a;
        return 1;
    };
    switch (virtualKey) {
    case VK_CONTROL:
        return pair(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    case VK_SHIFT:
        return pair(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    case VK_MENU:
        return pair(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    case VK_LCONTROL:
        return one(SDL_SCANCODE_LCTRL);
    case VK_RCONTROL:
        return one(SDL_SCANCODE_RCTRL);
    case VK_LSHIFT:
        return one(SDL_SCANCODE_LSHIFT);
    case VK_RSHIFT:
        return one(SDL_SCANCODE_RSHIFT);
    case VK_LMENU:
        return one(SDL_SCANCODE_LALT);
    case VK_RMENU:
        return one(SDL_SCANCODE_RALT);
    // Both Enter keys count as Return here, matching the merge in VirtualKeyOf.
    case VK_RETURN:
        return pair(SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    case VK_ESCAPE:
        return one(SDL_SCANCODE_ESCAPE);
    case VK_SPACE:
        return one(SDL_SCANCODE_SPACE);
    case VK_TAB:
        return one(SDL_SCANCODE_TAB);
    case VK_BACK:
        return one(SDL_SCANCODE_BACKSPACE);
    case VK_LEFT:
        return one(SDL_SCANCODE_LEFT);
    case VK_RIGHT:
        return one(SDL_SCANCODE_RIGHT);
    case VK_UP:
        return one(SDL_SCANCODE_UP);
    case VK_DOWN:
        return one(SDL_SCANCODE_DOWN);
    case VK_INSERT:
        return one(SDL_SCANCODE_INSERT);
    case VK_DELETE:
        return one(SDL_SCANCODE_DELETE);
    case VK_HOME:
        return one(SDL_SCANCODE_HOME);
    case VK_END:
        return one(SDL_SCANCODE_END);
    case VK_PRIOR:
        return one(SDL_SCANCODE_PAGEUP);
    case VK_NEXT:
        return one(SDL_SCANCODE_PAGEDOWN);
    default:
        break;
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return one(SDL_Scancode(SDL_SCANCODE_A + (virtualKey - 'A')));
    // SDL's digit scancodes run from 1 to 9 with 0 after them, so '3' is SDL_SCANCODE_1 + 2 and
    // '0' needs its own test below.
    if (virtualKey >= '1' && virtualKey <= '9')
        return one(SDL_Scancode(SDL_SCANCODE_1 + (virtualKey - '1')));
    if (virtualKey == '0')
        return one(SDL_SCANCODE_0);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return one(SDL_Scancode(SDL_SCANCODE_F1 + (virtualKey - VK_F1)));
    return 0;
}

TShiftState ShiftStateOf(Uint16 modifiers, Uint32 mouseButtons)
{
    TShiftState shift = 0;
    if (modifiers & KMOD_SHIFT)
        shift |= ssShift;
    if (modifiers & KMOD_ALT)
        shift |= ssAlt;
    if (modifiers & KMOD_CTRL)
        shift |= ssCtrl;
    // mouseButtons is a mask, not a button number: SDL_BUTTON_RIGHT is 3, which as a mask would
    // read as left and middle.
    if (mouseButtons & SDL_BUTTON_LMASK)
        shift |= ssLeft;
    if (mouseButtons & SDL_BUTTON_RMASK)
        shift |= ssRight;
    if (mouseButtons & SDL_BUTTON_MMASK)
        shift |= ssMiddle;
    return shift;
}

} // namespace platform
