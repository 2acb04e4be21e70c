// DirectInput on SDL: the game's set-up sequence, the pointer held by the exclusive mouse and
// given back with the foreground, and real keys and mouse motion from the X server in the
// snapshots. The API's rules are conformance cases (tests/conformance/input_rules_test.cpp).
#include <SDL.h>
#include <dinput.h>

#include <gtest/gtest.h>

#include "platform/sdl/sdl_window_link.h"
#include "platform/sdl/sdl_windows.h"
#include "tests/sdl/sdl_test_support.h"

namespace {

IDirectInput8A* createDirectInput() {
    // Starts as null, so a failed creation that leaves it alone returns null. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    void* out = nullptr;
    EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr),
              DI_OK);
    return static_cast<IDirectInput8A*>(out);
}

// Holds a shown window with an acquired keyboard and mouse for each test. The tests may release a
// device themselves if they null its pointer.
class SdlDirectInput : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        sdl_test::registerTestClass();
        window = sdl_test::createTestWindow("Tidra Zandor");
        ASSERT_NE(window, nullptr);
        // Shown before any Acquire, because both devices are set to DISCL_FOREGROUND and can be
        // acquired only while the window is in the foreground.
        ShowWindow(window, SW_SHOWNORMAL);
        // The game's createInputDevices, step by step.
        input = createDirectInput();
        ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        // The data format has to be set before Acquire, and it fixes the layout that
        // GetDeviceState fills in.
        ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        ASSERT_EQ(mouse->Acquire(), DI_OK);
    }
    // Runs even when SetUp skipped or stopped halfway, hence the null checks. Each Release must
    // return 0, which shows that no reference to the object is left over.
    void TearDown() override {
        if (keyboard) {
            EXPECT_EQ(keyboard->Release(), 0u);
        }
        if (mouse) {
            EXPECT_EQ(mouse->Release(), 0u);
        }
        if (input) {
            EXPECT_EQ(input->Release(), 0u);
        }
    }

    // The keyboard snapshot is 256 bytes, one per DIK code, with the top bit set while the key is
    // down.
    HRESULT readKeys(BYTE* keys) { return keyboard->GetDeviceState(256, keys); }
    HRESULT readMouse(DIMOUSESTATE* state) { return mouse->GetDeviceState(sizeof *state, state); }

    HWND window = nullptr;
    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
};

TEST_F(SdlDirectInput, FocusLossLosesTheInputUntilAcquiredAgainInTheForeground) {
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "the exclusive mouse holds the pointer";
    sdl_test::ForeignWindow other;
    other.takeFocus();
    // GetForegroundWindow gives null once a window that is not the program's own has the focus.
    // The change arrives as an event, so the test pumps until it shows.
    ASSERT_TRUE(sdl_test::pumpUntil([] { return GetForegroundWindow() == nullptr; })) << "focus did not move";

    BYTE keys[256];
    DIMOUSESTATE state;
    EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST);
    EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST) << "input stays lost until acquired again";
    EXPECT_EQ(readMouse(&state), DIERR_INPUTLOST);
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the desktop has its pointer back";
    // The refused Acquire must leave the device lost, which the read after it confirms.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO) << "acquired while in the background";
    EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST);

    SDL_SetWindowInputFocus(sdlWindowFromHwnd(window));
    ASSERT_TRUE(sdl_test::pumpUntil([&] { return GetForegroundWindow() == window; })) << "focus did not come back";
    EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST) << "coming back does not acquire";
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(readKeys(keys), DI_OK);
    // Each device is acquired on its own. The pointer is held again only now, after the mouse's
    // Acquire, not after the keyboard's.
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "unacquiring frees the pointer";
}

TEST_F(SdlDirectInput, AnExclusiveMouseReleasedWhileAcquiredGivesThePointerBack) {
    ASSERT_TRUE(SDL_GetRelativeMouseMode()) << "the exclusive mouse holds the pointer";
    EXPECT_EQ(mouse->Release(), 0u);
    // Keeps TearDown from releasing the mouse a second time.
    mouse = nullptr;
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer stayed held by a mouse that is gone";
    BYTE keys[256];
    EXPECT_EQ(readKeys(keys), DI_OK) << "the keyboard is left as it was";
}

struct PressRow {
    const char* key;  // xdotool's name
    BYTE dik;
};

// The game's keys, then a sample of the rest.
const PressRow kPressRows[] = {
    {"t", DIK_T},           {"c", DIK_C},          {"p", DIK_P},           {"Pause", DIK_PAUSE},
    {"Escape", DIK_ESCAPE}, {"space", DIK_SPACE},  {"f", DIK_F},           {"r", DIK_R},
    {"Return", DIK_RETURN}, {"KP_Enter", DIK_NUMPADENTER}, {"Delete", DIK_DELETE},
    {"Left", DIK_LEFT},     {"F12", DIK_F12},      {"Shift_L", DIK_LSHIFT}, {"1", DIK_1},
    {"Home", DIK_HOME},     {"KP_Divide", DIK_DIVIDE},
};

TEST_F(SdlDirectInput, KeysFromTheXServerReachTheSnapshotByTheirCodes) {
    if (!sdl_test::haveCommand("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    BYTE keys[256];
    // Lists the codes of all keys that are down. A read that fails gives an empty list, the same
    // as no key held.
    const auto heldKeys = [&] {
        std::vector<int> held;
        if (readKeys(keys) == DI_OK)
            for (int i = 0; i < 256; ++i)
                if (keys[i] & 0x80) held.push_back(i);
        return held;
    };
    for (const PressRow& row : kPressRows) {
        SCOPED_TRACE(row.key);
        ASSERT_EQ(sdl_test::xdotool(std::string("keydown ") + row.key), 0);
        EXPECT_TRUE(sdl_test::pumpUntil([&] { return !heldKeys().empty(); })) << "no key came down";
        // Compares the whole list, so a second key reported along with the expected one fails too.
        EXPECT_EQ(heldKeys(), std::vector<int>{row.dik});
        ASSERT_EQ(sdl_test::xdotool(std::string("keyup ") + row.key), 0);
        // Waits for the key to come up before the next row, whose list would otherwise hold two
        // codes.
        EXPECT_TRUE(sdl_test::pumpUntil([&] { return heldKeys().empty(); })) << "the key stayed down";
    }
}

TEST_F(SdlDirectInput, MouseMotionAndButtonsFromTheXServerReachTheMouseState) {
    if (!sdl_test::haveCommand("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    DIMOUSESTATE state{};
    // Each read returns the motion since the one before, so this first read discards whatever has
    // gathered and the sums below start from zero.
    ASSERT_EQ(readMouse(&state), DI_OK);
    LONG x = 0, y = 0;
    ASSERT_EQ(sdl_test::xdotool("mousemove_relative -- 25 -10"), 0);
    // The motion may arrive in pieces, for example 10 and then 15 for the 25 across, so the reads
    // are added up until both totals match.
    EXPECT_TRUE(sdl_test::pumpUntil([&] {
        if (readMouse(&state) == DI_OK) x += state.lX, y += state.lY;
        return x == 25 && y == -10;
    })) << "moved by " << x << "," << y;
    EXPECT_EQ(readMouse(&state), DI_OK);
    EXPECT_EQ(state.lX, 0) << "motion is read once";

    struct ButtonRow {
        const char* button;
        int index;
    };
    // X numbers the buttons left 1, middle 2, right 3, while DirectInput's indexes are left 0,
    // right 1, middle 2. That is why "3" goes with 1 and "2" with 2.
    for (const ButtonRow& row : {ButtonRow{"1", 0}, ButtonRow{"3", 1}, ButtonRow{"2", 2}}) {
        SCOPED_TRACE(std::string("button ") + row.button);
        ASSERT_EQ(sdl_test::xdotool(std::string("mousedown ") + row.button), 0);
        EXPECT_TRUE(sdl_test::pumpUntil([&] { return readMouse(&state) == DI_OK && state.rgbButtons[row.index] == 0x80; }));
        ASSERT_EQ(sdl_test::xdotool(std::string("mouseup ") + row.button), 0);
        // Waits for the release to show, so that the next button starts with this one up.
        EXPECT_TRUE(sdl_test::pumpUntil([&] { return readMouse(&state) == DI_OK && state.rgbButtons[row.index] == 0; }));
    }
}

}  // namespace
