// The keyboard table, and SDL's key events as DirectInput's key changes.
#include "platform/sdl/sdl_keyboard.h"

#include <dinput.h>

#include "platform/core/core_input.h"

namespace platform_sdl {
namespace {

// Windows virtual keys the API headers leave out (the programs read DirectInput only).
enum : BYTE {
    // Letters and digits have no entry because their virtual keys equal their ASCII codes, so
    // kKeys writes 'Q' or '1' directly; only the upper-case letter works, as 'q' is another key's
    // code. These are plain enumerators: a header included above that defines one of the names as
    // a macro would turn its definition here into a syntax error.
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    // VK_MENU is the Alt key. The key that kKeys labels "Menu" is VK_APPS, so the two must not be
    // swapped.
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    // The keypad digits are consecutive from VK_NUMPAD0, and kKeys adds the digit: keypad 7 is
    // 0x60 + 7 = 0x67. Keypad 9 is 0x69, just below VK_MULTIPLY.
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
    // The function keys are also consecutive, with an offset one less than the key's number: F12
    // is VK_F1 + 11 = 0x70 + 11 = 0x7B.
    VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2,
    // The VK_OEM codes go to punctuation keys, and kKeys pairs them by their place on the US
    // layout, for example VK_OEM_1 with the semicolon key and VK_OEM_4 with the left bracket.
    VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    // The extra ISO key has a code of its own here and its own DIK_OEM_102, unlike the ISO hash
    // key, which shares VK_OEM_5 with the backslash.
    VK_OEM_102 = 0xE2,
};

// Keyboard messages carry the generic shift, control and alt keys, as on Windows.
constexpr SdlKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE, VK_ESCAPE, "Escape"},
    {SDL_SCANCODE_1, DIK_1, '1', "1"},
    {SDL_SCANCODE_2, DIK_2, '2', "2"},
    {SDL_SCANCODE_3, DIK_3, '3', "3"},
    {SDL_SCANCODE_4, DIK_4, '4', "4"},
    {SDL_SCANCODE_5, DIK_5, '5', "5"},
    {SDL_SCANCODE_6, DIK_6, '6', "6"},
    {SDL_SCANCODE_7, DIK_7, '7', "7"},
    {SDL_SCANCODE_8, DIK_8, '8', "8"},
    {SDL_SCANCODE_9, DIK_9, '9', "9"},
    {SDL_SCANCODE_0, DIK_0, '0', "0"},
    {SDL_SCANCODE_MINUS, DIK_MINUS, VK_OEM_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS, VK_OEM_PLUS, "Equals"},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK, VK_BACK, "Backspace"},
    {SDL_SCANCODE_TAB, DIK_TAB, VK_TAB, "Tab"},
    {SDL_SCANCODE_Q, DIK_Q, 'Q', "Q"},
    {SDL_SCANCODE_W, DIK_W, 'W', "W"},
    {SDL_SCANCODE_E, DIK_E, 'E', "E"},
    {SDL_SCANCODE_R, DIK_R, 'R', "R"},
    {SDL_SCANCODE_T, DIK_T, 'T', "T"},
    {SDL_SCANCODE_Y, DIK_Y, 'Y', "Y"},
    {SDL_SCANCODE_U, DIK_U, 'U', "U"},
    {SDL_SCANCODE_I, DIK_I, 'I', "I"},
    {SDL_SCANCODE_O, DIK_O, 'O', "O"},
    {SDL_SCANCODE_P, DIK_P, 'P', "P"},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET, VK_OEM_4, "Left bracket"},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET, VK_OEM_6, "Right bracket"},
    {SDL_SCANCODE_RETURN, DIK_RETURN, VK_RETURN, "Return"},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL, VK_CONTROL, "Left Ctrl"},
    {SDL_SCANCODE_A, DIK_A, 'A', "A"},
    {SDL_SCANCODE_S, DIK_S, 'S', "S"},
    {SDL_SCANCODE_D, DIK_D, 'D', "D"},
    {SDL_SCANCODE_F, DIK_F, 'F', "F"},
    {SDL_SCANCODE_G, DIK_G, 'G', "G"},
    {SDL_SCANCODE_H, DIK_H, 'H', "H"},
    {SDL_SCANCODE_J, DIK_J, 'J', "J"},
    {SDL_SCANCODE_K, DIK_K, 'K', "K"},
    {SDL_SCANCODE_L, DIK_L, 'L', "L"},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON, VK_OEM_1, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE, VK_OEM_7, "Apostrophe"},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE, VK_OEM_3, "Grave"},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT, VK_SHIFT, "Left Shift"},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH, VK_OEM_5, "Backslash"},
    // The ISO key left of Return sits where the US backslash does and has its code.
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH, VK_OEM_5, "ISO hash"},
    {SDL_SCANCODE_Z, DIK_Z, 'Z', "Z"},
    {SDL_SCANCODE_X, DIK_X, 'X', "X"},
    {SDL_SCANCODE_C, DIK_C, 'C', "C"},
    {SDL_SCANCODE_V, DIK_V, 'V', "V"},
    {SDL_SCANCODE_B, DIK_B, 'B', "B"},
    {SDL_SCANCODE_N, DIK_N, 'N', "N"},
    {SDL_SCANCODE_M, DIK_M, 'M', "M"},
    {SDL_SCANCODE_COMMA, DIK_COMMA, VK_OEM_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD, VK_OEM_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, DIK_SLASH, VK_OEM_2, "Slash"},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT, VK_SHIFT, "Right Shift"},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY, VK_MULTIPLY, "Keypad *"},
    {SDL_SCANCODE_LALT, DIK_LMENU, VK_MENU, "Left Alt"},
    {SDL_SCANCODE_SPACE, DIK_SPACE, VK_SPACE, "Space"},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL, VK_CAPITAL, "Caps Lock"},
    {SDL_SCANCODE_F1, DIK_F1, VK_F1, "F1"},
    {SDL_SCANCODE_F2, DIK_F2, VK_F1 + 1, "F2"},
    {SDL_SCANCODE_F3, DIK_F3, VK_F1 + 2, "F3"},
    {SDL_SCANCODE_F4, DIK_F4, VK_F1 + 3, "F4"},
    {SDL_SCANCODE_F5, DIK_F5, VK_F1 + 4, "F5"},
    {SDL_SCANCODE_F6, DIK_F6, VK_F1 + 5, "F6"},
    {SDL_SCANCODE_F7, DIK_F7, VK_F1 + 6, "F7"},
    {SDL_SCANCODE_F8, DIK_F8, VK_F1 + 7, "F8"},
    {SDL_SCANCODE_F9, DIK_F9, VK_F1 + 8, "F9"},
    {SDL_SCANCODE_F10, DIK_F10, VK_F1 + 9, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK, VK_NUMLOCK, "Num Lock"},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL, VK_SCROLL, "Scroll Lock"},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7, VK_NUMPAD0 + 7, "Keypad 7"},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8, VK_NUMPAD0 + 8, "Keypad 8"},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9, VK_NUMPAD0 + 9, "Keypad 9"},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT, VK_SUBTRACT, "Keypad -"},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4, VK_NUMPAD0 + 4, "Keypad 4"},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5, VK_NUMPAD0 + 5, "Keypad 5"},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6, VK_NUMPAD0 + 6, "Keypad 6"},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD, VK_ADD, "Keypad +"},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1, VK_NUMPAD0 + 1, "Keypad 1"},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2, VK_NUMPAD0 + 2, "Keypad 2"},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3, VK_NUMPAD0 + 3, "Keypad 3"},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0, VK_NUMPAD0, "Keypad 0"},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL, VK_DECIMAL, "Keypad ."},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102, VK_OEM_102, "ISO backslash"},
    {SDL_SCANCODE_F11, DIK_F11, VK_F1 + 10, "F11"},
    {SDL_SCANCODE_F12, DIK_F12, VK_F1 + 11, "F12"},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER, VK_RETURN, "Keypad Enter"},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL, VK_CONTROL, "Right Ctrl"},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE, VK_DIVIDE, "Keypad /"},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ, VK_SNAPSHOT, "Print Screen"},
    {SDL_SCANCODE_RALT, DIK_RMENU, VK_MENU, "Right Alt"},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE, VK_PAUSE, "Pause"},
    {SDL_SCANCODE_HOME, DIK_HOME, VK_HOME, "Home"},
    {SDL_SCANCODE_UP, DIK_UP, VK_UP, "Up"},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR, VK_PRIOR, "Page Up"},
    {SDL_SCANCODE_LEFT, DIK_LEFT, VK_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT, VK_RIGHT, "Right"},
    {SDL_SCANCODE_END, DIK_END, VK_END, "End"},
    {SDL_SCANCODE_DOWN, DIK_DOWN, VK_DOWN, "Down"},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT, VK_NEXT, "Page Down"},
    {SDL_SCANCODE_INSERT, DIK_INSERT, VK_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, DIK_DELETE, VK_DELETE, "Delete"},
    {SDL_SCANCODE_LGUI, DIK_LWIN, VK_LWIN, "Left Windows"},
    {SDL_SCANCODE_RGUI, DIK_RWIN, VK_RWIN, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, DIK_APPS, VK_APPS, "Menu"},
};

}  // namespace

// The span views a constexpr array of static storage, so it stays valid for the whole run and
// callers need not copy it. Scancodes are unique in it, but the other codes are not: DIK_BACKSLASH
// stands in two rows, and VK_RETURN, VK_SHIFT, VK_CONTROL and VK_MENU in two each. A search by
// those codes has to expect more than one row.
std::span<const SdlKey> keyTable() noexcept { return kKeys; }

// The result points into the static table and is not the caller's to free; it is null for a key
// without a row, such as F13.
const SdlKey* findKey(SDL_Scancode scancode) noexcept {
    // A linear scan in which the first match wins, so a second row with the same scancode would
    // never be reached. A new key needs a row with a scancode not yet listed, at any position.
    for (const SdlKey& key : kKeys)
        if (key.scancode == scancode) return &key;
    return nullptr;
}

// Reached from inputWatch for both presses and releases, as SDL adds the event to its queue and
// not when the program polls for it.
void keyboardEvent(const SDL_KeyboardEvent& event) noexcept {
    // The scancode names the key's physical position, as DirectInput's codes do, while keysym.sym
    // follows the user's layout. On a French keyboard the key right of Tab types A, yet it arrives
    // as SDL_SCANCODE_Q and is passed on as DIK_Q.
    const SdlKey* key = findKey(event.keysym.scancode);
    // A key without a row has no DirectInput code to report, so it is dropped here; this test also
    // guards the dereference below.
    if (!key) return;
    // The state field alone decides between down and up. The repeat field is not looked at, so a
    // held key is reported as down again with every auto-repeat event, and keyChanged receives
    // these as well as real changes.
    platform_core::keyChanged(key->dik, event.state == SDL_PRESSED);
}

}  // namespace platform_sdl
