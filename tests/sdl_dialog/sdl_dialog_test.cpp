// The dialog manager on SDL under the test display: the window a template makes, and the keys
// and the frame's close as the dialog procedure receives them. Keys are SDL events posted to
// the dialog's window, so they arrive whatever the focus.
#include "common/dialog_template_writer.h"
#include "config/dialog_template.h"
#include "platform/dialog/dialog_model.h"
#include "platform/sdl/sdl_window_link.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr DialogItem kItems[] = {
    {100, kButtonClassOrdinal, "Done", kChild | WS_TABSTOP | BS_PUSHBUTTON, 10, 120, 60, 14},
    {102, kListBoxClassOrdinal, "", kChild | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 10, 10, 140, 40},
    {kNoId, kStaticClassOrdinal, "Pick one", kChild | WS_GROUP | SS_LEFT, 10, 55, 60, 8},
    {108, kButtonClassOrdinal, "First", kChild | BS_AUTORADIOBUTTON, 10, 65, 60, 10},
    {109, kButtonClassOrdinal, "Second", kChild | BS_AUTORADIOBUTTON, 10, 77, 60, 10},
    {110, kButtonClassOrdinal, "Third", kChild | BS_AUTORADIOBUTTON, 10, 89, 60, 10},
    {kNoId, kButtonClassOrdinal, "Frame", kChild | BS_GROUPBOX | WS_GROUP, 80, 55, 80, 50},
    {104, kButtonClassOrdinal, "Tick", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 90, 70, 60, 10},
};
const DialogDescription kSample{"Sample", "Sample Dialog", "MS Sans Serif", 8,
                                WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 10, 10, 170, 140,
                                std::span<const DialogItem>(kItems)};

struct Command {
    int id;
    int code;
    bool operator==(const Command&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Command& c) { return out << "{" << c.id << "," << c.code << "}"; }

// What the procedure saw; `onInit` posts the events that play the user.
struct Recording {
    std::vector<Command> commands;
    std::vector<UINT> messages;
    std::function<void(HWND)> onInit;
    std::function<void(HWND, int)> onCommand;
};
Recording* recording = nullptr;

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    recording->messages.push_back(message);
    if (message == WM_INITDIALOG) {
        for (const char* item : {"Alpha", "Beta", "Gamma"})
            SendDlgItemMessageA(dialog, 102, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        CheckRadioButton(dialog, 108, 110, 108);
        if (recording->onInit) recording->onInit(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        recording->commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        if (recording->onCommand) recording->onCommand(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void postKey(HWND dialog, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(sdlWindowFromHwnd(dialog));
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void postClose(HWND dialog) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(sdlWindowFromHwnd(dialog));
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

class SdlDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (DISPLAY is not set)";
        recording = &seen;
    }
    void TearDown() override { recording = nullptr; }

    static INT_PTR run(const DialogTemplateBuffer& dialog) {
        return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.get(), nullptr, procedure, 0);
    }
    INT_PTR run() { return run(buffer); }

    const DialogTemplateBuffer buffer{kSample};
    Recording seen;
};

TEST_F(SdlDialog, KeysWalkTheDialogAsInAnyDialog) {
    UINT tickAtEnd = 0, secondAtEnd = 0;
    LRESULT selectionAtEnd = LB_ERR;
    seen.onInit = [](HWND dialog) {
        // Focus starts on "Done"; Tab reaches the list, the group's checked button, the box.
        postKey(dialog, SDLK_TAB);
        postKey(dialog, SDLK_DOWN);   // the list's first item
        postKey(dialog, SDLK_DOWN);   // its second
        postKey(dialog, SDLK_TAB);    // "First", the checked button of the group
        postKey(dialog, SDLK_DOWN);   // "Second", checked by moving onto it
        postKey(dialog, SDLK_TAB);    // "Tick"
        postKey(dialog, SDLK_SPACE);  // ticked
        postKey(dialog, SDLK_RETURN);
        postKey(dialog, SDLK_ESCAPE);
        postKey(dialog, SDLK_TAB, KMOD_LSHIFT);  // back to "Second"
        postKey(dialog, SDLK_TAB);               // "Tick"
        postKey(dialog, SDLK_TAB);               // "Done", around the end
        postKey(dialog, SDLK_SPACE);
    };
    seen.onCommand = [&](HWND dialog, int id) {
        if (id != 100) return;
        tickAtEnd = IsDlgButtonChecked(dialog, 104);
        secondAtEnd = IsDlgButtonChecked(dialog, 109);
        selectionAtEnd = SendDlgItemMessageA(dialog, 102, LB_GETCURSEL, 0, 0);
        EndDialog(dialog, 100);
    };
    const INT_PTR result = run();
    if (result == -1) GTEST_SKIP() << "the dialog could not be shown (no GL context for its window)";
    EXPECT_EQ(result, 100);
    EXPECT_EQ(seen.commands, (std::vector<Command>{{102, LBN_SELCHANGE},
                                                   {102, LBN_SELCHANGE},
                                                   {109, BN_CLICKED},
                                                   {104, BN_CLICKED},
                                                   {IDOK, BN_CLICKED},
                                                   {IDCANCEL, BN_CLICKED},
                                                   {100, BN_CLICKED}}));
    EXPECT_EQ(tickAtEnd, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(secondAtEnd, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(selectionAtEnd, 1);
}

// The frame's close asks the procedure with IDCANCEL; the dialog stays until it ends it.
TEST_F(SdlDialog, TheFramesCloseIsACancelCommand) {
    int closes = 0;
    seen.onInit = [](HWND dialog) {
        postClose(dialog);
        postKey(dialog, SDLK_SPACE);  // "Done" has the focus
    };
    seen.onCommand = [&](HWND dialog, int id) {
        if (id == IDCANCEL) ++closes;
        if (id == 100) EndDialog(dialog, 7);
    };
    const INT_PTR result = run();
    if (result == -1) GTEST_SKIP() << "the dialog could not be shown (no GL context for its window)";
    EXPECT_EQ(result, 7);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(seen.commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED}, {100, BN_CLICKED}}));
}

// The window is titled by the template and sized by it in dialog units of the dialog's font:
// whole base units across and down, with the font's height at least 13 pixels.
TEST_F(SdlDialog, TheWindowIsLaidOutByTheTemplate) {
    std::string title;
    int width = 0, height = 0;
    Uint32 flags = 0;
    seen.onInit = [](HWND dialog) { postKey(dialog, SDLK_SPACE); };
    seen.onCommand = [&](HWND dialog, int) {
        SDL_Window* window = sdlWindowFromHwnd(dialog);
        title = SDL_GetWindowTitle(window);
        SDL_GetWindowSize(window, &width, &height);
        flags = SDL_GetWindowFlags(window);
        EndDialog(dialog, 1);
    };
    const INT_PTR result = run();
    if (result == -1) GTEST_SKIP() << "the dialog could not be shown (no GL context for its window)";
    EXPECT_EQ(title, "Sample Dialog");
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    bool laidOut = false;
    for (int x = 5; x <= 60 && !laidOut; ++x)
        for (int y = 13; y <= 120 && !laidOut; ++y) {
            const RECT r = dialog::dialogUnitsToPixels(0, 0, 170, 140, {x, y});
            laidOut = r.right == width && r.bottom == height;
        }
    EXPECT_TRUE(laidOut) << "got " << width << " by " << height
                         << ", which is not 170 by 140 dialog units of whole base units";
}

// Without DS_CENTER the template's x and y place the dialog from the screen's corner (it has
// no owner here); with it, the dialog stands in the middle of the screen's usable area.
TEST_F(SdlDialog, TheTemplatePlacesTheWindowOrCentresIt) {
    const struct {
        const char* name;
        DWORD style;
        bool centred;
    } rows[] = {
        {"placed", kSample.style, false},
        {"centred", kSample.style | static_cast<DWORD>(DS_CENTER), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DialogDescription description = kSample;
        description.style = row.style;
        const DialogTemplateBuffer centred{description};
        int x = -1, y = -1, width = 0, height = 0;
        SDL_Rect usable{};
        seen.onInit = [](HWND dialog) { postKey(dialog, SDLK_SPACE); };
        seen.onCommand = [&](HWND dialog, int) {
            SDL_Window* window = sdlWindowFromHwnd(dialog);
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &width, &height);
            SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable);
            EndDialog(dialog, 1);
        };
        const INT_PTR result = run(centred);
        if (result == -1) GTEST_SKIP() << "the dialog could not be shown (no GL context for its window)";
        ASSERT_LT(width, usable.w / 2) << "the screen is too small to tell the two apart";
        const int middleX = usable.x + (usable.w - width) / 2, middleY = usable.y + (usable.h - height) / 2;
        if (row.centred) {
            EXPECT_NEAR(x, middleX, 1);
            EXPECT_NEAR(y, middleY, 1);
        } else {
            // 10 dialog units from the corner, in the units of its 170 by 140.
            EXPECT_NEAR(x - usable.x, width * 10 / 170, 2);
            EXPECT_NEAR(y - usable.y, height * 10 / 140, 2);
        }
    }
}

}  // namespace
