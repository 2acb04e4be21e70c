// The keyboard table: SDL scan codes to DirectInput scan codes for a whole PC keyboard.
#include <dinput.h>

#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/sdl_keyboard.h"

namespace {

using platform_sdl::findKey;
using platform_sdl::keyTable;

// Checks the table that turns SDL scan codes into DirectInput codes, without a window or any
// events. One test looks up chosen keys with findKey and compares their codes. The other walks the
// whole of keyTable and compares the set of codes it yields with a full list for a PC keyboard,
// which catches missing keys, extra codes and scan codes entered twice.
struct KeyRow {
    const char* name;
    SDL_Scancode scancode;
    BYTE dik;
};

// The keys the game reads, then a sample of the rest with extended and keypad keys.
const KeyRow kKeyRows[] = {
    {"T (title banner)", SDL_SCANCODE_T, DIK_T},
    {"C (camera)", SDL_SCANCODE_C, DIK_C},
    {"P (pause)", SDL_SCANCODE_P, DIK_P},
    {"Pause", SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {"Escape (quit)", SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {"Space (start)", SDL_SCANCODE_SPACE, DIK_SPACE},
    {"F (frame rate)", SDL_SCANCODE_F, DIK_F},
    {"R (new game)", SDL_SCANCODE_R, DIK_R},
    {"Return", SDL_SCANCODE_RETURN, DIK_RETURN},
    {"keypad Enter is extended", SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {"right Ctrl is extended", SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {"right Alt is extended", SDL_SCANCODE_RALT, DIK_RMENU},
    {"keypad slash is extended", SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {"arrow left", SDL_SCANCODE_LEFT, DIK_LEFT},
    {"keypad 4 is not an arrow", SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {"F11 follows the keypad", SDL_SCANCODE_F11, DIK_F11},
    {"F12", SDL_SCANCODE_F12, DIK_F12},
    {"1", SDL_SCANCODE_1, DIK_1},
    {"0 comes after 9", SDL_SCANCODE_0, DIK_0},
    {"grave", SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {"ISO key next to left Shift", SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {"Print Screen", SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {"left Windows", SDL_SCANCODE_LGUI, DIK_LWIN},
    {"menu", SDL_SCANCODE_APPLICATION, DIK_APPS},
};

TEST(SdlKeyboard, ScanCodesGiveTheirDirectInputCodes) {
    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        const platform_sdl::SdlKey* key = findKey(row.scancode);
        // This has to be an ASSERT, since the next line reads through the pointer. The rows after
        // a missing key are then not tried.
        ASSERT_NE(key, nullptr) << "scan code " << row.scancode << " is not in the table";
        EXPECT_EQ(key->dik, row.dik) << "scan code " << row.scancode;
    }
    EXPECT_EQ(findKey(SDL_SCANCODE_AUDIOPLAY), nullptr) << "not a key of a PC keyboard";
}

// Every DirectInput code of a PC keyboard comes out of the table, each scan code once.
TEST(SdlKeyboard, TheTableCoversTheWholePcKeyboard) {
    // Each code may stand here only once, because the last check compares the length of this array
    // with the size of a set.
    const BYTE everyCode[] = {
        DIK_ESCAPE, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9, DIK_0, DIK_MINUS,
        DIK_EQUALS, DIK_BACK, DIK_TAB, DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_Y, DIK_U, DIK_I, DIK_O,
        DIK_P, DIK_LBRACKET, DIK_RBRACKET, DIK_RETURN, DIK_LCONTROL, DIK_A, DIK_S, DIK_D, DIK_F, DIK_G,
        DIK_H, DIK_J, DIK_K, DIK_L, DIK_SEMICOLON, DIK_APOSTROPHE, DIK_GRAVE, DIK_LSHIFT, DIK_BACKSLASH,
        DIK_Z, DIK_X, DIK_C, DIK_V, DIK_B, DIK_N, DIK_M, DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_RSHIFT,
        DIK_MULTIPLY, DIK_LMENU, DIK_SPACE, DIK_CAPITAL, DIK_F1, DIK_F2, DIK_F3, DIK_F4, DIK_F5, DIK_F6,
        DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_NUMLOCK, DIK_SCROLL, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9,
        DIK_SUBTRACT, DIK_NUMPAD4, DIK_NUMPAD5, DIK_NUMPAD6, DIK_ADD, DIK_NUMPAD1, DIK_NUMPAD2,
        DIK_NUMPAD3, DIK_NUMPAD0, DIK_DECIMAL, DIK_OEM_102, DIK_F11, DIK_F12, DIK_NUMPADENTER,
        DIK_RCONTROL, DIK_DIVIDE, DIK_SYSRQ, DIK_RMENU, DIK_PAUSE, DIK_HOME, DIK_UP, DIK_PRIOR,
        DIK_LEFT, DIK_RIGHT, DIK_END, DIK_DOWN, DIK_NEXT, DIK_INSERT, DIK_DELETE, DIK_LWIN, DIK_RWIN,
        DIK_APPS,
    };
    // A set drops repeats, so two scan codes giving the same DIK code would not fail here; only a
    // repeated scan code does.
    std::set<BYTE> produced;
    std::set<int> scancodes;
    for (const platform_sdl::SdlKey& key : keyTable()) {
        produced.insert(key.dik);
        // insert reports false in second when the value was already there, which marks the second
        // entry for a scan code.
        EXPECT_TRUE(scancodes.insert(key.scancode).second) << key.name << ": scan code listed twice";
        EXPECT_NE(key.vk, 0) << key.name << ": no virtual key";
    }
    // The cast to int is needed for the message: a BYTE would be printed as a character, not as a
    // hex number.
    for (const BYTE code : everyCode) EXPECT_TRUE(produced.count(code)) << "no key gives DIK 0x" << std::hex << int(code);
    // The loop above has checked that each listed code is produced, so equal sizes leave no room
    // for others. One stray code in a complete table would make the set larger by one.
    EXPECT_EQ(produced.size(), std::size(everyCode)) << "the table gives codes that are not PC keyboard keys";
}

}  // namespace
