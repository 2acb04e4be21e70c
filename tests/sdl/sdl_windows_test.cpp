// Windows on SDL: the messages a window procedure receives on creation, showing, focus
// changes, minimising and destruction, in the order Windows sends them.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/sdl/sdl_window_link.h"
#include "platform/sdl/sdl_windows.h"
#include "tests/sdl/sdl_test_support.h"

using sdl_test::takeReceived;
using Log = std::vector<std::string>;

namespace {

// Drives the layer's windows and compares the messages that reach recordingProc, in order, with
// the expected list. Changes come in two ways: direct calls such as ShowWindow, whose messages are
// in the log when the call returns, and SDL events, which become messages only when PeekMessageA
// runs. The log is shared by all windows and names none of them, so tests clear it with
// takeReceived before the step under test and check handles separately.
class SdlWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The macro returns from SetUp, so without a display no class is registered, and gtest
        // does not run the body of a test skipped here.
        SKIP_WITHOUT_DISPLAY();
        sdl_test::registerTestClass();
    }

    // A shown, active game-like window, with what showing it sent already taken.
    HWND shownWindow() {
        const HWND window = sdl_test::createTestWindow();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        takeReceived();
        return window;
    }

    // A window event as SDL reports it for `window`.
    static void pushWindowEvent(HWND window, SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The event names its window by SDL's id, so this works for top-level windows only; a
        // child has no SDL window to take an id from.
        event.window.windowID = SDL_GetWindowID(sdlWindowFromHwnd(window));
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }

    static void pump() {
        MSG msg;
        // A single peek works through the SDL events queued so far: the minimise test pushes two
        // and pumps once.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
};

TEST_F(SdlWindows, CreatingAWindowSendsTheCreationMessagesAndNoSizeUntilShown) {
    const HWND window = sdl_test::createTestWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(takeReceived(), (Log{"WM_NCCREATE", "WM_CREATE"}));

    SDL_Window* sdl = sdlWindowFromHwnd(window);
    ASSERT_NE(sdl, nullptr) << "a top-level window is an SDL window";
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL) << "flags " << std::hex << flags;
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN) << "flags " << std::hex << flags;
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Sdl Test Window");
}

TEST_F(SdlWindows, ChildWindowsGetTheirSizeAtCreationAndHaveNoSdlWindow) {
    const HWND parent = sdl_test::createTestWindow();
    takeReceived();
    // For a child window the menu argument carries the control id, here 100, which GetDlgItem and
    // controlId find again below.
    const HWND child = CreateWindowExA(0, "TestClass", "Save", WS_CHILD | WS_VISIBLE, 10, 20, 100, 30, parent,
                                       reinterpret_cast<HMENU>(100), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // WM_MOVE is logged in the same form as WM_SIZE, so 10x20 here is the position x 10, y 20.
    EXPECT_EQ(takeReceived(), (Log{"WM_NCCREATE", "WM_CREATE", "WM_SIZE(0,100x30)", "WM_MOVE(0,10x20)",
                                   "WM_SHOWWINDOW(1)"}));
    EXPECT_EQ(sdlWindowFromHwnd(child), nullptr);
    EXPECT_EQ(GetDlgItem(parent, 100), child);
    EXPECT_EQ(platform_sdl::controlId(child), 100);
    EXPECT_EQ(platform_sdl::parentWindow(child), parent);
    // A handle that was never given out must be looked up and not found, rather than followed as a
    // pointer.
    EXPECT_EQ(sdlWindowFromHwnd(reinterpret_cast<HWND>(0x1234)), nullptr);
}

TEST_F(SdlWindows, ShowingActivatesAndFocusesThenReportsTheSize) {
    const HWND window = sdl_test::createTestWindow();
    takeReceived();
    EXPECT_EQ(ShowWindow(window, SW_SHOWNORMAL), FALSE) << "was hidden";
    EXPECT_EQ(takeReceived(), (Log{"WM_SHOWWINDOW(1)", "WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)",
                                   "WM_ACTIVATE(1,0)", "WM_SETFOCUS", "WM_SIZE(0,640x480)", "WM_MOVE(0,0x0)"}));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindowFromHwnd(window)) & SDL_WINDOW_SHOWN);

    // What the X server reports afterwards about the same window changes nothing.
    sdl_test::pumpUntil([] { return false; });
    // The condition above never holds, so the pump ran for its full 3 seconds; its false result is
    // expected and is not checked.
    EXPECT_EQ(takeReceived(), Log{});
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindowFromHwnd(window)) & SDL_WINDOW_INPUT_FOCUS)
        << "the X server gave the shown window the keyboard";
}

TEST_F(SdlWindows, LosingAndRegainingTheKeyboardDeactivatesAndReactivatesTheProgram) {
    const HWND window = shownWindow();
    sdl_test::ForeignWindow other;
    ASSERT_NE(other.window, nullptr);

    other.takeFocus();
    // The keyboard change comes back from the X server in its own time, so the test pumps until
    // the foreground window turns null, which shows that the layer has handled it.
    ASSERT_TRUE(sdl_test::pumpUntil([] { return GetForegroundWindow() == nullptr; }))
        << "no deactivation after the keyboard went to another window";
    EXPECT_EQ(takeReceived(), (Log{"WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)", "WM_ACTIVATEAPP(0)", "WM_KILLFOCUS"}));
    EXPECT_EQ(GetFocus(), nullptr);

    SDL_SetWindowInputFocus(sdlWindowFromHwnd(window));
    ASSERT_TRUE(sdl_test::pumpUntil([&] { return GetForegroundWindow() == window; }))
        << "no activation after the keyboard came back";
    EXPECT_EQ(takeReceived(), (Log{"WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)", "WM_ACTIVATE(1,0)", "WM_SETFOCUS"}));
}

// Xvfb has no window manager to minimise a window, so the window events come as SDL sends
// them for a minimise and a restore.
TEST_F(SdlWindows, MinimisingReportsTheSizeThenDeactivatesAndRestoringReversesIt) {
    const HWND window = shownWindow();

    // The order of the two events shows in the log: the window is already minimised when the focus
    // goes, so WM_ACTIVATE has 1 in its high word, where a plain loss of focus has 0.
    pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    EXPECT_EQ(takeReceived(), (Log{"WM_SIZE(1,0x0)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,1)", "WM_ACTIVATEAPP(0)",
                                   "WM_KILLFOCUS"}));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 0) << "a minimised window has no client area";

    pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_EQ(takeReceived(), (Log{"WM_SIZE(0,640x480)", "WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)", "WM_ACTIVATE(1,0)",
                                   "WM_SETFOCUS"}));
}

TEST_F(SdlWindows, ShowWindowMinimizeAndRestoreSendTheSameMessages) {
    const HWND window = shownWindow();
    EXPECT_EQ(ShowWindow(window, SW_MINIMIZE), TRUE) << "was visible";
    EXPECT_EQ(takeReceived(), (Log{"WM_SIZE(1,0x0)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,1)", "WM_ACTIVATEAPP(0)",
                                   "WM_KILLFOCUS"}));
    ShowWindow(window, SW_RESTORE);
    // The order differs from the restore by events in the test above: here the activation comes
    // first and WM_SIZE last, while there the size is reported before the activation.
    EXPECT_EQ(takeReceived(), (Log{"WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)", "WM_ACTIVATE(1,0)", "WM_SETFOCUS",
                                   "WM_SIZE(0,640x480)"}));
}

TEST_F(SdlWindows, SwitchingBetweenTwoWindowsOfTheProgramKeepsItActive) {
    const HWND first = shownWindow();
    const HWND second = sdl_test::createTestWindow("Second");
    takeReceived();
    ShowWindow(second, SW_SHOWNORMAL);
    // The first window is deactivated without WM_ACTIVATEAPP, and the focus moves over.
    EXPECT_EQ(takeReceived(), (Log{"WM_SHOWWINDOW(1)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)", "WM_NCACTIVATE(1)",
                                   "WM_ACTIVATE(1,0)", "WM_KILLFOCUS", "WM_SETFOCUS", "WM_SIZE(0,640x480)",
                                   "WM_MOVE(0,0x0)"}));
    // The log does not tell which window got a line, so the handles have to show that the
    // activation went to the second one.
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(SetFocus(first), second) << "SetFocus returns the previous focus";
    EXPECT_EQ(GetForegroundWindow(), first) << "focusing a window activates it";
}

TEST_F(SdlWindows, ClosingDestroysThroughDefWindowProcAndTakesTheActivationAlong) {
    const HWND window = shownWindow();
    // The child makes the destruction messages come in pairs: two WM_DESTROY and two WM_NCDESTROY,
    // one for each window. Its own creation messages are dropped by the takeReceived below.
    const HWND child = CreateWindowExA(0, "TestClass", "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    takeReceived();

    // The event only leads to WM_CLOSE. The window goes because recordingProc passes that message
    // on to DefWindowProcA, which destroys it; a procedure that kept WM_CLOSE to itself would
    // leave the window open.
    pushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    pump();
    // Parent first for WM_DESTROY, children first for WM_NCDESTROY.
    EXPECT_EQ(takeReceived(), (Log{"WM_CLOSE", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)", "WM_ACTIVATEAPP(0)",
                                   "WM_KILLFOCUS", "WM_DESTROY", "WM_DESTROY", "WM_NCDESTROY", "WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(sdlWindowFromHwnd(window), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(SdlWindows, EnablingSendsWmEnableAndReturnsThePreviousState) {
    const HWND window = sdl_test::createTestWindow();
    takeReceived();
    // The result tells whether the window was disabled before, not whether the call worked, so
    // FALSE is right for a window that was enabled.
    EXPECT_EQ(EnableWindow(window, FALSE), FALSE) << "was enabled";
    EXPECT_EQ(IsWindowEnabled(window), FALSE);
    EXPECT_NE(EnableWindow(window, FALSE), FALSE) << "was disabled";
    EXPECT_NE(EnableWindow(window, TRUE), FALSE) << "was disabled";
    EXPECT_EQ(takeReceived(), (Log{"WM_ENABLE(0)", "WM_ENABLE(1)"})) << "no message when nothing changes";
}

TEST_F(SdlWindows, WindowTextIsTheTitleAndIsCutToTheBuffer) {
    const HWND window = sdl_test::createTestWindow();
    ASSERT_TRUE(SetWindowTextA(window, "Tidra Zandor"));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindowFromHwnd(window)), "Tidra Zandor");
    // Six bytes hold five characters and the terminating zero. The returned length leaves out the
    // zero, so the 12 characters of the title come back as "Tidra" and 5.
    char text[6];
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "Tidra");
}

TEST_F(SdlWindows, FailuresSetTheLastError) {
    struct Row {
        const char* name;
        std::function<bool()> fails;
        DWORD error;
    };
    const Row rows[] = {
        {"second class of the same name", [] {
             WNDCLASSA wc{};
             wc.lpfnWndProc = sdl_test::recordingProc;
             // Differs from the class registered in SetUp only in case, since class names are
             // compared without regard to it.
             wc.lpszClassName = "testclass";
             return RegisterClassA(&wc) == 0;
         }, ERROR_CLASS_ALREADY_EXISTS},
        {"window of an unknown class", [] {
             return CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) == nullptr;
         }, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without a parent", [] {
             // The class does exist here, which leaves the missing parent as the reason for the
             // failure.
             return CreateWindowExA(0, "TestClass", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr) == nullptr;
         }, 1406},
        {"posting to a window that is not there", [] {
             return !PostMessageA(reinterpret_cast<HWND>(0x4444), WM_USER, 0, 0);
         }, 1400},
        {"destroying a window that is not there", [] { return !DestroyWindow(reinterpret_cast<HWND>(0x4444)); }, 1400},
        {"class that still has windows", [] {
             // This window has to be open still when the class is unregistered, as it is what
             // makes the call fail.
             sdl_test::createTestWindow();
             return !UnregisterClassA("TestClass", nullptr);
         }, 1412},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row so that an error left by the one before cannot pass for this one's:
        // two rows in succession expect 1400.
        SetLastError(0);
        EXPECT_TRUE(row.fails());
        EXPECT_EQ(GetLastError(), row.error);
    }
}

}  // namespace
