// The windowing API's rules, which draw nothing: the messages of creation, showing, focus and
// destruction in Windows' order, the message queue's order and filters, WM_QUIT's place, and
// the failures with their last errors. These cases run on the desktop layer and on the
// recording double alike, and must give the same answers there.
#include "tests/conformance/conformance.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace conformance {
namespace {

using Log = std::vector<std::string>;

// One log for the whole process, because a window procedure gets no pointer to the test that made
// its window. Windows runs a procedure on the thread that owns the window, so entries are added on
// the test's thread, even for a message another thread sent.
Log& received() {
    static Log log;
    return log;
}

// The low word comes first, then the high word, both unsigned: 0x001E0064 becomes "100x30".
// WM_SIZE packs width and height this way and WM_MOVE packs x and y, so a position reads like a
// size, "10x20".
std::string sizeText(LPARAM lParam) {
    return std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam));
}

// What a window procedure hears, as "WM_ACTIVATE(1,0)": the messages of a window's life with
// the parts of their parameters the rules fix.
std::string described(UINT message, WPARAM wParam, LPARAM lParam) {
    const std::string w = std::to_string(wParam);
    switch (message) {
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW(" + w + ")";
    // Any non-zero wParam means activation, so it is reduced to 1 and the expected text does not
    // depend on the exact value.
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP(" + std::to_string(wParam ? 1 : 0) + ")";
    case WM_NCACTIVATE: return "WM_NCACTIVATE(" + std::to_string(wParam ? 1 : 0) + ")";
    // The low word is the activation state, the high word tells whether the window is minimised: a
    // wParam of 0x00010000 becomes "WM_ACTIVATE(0,1)".
    case WM_ACTIVATE: return "WM_ACTIVATE(" + std::to_string(LOWORD(wParam)) + "," + std::to_string(HIWORD(wParam)) + ")";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE(" + w + ")";
    case WM_SIZE: return "WM_SIZE(" + w + "," + sizeText(lParam) + ")";
    case WM_MOVE: return "WM_MOVE(" + sizeText(lParam) + ")";
    case WM_USER: return "WM_USER(" + w + ")";
    default: return "";  // what else a desktop sends (painting, placement) is not ruled here
    }
}

// The message is logged before it is handled, so whatever the default procedure sends in turn
// lands after it: WM_CLOSE precedes the WM_DESTROY it leads to. WM_USER answers twice its wParam,
// which lets a test see that the result came from here.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::string text = described(message, wParam, lParam);
    if (!text.empty()) received().push_back(text);
    if (message == WM_USER) return static_cast<LRESULT>(wParam * 2);
    // The default procedure must have its turn: its answer to WM_NCCREATE lets creation go on, and
    // its handling of WM_CLOSE destroys the window.
    return DefWindowProcA(window, message, wParam, lParam);
}

// Swapping with an empty log hands over the entries and clears the shared log in one step, so the
// next expectation sees only what came after this call.
Log takeReceived() {
    Log log;
    log.swap(received());
    return log;
}

constexpr const char* kClass = "WindowRulesClass";

// The messages waiting for `filter`, as "message:wParam", taken out.
Log drain(HWND filter = nullptr) {
    Log out;
    MSG msg;
    // Messages are removed but not dispatched, so posted ones never reach the log of received
    // messages. A pending quit is returned like a message and becomes an entry too: "18:7" for an
    // exit code of 7.
    while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE))
        out.push_back(std::to_string(msg.message) + ":" + std::to_string(msg.wParam));
    return out;
}

// Builds the same text as drain() does, so expected lists can be written with message constants:
// entry(WM_USER, 1) is "1024:1".
std::string entry(UINT message, WPARAM wParam) { return std::to_string(message) + ":" + std::to_string(wParam); }

// Each case starts and ends with an empty queue and an empty log. Both outlive a case, so a
// leftover message or quit flag would otherwise turn up in the next one's expectations.
class WindowRules : public ConformanceTest {
protected:
    void SetUp() override {
        ConformanceTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so it has to be asked for
        // here before going on.
        if (IsSkipped()) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordingProcedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);  // fails harmlessly when an earlier case registered it
        drain();
        takeReceived();
    }

    void TearDown() override {
        // Windows go first, because destroying them sends messages that the clearing below must
        // catch. Those a case has already destroyed are passed over.
        for (HWND window : made_)
            if (IsWindow(window)) DestroyWindow(window);
        drain();
        takeReceived();
        ConformanceTest::TearDown();
    }

    // A hidden top-level window of 640x480 at (0, 0), with what creating it sent taken.
    HWND topLevel(const char* title = "Window Rules") {
        // Without WS_VISIBLE the window starts hidden. WS_POPUP alone gives it no frame, so its
        // client area is the full 640x480 that WM_SIZE later reports.
        const HWND window = CreateWindowExA(0, kClass, title, WS_POPUP, 0, 0, int(kWidth), int(kHeight), nullptr,
                                            nullptr, GetModuleHandleA(nullptr), nullptr);
        // A null window is handed back without being recorded; the cases check for it with
        // SKIP_WITHOUT_WINDOW.
        if (window) made_.push_back(window);
        takeReceived();
        return window;
    }

    // A top-level window shown and active, with what showing it sent taken.
    HWND shown(const char* title = "Window Rules") {
        const HWND window = topLevel(title);
        ShowWindow(window, SW_SHOWNORMAL);
        takeReceived();
        return window;
    }

    // Top-level windows for TearDown to destroy. Children need no entry, since they are destroyed
    // with their parent.
    std::vector<HWND> made_;
};

// GTEST_SKIP returns from the function it stands in, so this must be used in the test body itself;
// in a helper it would end only the helper.
#define SKIP_WITHOUT_WINDOW(window)                                        \
    do {                                                                   \
        if (!(window)) GTEST_SKIP() << "CreateWindowExA made no window (no display?)"; \
    } while (0)

TEST_F(WindowRules, CreationSendsItsMessagesAndAChildLearnsItsPlaceAtOnce) {
    // Created directly and not through topLevel(), which would throw away the creation messages
    // this case is about.
    const HWND parent = CreateWindowExA(0, kClass, "Parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    SKIP_WITHOUT_WINDOW(parent);
    made_.push_back(parent);
    EXPECT_EQ(takeReceived(), (Log{"WM_NCCREATE", "WM_CREATE"})) << "a top-level window: no size until shown";

    // For a child window the menu argument carries the control id, here 100, which GetDlgItem
    // finds below. Being created visible, the child gets its size, place and show message during
    // creation.
    const HWND child = CreateWindowExA(0, kClass, "Save", WS_CHILD | WS_VISIBLE, 10, 20, 100, 30, parent,
                                       reinterpret_cast<HMENU>(100), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(takeReceived(), (Log{"WM_NCCREATE", "WM_CREATE", "WM_SIZE(0,100x30)", "WM_MOVE(10x20)",
                                   "WM_SHOWWINDOW(1)"}));
    EXPECT_EQ(GetDlgItem(parent, 100), child);
    RECT client{};
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 30);
}

TEST_F(WindowRules, ShowingActivatesAndFocusesTheWindowThenReportsItsPlace) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    EXPECT_EQ(GetForegroundWindow(), nullptr) << "a hidden window is not active";
    EXPECT_EQ(ShowWindow(window, SW_SHOWNORMAL), FALSE) << "was hidden";
    // The order runs from the program to its frame, the window and the keyboard, and the size and
    // place come last. The 0 in WM_SIZE stands for an ordinary, restored size.
    EXPECT_EQ(takeReceived(), (Log{"WM_SHOWWINDOW(1)", "WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)", "WM_ACTIVATE(1,0)",
                                   "WM_SETFOCUS", "WM_SIZE(0,640x480)", "WM_MOVE(0x0)"}));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_NE(ShowWindow(window, SW_SHOWNORMAL), FALSE) << "was visible";
    EXPECT_EQ(takeReceived(), Log{}) << "showing it again says nothing new";
}

TEST_F(WindowRules, AnotherWindowOfTheProgramTakesTheActivationWithoutActivateApp) {
    const HWND first = shown("First");
    SKIP_WITHOUT_WINDOW(first);
    const HWND second = topLevel("Second");
    ShowWindow(second, SW_SHOWNORMAL);
    // Both windows log to the same place without naming themselves: the entries with 0 and
    // WM_KILLFOCUS are the first window's, the others the second's. The program was active
    // already, so no WM_ACTIVATEAPP appears.
    EXPECT_EQ(takeReceived(), (Log{"WM_SHOWWINDOW(1)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)", "WM_NCACTIVATE(1)",
                                   "WM_ACTIVATE(1,0)", "WM_KILLFOCUS", "WM_SETFOCUS", "WM_SIZE(0,640x480)",
                                   "WM_MOVE(0x0)"}));
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(SetFocus(first), second) << "SetFocus answers the previous focus";
    EXPECT_EQ(GetForegroundWindow(), first) << "focusing a window activates its top-level window";
}

TEST_F(WindowRules, MinimisingDeactivatesTheProgramAndRestoringReactivatesIt) {
    const HWND window = shown();
    SKIP_WITHOUT_WINDOW(window);
    EXPECT_NE(ShowWindow(window, SW_MINIMIZE), FALSE) << "was visible";
    // The 1 in WM_SIZE means minimised. The size comes before the deactivation, so WM_ACTIVATE
    // already carries the minimised flag in its second number.
    EXPECT_EQ(takeReceived(), (Log{"WM_SIZE(1,0x0)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,1)", "WM_ACTIVATEAPP(0)",
                                   "WM_KILLFOCUS"}));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // Filled with ones so that the zero checked below can only come from the call.
    RECT client{1, 1, 1, 1};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 0) << "a minimised window has no client area";
    ShowWindow(window, SW_RESTORE);
    // The window was never hidden and returns to its old place, so neither WM_SHOWWINDOW nor
    // WM_MOVE is expected.
    EXPECT_EQ(takeReceived(), (Log{"WM_ACTIVATEAPP(1)", "WM_NCACTIVATE(1)", "WM_ACTIVATE(1,0)", "WM_SETFOCUS",
                                   "WM_SIZE(0,640x480)"}));
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(WindowRules, CloseThroughTheDefaultProcedureDeactivatesThenDestroysParentFirst) {
    const HWND window = shown();
    SKIP_WITHOUT_WINDOW(window);
    const HWND child = CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    // Left in the queue on purpose: the drain at the end shows that destroying the window discards
    // it. The log is then cleared of the child's creation messages.
    PostMessageA(window, WM_USER, 1, 0);
    takeReceived();
    // A message sent on the window's own thread runs the procedure directly, so the whole chain
    // down to the destruction is logged when this returns.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(takeReceived(), (Log{"WM_CLOSE", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)", "WM_ACTIVATEAPP(0)",
                                   "WM_KILLFOCUS", "WM_DESTROY", "WM_DESTROY", "WM_NCDESTROY", "WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(drain(), Log{}) << "the messages of a destroyed window go with it";
}

TEST_F(WindowRules, PostedMessagesComeInOrderAndTheQuitFlagAfterThem) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    PostMessageA(window, WM_USER, 1, 0);
    // This sets a flag on the thread and does not queue a message, so the WM_USER posted after it
    // still comes out first: 1, 2, then the quit with 7.
    PostQuitMessage(7);
    PostMessageA(nullptr, WM_USER, 2, 0);

    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(entry(msg.message, msg.wParam), entry(WM_USER, 1)) << "PM_NOREMOVE shows the first and leaves it";
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(drain(), (Log{entry(WM_USER, 1), entry(WM_USER, 2), entry(WM_QUIT, 7)}));
    EXPECT_EQ(drain(), Log{}) << "WM_QUIT is taken once";
}

TEST_F(WindowRules, FiltersLeaveTheOtherMessagesWaiting) {
    const HWND window = topLevel("First");
    SKIP_WITHOUT_WINDOW(window);
    const HWND other = topLevel("Other");
    const HWND child = CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    takeReceived();
    // A filter to try and what it should let through. With first and last both 0 there is no range
    // and every message number qualifies.
    struct Row {
        const char* name;
        HWND filter;
        UINT first, last;
        Log taken;
    };
    // Each list keeps posting order. For the range WM_USER + 1 to WM_USER + 2, the second and
    // fourth posts match, giving wParams 2 and 4. The quit flag is reported only when nothing else
    // matches and the range, if there is one, includes WM_QUIT.
    const Row rows[] = {
        {"a window takes its own, its children's and WM_QUIT", window, 0, 0,
         {entry(WM_USER, 1), entry(WM_USER, 3), entry(WM_QUIT, 5)}},
        {"(HWND)-1 takes the thread's own and WM_QUIT", reinterpret_cast<HWND>(-1), 0, 0,
         {entry(WM_USER + 1, 4), entry(WM_QUIT, 5)}},
        {"a range takes what lies in it, ends included", nullptr, WM_USER + 1, WM_USER + 2,
         {entry(WM_USER + 2, 2), entry(WM_USER + 1, 4)}},
        {"a range before WM_QUIT keeps the quit flag", nullptr, WM_USER, WM_USER, {entry(WM_USER, 1), entry(WM_USER, 3)}},
        {"another window's filter takes none of the first's", other, 0, 0, {entry(WM_USER + 2, 2), entry(WM_QUIT, 5)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PostMessageA(window, WM_USER, 1, 0);
        PostMessageA(other, WM_USER + 2, 2, 0);
        PostMessageA(child, WM_USER, 3, 0);
        PostMessageA(nullptr, WM_USER + 1, 4, 0);
        PostQuitMessage(5);
        Log taken;
        MSG msg;
        while (PeekMessageA(&msg, row.filter, row.first, row.last, PM_REMOVE))
            taken.push_back(entry(msg.message, msg.wParam));
        EXPECT_EQ(taken, row.taken);
        // Takes out what this row's filter left behind, so that the next row starts with just its
        // own five messages.
        drain();
    }
}

TEST_F(WindowRules, GetMessageTakesWhatIsWaitingAndEndsOnQuit) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    PostMessageA(window, WM_USER + 5, 2, 0);
    PostMessageA(window, WM_USER + 9, 3, 0);
    PostQuitMessage(3);
    MSG msg{};
    // The range skips the message posted first, so 3 arrives before 2. The skipped message stays
    // in the queue for the unfiltered call that follows.
    EXPECT_EQ(GetMessageA(&msg, nullptr, WM_USER + 9, WM_USER + 9), TRUE);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(GetMessageA(&msg, window, 0, 0), FALSE) << "WM_QUIT ends a loop on its window";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowRules, ALoopOnADestroyedWindowFailsEvenWithAQuitPending) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    DestroyWindow(window);
    PostQuitMessage(0);
    MSG msg{};
    // Cleared so that the error read below must have been set by the peek.
    SetLastError(0);
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The failure answer is -1, different from the 0 that stands for WM_QUIT, and it counts as
    // true in a plain loop condition.
    EXPECT_EQ(GetMessageA(&msg, window, 0, 0), -1);
    EXPECT_EQ(drain(), Log{entry(WM_QUIT, 0)}) << "the thread's queue still has it";
}

TEST_F(WindowRules, DispatchAndSendRunTheProcedureAndKeyMessagesTranslate) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    // Built by hand and never queued: dispatching needs only the window and the message, and
    // returns the procedure's answer, 21 * 2 = 42.
    const MSG user{window, WM_USER, 21, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&user), 42);
    EXPECT_EQ(SendMessageA(window, WM_USER, 4, 0), 8);
    EXPECT_EQ(takeReceived(), (Log{"WM_USER(21)", "WM_USER(4)"}));
    const MSG thread{nullptr, WM_USER, 1, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&thread), 0) << "a thread message has no procedure";

    // The lParam holds a repeat count of 1 in the low word and the scan code 0x14 above it.
    // Translation posts a separate WM_CHAR and leaves the key message as it is.
    const MSG key{window, WM_KEYDOWN, 'T', 0x00140001, 0, {}};
    EXPECT_NE(TranslateMessage(&key), FALSE);
    EXPECT_EQ(drain(), Log{entry(WM_CHAR, 't')}) << "a letter without Shift is small";
    // Bits 30 and 31 are added for a key that was down and is now let go. No character is posted
    // for a release, so the last drain finds nothing.
    const MSG release{window, WM_KEYUP, 'T', static_cast<LPARAM>(0xC0140001u), 0, {}};
    EXPECT_NE(TranslateMessage(&release), FALSE) << "a key message always counts as translated";
    EXPECT_EQ(TranslateMessage(&user), FALSE);
    EXPECT_EQ(drain(), Log{});
}

TEST_F(WindowRules, EnableStateTextAndFocusAnswerWhatTheyWere) {
    const HWND window = shown();
    SKIP_WITHOUT_WINDOW(window);
    // The result tells whether the window was disabled before the call, so FALSE means it was
    // enabled.
    EXPECT_EQ(EnableWindow(window, FALSE), FALSE) << "was enabled";
    EXPECT_EQ(takeReceived(), (Log{"WM_KILLFOCUS", "WM_ENABLE(0)"})) << "a window switched off loses the keyboard";
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_NE(EnableWindow(window, FALSE), FALSE) << "was disabled";
    EXPECT_NE(EnableWindow(window, TRUE), FALSE) << "was disabled";
    // Covers both calls above: the repeated disabling sent nothing, the enabling one message.
    // Enabling does not give the keyboard back, which is why SetFocus below finds no previous
    // focus.
    EXPECT_EQ(takeReceived(), Log{"WM_ENABLE(1)"}) << "no message when nothing changes";

    ASSERT_TRUE(SetWindowTextA(window, "Tidra Zandor"));
    // Room for five characters and the terminating zero. The returned length leaves the zero out,
    // hence 5 for "Tidra".
    char text[6] = "xxxxx";
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5) << "cut to the buffer";
    EXPECT_STREQ(text, "Tidra");
    EXPECT_EQ(SetFocus(window), nullptr) << "no window had the keyboard";
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(WindowRules, FailuresSetTheLastError) {
    // Must stay alive through the whole table: one row needs a class with a window still using it,
    // another a window to search for a missing control.
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    const HWND gone = topLevel("Gone");
    DestroyWindow(gone);
    // `fails` makes the call and answers true when its return value reports failure; `error` is
    // the code it must leave behind.
    struct Row {
        const char* name;
        std::function<bool()> fails;
        DWORD error;
    };
    const Row rows[] = {
        {"a second class of the same name in other case", [] {
             WNDCLASSA wc{};
             wc.lpfnWndProc = recordingProcedure;
             // Class names are compared without regard to case, so this one collides with kClass,
             // which SetUp registered.
             wc.lpszClassName = "windowrulesCLASS";
             return RegisterClassA(&wc) == 0;
         }, ERROR_CLASS_ALREADY_EXISTS},
        {"a window of an unknown class", [] {
             return !CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
         }, ERROR_CANNOT_FIND_WND_CLASS},
        {"a child without a parent", [] {
             return !CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
         }, ERROR_TLW_WITH_WSCHILD},
        {"a parent that is gone", [&] {
             return !CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, gone, nullptr, nullptr, nullptr);
         }, ERROR_INVALID_WINDOW_HANDLE},
        {"posting to a window that is gone", [&] { return !PostMessageA(gone, WM_USER, 0, 0); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"sending to a window that is gone", [&] { return SendMessageA(gone, WM_USER, 1, 0) == 0; },
         ERROR_INVALID_WINDOW_HANDLE},
        {"destroying a window that is gone", [&] { return !DestroyWindow(gone); }, ERROR_INVALID_WINDOW_HANDLE},
        {"showing a window that is gone", [&] { return !ShowWindow(gone, SW_SHOW); }, ERROR_INVALID_WINDOW_HANDLE},
        {"a control id the window does not have", [&] { return !GetDlgItem(window, 7); }, ERROR_CONTROL_ID_NOT_FOUND},
        {"a class that still has windows", [] { return !UnregisterClassA(kClass, GetModuleHandleA(nullptr)); },
         ERROR_CLASS_HAS_WINDOWS},
        {"a class that is not there", [] { return !UnregisterClassA("NoSuchClass", GetModuleHandleA(nullptr)); },
         ERROR_CLASS_DOES_NOT_EXIST},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Several rows in succession expect ERROR_INVALID_WINDOW_HANDLE; without the reset, a code
        // left by one row could satisfy the next.
        SetLastError(0);
        EXPECT_TRUE(row.fails());
        EXPECT_EQ(GetLastError(), row.error);
    }
}

TEST_F(WindowRules, MessagesBetweenThreadsWaitForTheWindowsThread) {
    const HWND window = topLevel();
    SKIP_WITHOUT_WINDOW(window);
    // Sent from another thread: the procedure runs on this one, when it looks at its queue.
    std::atomic<LRESULT> answer{-1};
    // The sender stays blocked until this thread has run the procedure, so joining it before the
    // answer is there would leave both waiting for each other. The starting value of -1 cannot be
    // mistaken for the expected 50 * 2 = 100.
    std::thread sender([&] { answer = SendMessageA(window, WM_USER, 50, 0); });
    EXPECT_TRUE(waitFor([&] { return answer == 100; })) << "got " << answer;
    sender.join();
    // A message posted from another thread wakes a GetMessageA that waits for it.
    std::thread poster([&] {
        // The delay gives the main thread time to be waiting inside GetMessageA when the post
        // arrives. The result is the same if the post comes first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageA(window, WM_USER, 9, 0);
    });
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, window, WM_USER, WM_USER), TRUE);
    EXPECT_EQ(msg.wParam, 9u);
    poster.join();
}

}  // namespace
}  // namespace conformance
