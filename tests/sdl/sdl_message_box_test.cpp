// MessageBoxA end to end: a real window titled with the caption appears on the X server and
// goes away with Return, Escape or a click, with or without an owner window.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_windows.h"
#include "tests/sdl/sdl_test_support.h"

using Log = std::vector<std::string>;

namespace {

// SDL's box window has no class hint, which xdotool's search needs; xwininfo finds it by name.
// Only a window on the screen counts: a box's window can exist before it is shown.
std::string findWindowByName(const std::string& name) {
    std::string line;
    sdl_test::run("xwininfo -name '" + name + "'", &line);
    if (line.find("IsViewable") == std::string::npos) return {};
    unsigned long window = 0;
    const auto at = line.find("Window id: ");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "Window id: %lx", &window) != 1) return {};
    return std::to_string(window);
}

// Plays the user: waits for the box, then answers it the way the row says. Ends the test
// process if the box never closes, since MessageBoxA would wait for ever.
class BoxUser {
public:
    BoxUser(std::string caption, std::string answer) : caption_(std::move(caption)), answer_(std::move(answer)) {
        thread_ = std::thread([this] { run(); });
    }
    ~BoxUser() { thread_.join(); }
    void boxReturned() { returned_ = true; }
    bool sawBox() const { return found_; }

private:
    void run() {
        for (int i = 0; i < 200 && !returned_ && !found_; ++i) {
            window_ = findWindowByName(caption_);
            found_ = !window_.empty();
            if (!found_) SDL_Delay(50);
        }
        if (!found_) return;  // MessageBoxA returned without showing anything: the test says so
        // A box that has just come up may not take input yet on a loaded machine; a user who
        // sees nothing happen answers again.
        for (int attempt = 0; attempt < 3 && !returned_; ++attempt) {
            if (answer_ == "click")
                sdl_test::xdotool("mousemove --window " + window_ + " " + clickPoint() + " click 1");
            else
                sdl_test::xdotool("windowfocus --sync " + window_ + " key " + answer_);
            for (int i = 0; i < 40 && !returned_; ++i) SDL_Delay(50);
        }
        if (!returned_) {
            std::fprintf(stderr, "the box \"%s\" did not close on %s\n", caption_.c_str(), answer_.c_str());
            std::_Exit(1);
        }
    }
    // The middle of the only button, which sits centred along the bottom of the box.
    std::string clickPoint() {
        std::string geometry;
        sdl_test::xdotool("getwindowgeometry --shell " + window_, &geometry);
        int width = 0, height = 0;
        const auto w = geometry.find("WIDTH="), h = geometry.find("HEIGHT=");
        if (w != std::string::npos) width = std::atoi(geometry.c_str() + w + 6);
        if (h != std::string::npos) height = std::atoi(geometry.c_str() + h + 7);
        return std::to_string(width / 2) + " " + std::to_string(height - 28);
    }

    std::string caption_, answer_, window_;
    std::atomic<bool> returned_{false}, found_{false};
    std::thread thread_;
};

class SdlMessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        if (!sdl_test::haveCommand("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        if (!sdl_test::haveCommand("xwininfo")) GTEST_SKIP() << "xwininfo is not installed";
    }
};

struct BoxRow {
    const char* name;
    bool owned;
    UINT type;
    const char* answer;
    int expected;
};

const BoxRow kBoxRows[] = {
    {"error box before any window, Return", false, MB_ICONERROR, "Return", IDOK},
    {"error box of the shown game window, Return", true, MB_ICONERROR, "Return", IDOK},
    {"error box of the shown game window, mouse", true, MB_ICONERROR, "click", IDOK},
    {"OK/Cancel box, Escape", false, MB_OKCANCEL, "Escape", IDCANCEL},
    {"Yes/No box, Return picks the first", true, MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
};

// Puts up each row's box with `show` (owner, type) and answers it as the row says.
void answerEveryRow(const std::string& caption, const std::function<int(HWND, UINT)>& show) {
    sdl_test::registerTestClass();
    HWND window = nullptr;
    for (const BoxRow& row : kBoxRows) {
        SCOPED_TRACE(row.name);
        if (row.owned && !window) {
            window = sdl_test::createTestWindow("Tidra Zandor");
            ShowWindow(window, SW_SHOWNORMAL);
            ShowCursor(FALSE);  // the game hides the cursor before its start-up box
        }
        BoxUser user(caption, row.answer);
        const int result = show(row.owned ? window : nullptr, row.type);
        user.boxReturned();
        EXPECT_TRUE(user.sawBox()) << "no window titled \"" << caption << "\" appeared";
        EXPECT_EQ(result, row.expected);
    }
    if (window) {
        EXPECT_TRUE(IsWindowEnabled(window)) << "the owner is enabled again";
    }
}

TEST_F(SdlMessageBox, ShowsARealBoxTitledByTheCaptionUntilTheUserAnswers) {
    answerEveryRow("Fatal Error!", [](HWND owner, UINT type) {
        return MessageBoxA(owner, "Please run Tidra Zandor Config first.", "Fatal Error!", type);
    });
}

// The same answers reach our own box, shown where the desktop's cannot be (no core fonts).
TEST_F(SdlMessageBox, TheBoxAsOurOwnDialogAnswersAsTheDesktopsDoes) {
    answerEveryRow("Reset Error", [](HWND owner, UINT type) {
        return platform_sdl::showBoxAsDialog(owner, "Reset Error", "Re-aquire Keyboard Failed.", type);
    });
}

TEST_F(SdlMessageBox, TheOwnerIsDisabledAndInactiveWhileTheBoxIsUp) {
    sdl_test::registerTestClass();
    const HWND window = sdl_test::createTestWindow("Tidra Zandor");
    ShowWindow(window, SW_SHOWNORMAL);
    sdl_test::takeReceived();
    {
        BoxUser user("Run-Time Error", "Return");
        MessageBoxA(window, "Present Failed.", "Run-Time Error", MB_ICONERROR);
        user.boxReturned();
    }
    // The box is a window of the program's own: the owner loses the focus and the activation to
    // it, and gets both back once the box is gone.
    const Log whileUp = {"WM_KILLFOCUS", "WM_ENABLE(0)", "WM_NCACTIVATE(0)", "WM_ACTIVATE(0,0)"};
    const Log received = sdl_test::takeReceived();
    ASSERT_GE(received.size(), whileUp.size());
    EXPECT_EQ(Log(received.begin(), received.begin() + whileUp.size()), whileUp);
    EXPECT_NE(std::find(received.begin(), received.end(), "WM_ENABLE(1)"), received.end());
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_TRUE(sdl_test::pumpUntil([&] { return GetFocus() == window; })) << "the owner has the keyboard again";
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST(SdlMessageBoxArguments, AnInvalidOwnerFailsWithoutShowingAnything) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x4444), "text", "caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), 1400u);
}

}  // namespace
