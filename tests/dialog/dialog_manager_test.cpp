// The shared dialog manager as the recording double serves it: the dialog's windows, what the
// procedure receives, clicks, the frame's close, the owner and the dialog functions.
#include "config/dialog_template.h"

#include "common/dialog_template_writer.h"
#include "fake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order matters to the tests. The label has no WS_TABSTOP, which makes the list box the first
// tab stop, and the tests find the list box and the greyed box at positions 1 and 2 of the control
// list.
constexpr DialogItem kItems[] = {
    {kNoId, kStaticClassOrdinal, "Label", kChild | SS_LEFT, 0, 0, 40, 8},
    {20, kListBoxClassOrdinal, "", kChild | WS_TABSTOP | LBS_NOTIFY, 0, 10, 80, 40},
    {21, kButtonClassOrdinal, "Greyed", kChild | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX, 0, 60, 40, 10},
    {22, kButtonClassOrdinal, "Box", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 70, 40, 10},
    {IDCANCEL, kButtonClassOrdinal, "Close", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 80, 40, 14},
};
// The span refers to kItems without copying it, so the array has to live as long as the
// description. DS_SETFONT says that the template carries the font name and size.
const DialogDescription kSample{"Sample", "Sample", "MS Sans Serif", 8,
                                WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 100, 100,
                                std::span<const DialogItem>(kItems)};

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A dialog procedure is a plain function pointer and cannot capture anything, so what it records
// and how it behaves are kept in globals. The fixture resets both before each test.
std::vector<Received> received;
bool endAtInit = false;

// The message is recorded before EndDialog can be called. TRUE for WM_INITDIALOG lets the manager
// set the focus itself; FALSE for the rest leaves the message to default handling, which the
// frame's close depends on.
INT_PTR CALLBACK recordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({message, wParam, lParam});
    if (message == WM_INITDIALOG && endAtInit) EndDialog(dialog, 7);
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogManager : public ::testing::Test {
protected:
    // The reset comes first, so the class and the owner are set up on a fresh double. The owner is
    // made before any dialog, and the expected call log names the dialog hwnd2, so another window
    // created here could change those names.
    DialogManager() {
        fake::reset();
        received.clear();
        endAtInit = false;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "Owner";
        RegisterClassA(&windowClass);
        owner = CreateWindowExA(0, "Owner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    // The script has to be set beforehand, because the dialog call returns only when the dialog is
    // over. The script runs inside that call, after WM_INITDIALOG, and 42 is the parameter that
    // message should carry.
    INT_PTR run(fake::DialogScript script) {
        fake::setDialogScript(std::move(script));
        return DialogBoxIndirectParamA(nullptr, buffer.get(), owner, recordingProcedure, 42);
    }

    const DialogTemplateBuffer buffer{kSample};
    HWND owner = nullptr;
};

TEST_F(DialogManager, InitialisesWithTheFirstTabStopAndTheParameter) {
    HWND list = nullptr;
    EXPECT_EQ(run([&](HWND dialog, DLGPROC procedure) {
                  EXPECT_EQ(procedure, recordingProcedure);
                  // The handle is kept for after the run, when the dialog is gone and GetDlgItem
                  // could no longer supply it.
                  list = GetDlgItem(dialog, 20);
                  EXPECT_NE(list, nullptr);
                  EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the dialog is up";
                  EndDialog(dialog, 5);
              }),
              5);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(reinterpret_cast<HWND>(received[0].wParam), list) << "the list is the first tab stop";
    EXPECT_EQ(received[0].lParam, 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(list)) << "the controls go with the dialog";
}

TEST_F(DialogManager, EndDialogDuringInitSkipsTheScript) {
    endAtInit = true;
    bool scripted = false;
    // The 7 comes from the EndDialog call in the recording procedure.
    EXPECT_EQ(run([&](HWND, DLGPROC) { scripted = true; }), 7);
    EXPECT_FALSE(scripted);
}

TEST_F(DialogManager, ADialogLeftOpenByTheScriptEndsWithZero) {
    EXPECT_EQ(run([](HWND, DLGPROC) {}), 0);
    // Having no script at all counts the same as a script that does nothing.
    EXPECT_EQ(run(nullptr), 0);
}

TEST_F(DialogManager, ControlsAnswerTheirMessagesWhicheverWayTheyAreSent) {
    run([](HWND dialog, DLGPROC) {
        HWND list = GetDlgItem(dialog, 20);
        EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one")), 0);
        // LB_ADDSTRING returns the index of the new string, so 0 and then 1 show that both ways of
        // sending reach the same list box.
        EXPECT_EQ(SendDlgItemMessageA(dialog, 20, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two")), 1);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
        EXPECT_TRUE(CheckDlgButton(dialog, 22, BST_CHECKED));
        EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 22), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 22), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED)) << "no control 99";
        EXPECT_EQ(IsDlgButtonChecked(dialog, 99), 0u);
        EXPECT_EQ(fake::dialogControls(dialog)[1].items, (std::vector<std::string>{"one", "two"}));
    });
    // SendMessageA is not among the names asked for, so "one" does not appear. The calls for the
    // missing control 99 are logged although they failed.
    EXPECT_EQ(fake::callsMatching({"SendDlgItemMessageA", "CheckDlgButton", "IsDlgButtonChecked"}),
              (std::vector<std::string>{"SendDlgItemMessageA(hwnd2,20,LB_ADDSTRING,0,\"two\")",
                                        "CheckDlgButton(hwnd2,22,1)", "IsDlgButtonChecked(hwnd2,22)",
                                        "CheckDlgButton(hwnd2,99,1)", "IsDlgButtonChecked(hwnd2,99)"}));
}

TEST_F(DialogManager, ClicksNotifyTheProcedureAndGreyedControlsIgnoreThem) {
    run([](HWND dialog, DLGPROC) {
        const std::vector<fake::DialogControl> controls = fake::dialogControls(dialog);
        EXPECT_FALSE(controls[2].enabled) << "WS_DISABLED in the template starts it greyed";
        EXPECT_NE(controls[2].style & WS_DISABLED, 0u);
        // Drops what the dialog's start recorded, so that the counts below cover the clicks alone.
        received.clear();
        fake::clickControl(dialog, 21);
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(IsDlgButtonChecked(dialog, 21), 0u);
        fake::clickControl(dialog, 22);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_COMMAND));
        // The control id is in the low word and the notification code in the high word. BN_CLICKED
        // is 0, so this is plain 22; LBN_SELCHANGE is 1, so the list box gives 20 + 65536 = 65556.
        EXPECT_EQ(received[0].wParam, MAKEWPARAM(22, BN_CLICKED));
        EXPECT_EQ(reinterpret_cast<HWND>(received[0].lParam), GetDlgItem(dialog, 22));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 22), static_cast<UINT>(BST_CHECKED));
        fake::clickControl(dialog, 20);
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[1].wParam, MAKEWPARAM(20, LBN_SELCHANGE));
    });
}

// The frame's close is IDCANCEL for the procedure, which here does not end the dialog.
TEST_F(DialogManager, TheFramesCloseSendsIdcancelAndDestroysNothing) {
    run([](HWND dialog, DLGPROC) {
        received.clear();
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(dialog));
        ASSERT_EQ(received.size(), 2u);
        // The procedure sees WM_CLOSE first and returns FALSE, and the default handling then turns
        // it into the command. The command carries the handle of the template's own IDCANCEL
        // button.
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CLOSE));
        EXPECT_EQ(received[1].message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(received[1].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        EXPECT_EQ(reinterpret_cast<HWND>(received[1].lParam), GetDlgItem(dialog, IDCANCEL));
    });
}

TEST_F(DialogManager, FailuresOfTheDialogFunctions) {
    // A dialog that cannot be created gives -1, which differs from the 0 of a dialog left open by
    // its script.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, owner, recordingProcedure, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, "MyDB", owner, recordingProcedure, 0), -1)
        << "templates by name need resources, which the platform does not have";
    // 1814 is ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(GetLastError(), 1814u);
    EXPECT_FALSE(EndDialog(owner, 1)) << "not a dialog";
    // The call with the null template was this test's first DialogBoxIndirectParamA, and run makes
    // the second, which is the one set to fail. Another such call before this point would shift
    // the count.
    fake::setResult("DialogBoxIndirectParamA", 2, E_FAIL);
    bool scripted = false;
    EXPECT_EQ(run([&](HWND, DLGPROC) { scripted = true; }), -1);
    EXPECT_FALSE(scripted);
}

}  // namespace
