// Message queues: one per thread, posted messages before the quit flag before input,
// filters, PeekMessageA that never waits, and messages between threads.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/sdl/sdl_window_link.h"
#include "platform/sdl/sdl_windows.h"
#include "tests/sdl/sdl_test_support.h"

namespace {

// The messages waiting in this thread's queue for `window`, as "message:wParam", taken out.
std::vector<std::string> drain(HWND window = nullptr) {
    std::vector<std::string> out;
    MSG msg;
    // PeekMessageA also returns true for WM_QUIT, so the loop runs on past it and collects what
    // follows. Nothing is translated or dispatched, so no WM_CHAR is added and no window procedure
    // gets these messages from here.
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
        out.push_back(std::to_string(msg.message) + ":" + std::to_string(msg.wParam));
    return out;
}

// Uses the same text form as drain, so the two compare directly: WM_USER with wParam 1 is
// "1024:1".
std::string entry(UINT message, WPARAM wParam) { return std::to_string(message) + ":" + std::to_string(wParam); }

// Thread messages need no window and no display.
TEST(SdlMessageQueue, PeekingAnEmptyQueueReturnsAtOnce) {
    MSG msg;
    const auto start = std::chrono::steady_clock::now();
    // The tests here share the main thread's queue, so this one counts on the others to leave
    // nothing behind.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(SdlMessageQueue, PostedMessagesComeInOrderAndTheQuitFlagAfterThem) {
    PostMessageA(nullptr, WM_USER, 1, 0);
    // This raises a flag instead of queueing a message, which is why the message posted after it
    // still comes out before WM_QUIT.
    PostQuitMessage(7);
    PostMessageA(nullptr, WM_USER, 2, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(entry(msg.message, msg.wParam), entry(WM_USER, 1)) << "PM_NOREMOVE shows the first";
    EXPECT_EQ(drain(), (std::vector<std::string>{entry(WM_USER, 1), entry(WM_USER, 2), entry(WM_QUIT, 7)}));
    EXPECT_EQ(drain(), std::vector<std::string>{}) << "WM_QUIT is taken once";
}

TEST(SdlMessageQueue, RangeFiltersLeaveTheOtherMessagesWaiting) {
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostMessageA(nullptr, WM_USER + 5, 2, 0);
    PostMessageA(nullptr, WM_USER + 9, 3, 0);
    MSG msg;
    // Both ends of the range are included: WM_USER + 5 matches here and WM_USER + 9 in the next
    // call, while the older WM_USER is passed over.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // GetMessageA waits when nothing matches, so this returns only because WM_USER + 9 is still in
    // the queue.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(drain(), std::vector<std::string>{entry(WM_USER, 1)});
}

TEST(SdlMessageQueue, GetMessageEndsWithFalseOnQuit) {
    PostQuitMessage(3);
    MSG msg;
    // The FALSE that ends a message loop still comes with a filled-in message, whose wParam is the
    // exit code.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // The error value -1 is not zero, so a loop that only tests for non-zero would carry on after
    // it.
    EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x4444), 0, 0), -1) << "a window that is not there";
}

TEST(SdlMessageQueue, EachThreadHasItsOwnQueue) {
    std::vector<std::string> seenByOther;
    std::thread other([&] {
        PostMessageA(nullptr, WM_USER, 9, 0);
        PostQuitMessage(1);
        // The thread must drain its own queue before it ends; the main thread cannot look into it.
        seenByOther = drain();
    });
    // Joining first makes it safe to read seenByOther, which the other thread writes without a
    // lock.
    other.join();
    EXPECT_EQ(seenByOther, (std::vector<std::string>{entry(WM_USER, 9), entry(WM_QUIT, 1)}));
    EXPECT_EQ(drain(), std::vector<std::string>{}) << "nothing reached the main thread";
}

class SdlWindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        sdl_test::registerTestClass();
        window = sdl_test::createTestWindow();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        // Creating and showing the window may leave messages behind; taking them out lets the
        // tests compare exact lists.
        drain();
    }

    // Puts a key event into SDL's own queue, addressed to the test window by its id, so no X
    // server input is involved. The modifiers travel inside the event because pushing one does not
    // change SDL's keyboard state.
    void pushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.key.keysym.mod = mod;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(sdlWindowFromHwnd(window));
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }

    HWND window = nullptr;
};

TEST_F(SdlWindowMessages, InputComesAfterPostedMessagesAndTheQuitFlag) {
    PostMessageA(window, WM_USER, 1, 0);
    // The key goes in between the two posts but is expected last, as input ranks below posted
    // messages and the quit flag. Its wParam is the virtual key, which for a letter is the
    // capital.
    pushKey(SDL_SCANCODE_T, SDLK_t, true);
    PostQuitMessage(0);
    PostMessageA(window, WM_USER, 2, 0);
    // The game's own loop: its window as the filter still gets WM_QUIT.
    EXPECT_EQ(drain(window), (std::vector<std::string>{entry(WM_USER, 1), entry(WM_USER, 2), entry(WM_QUIT, 0),
                                                       entry(WM_KEYDOWN, 'T')}));
}

TEST_F(SdlWindowMessages, KeyMessagesCarryTheScanCodeAndTranslateToCharacters) {
    pushKey(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true);
    pushKey(SDL_SCANCODE_T, SDLK_t, true);
    pushKey(SDL_SCANCODE_T, SDLK_t, false);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    // The low 16 bits hold the repeat count 1, the next 8 the scan code 0x1C, and bit 24
    // (0x01000000) marks the extended key that tells keypad Enter from Return.
    EXPECT_EQ(msg.lParam, 0x011C0001) << "repeat 1, scan code 0x1C, extended";
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.lParam, 0x00140001) << "repeat 1, scan code 0x14";
    // The release of T is already waiting as input, but the WM_CHAR made here counts as posted and
    // so overtakes it.
    EXPECT_TRUE(TranslateMessage(&msg));
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(entry(msg.message, msg.wParam), entry(WM_CHAR, 't')) << "the character comes before the key's release";
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
    // Bits 30 and 31 add 0xC0000000 to the 0x00140001 of the press. The cast keeps the comparison
    // unsigned although the top bit is set.
    EXPECT_EQ(static_cast<DWORD>(msg.lParam), 0xC0140001u) << "released, was down";
    EXPECT_FALSE(TranslateMessage(&msg) == FALSE) << "a key message always counts as translated";
}

TEST_F(SdlWindowMessages, AltF4ThroughTheDefaultProcedureClosesTheWindow) {
    auto dispatchAll = [this] {
        MSG msg;
        // A dispatched message may destroy the window, so the handle is checked again before each
        // peek.
        while (IsWindow(window) && PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    sdl_test::takeReceived();
    pushKey(SDL_SCANCODE_F4, SDLK_F4, true);
    pushKey(SDL_SCANCODE_F4, SDLK_F4, false);
    dispatchAll();
    EXPECT_TRUE(IsWindow(window)) << "F4 alone does nothing";

    pushKey(SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    // The event differs from the earlier F4 press only in its modifier, and that alone must make
    // the default procedure close the window.
    pushKey(SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
    dispatchAll();
    EXPECT_FALSE(IsWindow(window));
    const std::vector<std::string> log = sdl_test::takeReceived();
    EXPECT_NE(std::find(log.begin(), log.end(), "WM_CLOSE"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "WM_DESTROY"), log.end());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) << "a destroyed window has no messages to peek";
    window = nullptr;
}

TEST_F(SdlWindowMessages, AWindowFilterLeavesOtherWindowsMessagesWaiting) {
    const HWND other = sdl_test::createTestWindow("Other");
    PostMessageA(other, WM_USER, 1, 0);
    PostMessageA(window, WM_USER, 2, 0);
    // The message for the other window is older but must be passed over. The unfiltered drain that
    // follows accepts any window of this thread and finds it still waiting.
    EXPECT_EQ(drain(window), std::vector<std::string>{entry(WM_USER, 2)});
    EXPECT_EQ(drain(), std::vector<std::string>{entry(WM_USER, 1)});
}

TEST_F(SdlWindowMessages, PointerMotionIsOnePendingMoveAndButtonsCarryTheirState) {
    const Uint32 id = SDL_GetWindowID(sdlWindowFromHwnd(window));
    // SDL_Event is a union in which motion and button events lay out their fields differently, so
    // the branch must fill the member that fits the type.
    const auto push = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = id;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = id;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };
    // The first two moves merge into one at the latest place, 30,40. The third comes after the
    // button press and must stay separate, or the press would lose its place in the order.
    push(SDL_MOUSEMOTION, 10, 20);
    push(SDL_MOUSEMOTION, 30, 40);
    push(SDL_MOUSEBUTTONDOWN, 30, 40);
    push(SDL_MOUSEMOTION, 35, 45);
    push(SDL_MOUSEBUTTONUP, 35, 45);
    std::vector<std::string> got;
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
        got.push_back(entry(msg.message, msg.wParam) + "@" + std::to_string(LOWORD(msg.lParam)) + "," +
                      std::to_string(HIWORD(msg.lParam)));
    // The wParam shows the buttons held after the event: 0 before the press, 1 (MK_LBUTTON) for
    // the press and the move during it, 0 again for the release.
    EXPECT_EQ(got, (std::vector<std::string>{entry(WM_MOUSEMOVE, 0) + "@30,40", entry(WM_LBUTTONDOWN, 1) + "@30,40",
                                             entry(WM_MOUSEMOVE, 1) + "@35,45", entry(WM_LBUTTONUP, 0) + "@35,45"}));
}

LRESULT CALLBACK answeringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Doubling wParam gives an answer that shows the procedure ran and its result came back, as in
    // 21 giving 42.
    if (message == WM_USER) return static_cast<LRESULT>(wParam * 2);
    // The creation messages need their default answers: a zero reply to WM_NCCREATE would make
    // CreateWindowExA fail.
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SdlWindowMessages, DispatchAndSendRunTheProcedureOnTheWindowsThread) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = answeringProc;
    wc.lpszClassName = "Answering";
    ASSERT_NE(RegisterClassA(&wc), 0);
    const HWND answering = CreateWindowExA(0, "Answering", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The message is built by hand and never queued, so the result depends on DispatchMessageA
    // alone.
    const MSG msg{answering, WM_USER, 21, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&msg), 42);
    EXPECT_EQ(SendMessageA(answering, WM_USER, 4, 0), 8);

    // From another thread: the answer comes once this thread looks at its queue.
    std::atomic<LRESULT> answer{-1};
    std::thread other([&] { answer = SendMessageA(answering, WM_USER, 50, 0); });
    // The sender is blocked until this thread handles its message, so pumping must come before
    // join; joining first would leave both threads waiting for each other.
    EXPECT_TRUE(sdl_test::pumpUntil([&] { return answer == 100; })) << "got " << answer;
    other.join();
}

}  // namespace
