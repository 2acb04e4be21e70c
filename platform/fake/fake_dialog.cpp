// The double's dialog manager: the shared dialog rules over the core's windows, with the
// test's script in place of a user.
#include "fake_internal.h"
#include "platform/dialog/dialog_core_host.h"
#include "platform/dialog/dialog_manager.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace fake {
namespace {

using namespace detail;

// Built on first use, and the host before the manager that keeps working through it; statics are
// destroyed in reverse order, so the host also outlives the manager. Every entry point and test
// helper here goes through this one instance, which is how EndDialog, called from a dialog
// procedure, reaches the session that DialogBoxIndirectParamA is still running.
dialog::DialogManager& manager() {
    static dialog::CoreWindowHost host;
    static dialog::DialogManager dialogs(host);
    return dialogs;
}

// Empty until setDialogScript fills it and again after each reset. An empty script tests false and
// is not called.
DialogScript& script() {
    static DialogScript current;
    return current;
}

// The value is never needed; initialising it registers the hook before any test runs a dialog.
// Without it one test's script would play in the next test's dialogs.
const bool registered = onReset([] { script() = nullptr; });

// A script that names a dialog or control that is not there has a fault of its own.
[[noreturn]] void scriptFault(const std::string& what) {
    // Aborts rather than throws: the script runs inside DialogBoxIndirectParamA, whose catch-all
    // would turn an exception into an ordinary -1 and hide the mistake in the test.
    std::fprintf(stderr, "fake dialog script: %s\n", what.c_str());
    std::abort();
}

// The pair holds an open session and the control's position in its model, not its id. Both
// failures end the process, so callers use the result unchecked.
std::pair<dialog::DialogSession*, std::size_t> scriptedControl(HWND dialog, int controlId) {
    dialog::DialogSession* session = manager().find(dialog);
    if (!session) scriptFault(hwndName(dialog) + " is not an open dialog");
    const std::optional<std::size_t> index = session->model.indexOf(controlId);
    if (!index) scriptFault(hwndName(dialog) + " has no control " + std::to_string(controlId));
    return {session, *index};
}

// What SendDlgItemMessageA is given as lParam: the text of a string it adds, else a number.
std::string itemMessageParam(UINT message, LPARAM lParam) {
    // These two messages carry a string to read. With LB_GETTEXT lParam is instead a buffer still
    // to be filled, so only its presence is logged; its contents mean nothing yet and its address
    // would differ between runs.
    if (message == LB_ADDSTRING || message == LB_INSERTSTRING)
        return str(reinterpret_cast<const char*>(lParam));
    if (message == LB_GETTEXT) return lParam ? "data" : "null";
    return dec(lParam);
}

}  // namespace

// Replaces the script for dialogs started from now on; it stays in place for each of them until
// replaced or reset.
void setDialogScript(DialogScript newScript) { script() = std::move(newScript); }

void clickControl(HWND dialog, int controlId) {
    auto [session, index] = scriptedControl(dialog, controlId);
    manager().click(*session, index);
}

// Takes no control id: the key goes to the dialog as a whole, and the manager works out what it
// does from the session's state.
void pressDialogKey(HWND dialog, dialog::DialogKey key, int pageRows) {
    dialog::DialogSession* session = manager().find(dialog);
    if (!session) scriptFault(hwndName(dialog) + " is not an open dialog");
    manager().key(*session, key, pageRows);
}

// Returns a snapshot by value, in the model's order. Text and the enabled state come from the live
// windows, while check marks, list items and selection come from the model, so later changes to
// the dialog do not show in a list already taken.
std::vector<DialogControl> dialogControls(HWND dialog) {
    dialog::DialogSession* session = manager().find(dialog);
    if (!session) scriptFault(hwndName(dialog) + " is not an open dialog");
    std::vector<DialogControl> controls;
    for (std::size_t i = 0; i < session->model.size(); ++i) {
        const dialog::Control& control = session->model.control(i);
        // The session's controls and the model's run in parallel, so one index serves both. A
        // control whose window is gone is reported with its template text and as disabled.
        const std::optional<Window> window = findWindow(session->controls[i]);
        DialogControl out;
        out.id = control.item.id;
        out.className = control.item.className;
        out.text = window ? window->text : control.item.text;
        out.enabled = window && window->enabled;
        // The template's WS_DISABLED bit only says how the control began. It is cleared and then
        // set again from the live state, so a control created disabled and enabled since is
        // reported without it.
        out.style = (control.item.style & ~static_cast<DWORD>(WS_DISABLED)) | (out.enabled ? 0 : WS_DISABLED);
        out.checked = control.check;
        out.items = control.items;
        // Only a list box has a selection; the others report LB_ERR, so that 0 can still mean the
        // first item.
        out.selection = control.kind == dialog::ControlKind::ListBox ? control.selection : LB_ERR;
        out.focused = session->focus == i;
        controls.push_back(std::move(out));
    }
    return controls;
}

}  // namespace fake

using namespace fake::detail;

// Templates by name live in a module's resources, and the double has none.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) noexcept {
    // A template may be named by a small integer in place of a pointer, and reading that as a
    // string would fault. MAKEINTRESOURCE(101) is therefore logged as 101, a real name as quoted
    // text.
    call("DialogBoxParamA", {handleName(hInstance),
                             IS_INTRESOURCE(lpTemplateName)
                                 ? dec(static_cast<long long>(reinterpret_cast<ULONG_PTR>(lpTemplateName)))
                                 : str(lpTemplateName),
                             hwndName(hWndParent), lpDialogFunc ? "proc" : "null", dec(dwInitParam)});
    // Set quietly, because SetLastError is itself a logged entry point and the log would show a
    // call the program did not make.
    setLastErrorQuietly(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc,
                                       LPARAM dwInitParam) noexcept {
    // The function is noexcept, so an exception that got past it would terminate the program. One
    // that arrives here becomes the API's own failure, -1 with a last error.
    try {
        const HRESULT result = call("DialogBoxIndirectParamA",
                                    {handleName(hInstance), hDialogTemplate ? "data" : "null",
                                     hwndName(hWndParent), lpDialogFunc ? "proc" : "null",
                                     dec(dwInitParam)});
        // An injected failure returns before the manager sees the template: no window is created
        // and the script does not play.
        if (FAILED(result)) {
            setLastErrorFrom(result);
            return -1;
        }
        // Blocks until the dialog is over, as a modal dialog does. The lambda stands where a
        // message loop would be: it plays the script once on the open session, and the script can
        // click, press keys and read controls meanwhile.
        const INT_PTR ended = fake::manager().run(
            hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, [](dialog::DialogSession& session) {
                // The script plays the user; a dialog it leaves open ends with 0.
                if (const fake::DialogScript& play = fake::script()) play(session.window, session.procedure);
                // Set after the script whether or not it closed the dialog, so a script that does
                // nothing, or an empty one, cannot leave the run waiting.
                session.ended = true;
            });
        if (ended == -1) setLastErrorQuietly(ERROR_INVALID_PARAMETER);
        return ended;
    } catch (...) {
        setLastErrorQuietly(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) noexcept {
    const HRESULT result = call("EndDialog", {hwndName(hDlg), dec(nResult)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return FALSE;
    }
    // The manager refuses a handle it cannot end, and that is reported as an invalid window
    // handle. An injected failure above leaves the dialog open instead.
    if (fake::manager().end(hDlg, nResult)) return TRUE;
    setLastErrorQuietly(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam) noexcept {
    // The injected result is not consulted: the return value is the control's own answer, so the
    // message is sent regardless. Casting wParam through INT_PTR keeps its sign, so an
    // LB_SETCURSEL of -1 is logged as -1 and not as a huge number.
    call("SendDlgItemMessageA", {hwndName(hDlg), dec(nIDDlgItem), messageName(Msg),
                                 dec(static_cast<long long>(static_cast<INT_PTR>(wParam))),
                                 fake::itemMessageParam(Msg, lParam)});
    return fake::manager().sendItem(hDlg, nIDDlgItem, Msg, wParam, lParam);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) noexcept {
    const HRESULT result = call("CheckDlgButton", {hwndName(hDlg), dec(nIDButton), dec(uCheck)});
    // With an injected failure the button keeps the state it had.
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return FALSE;
    }
    return fake::manager().checkButton(hDlg, nIDButton, uCheck);
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) noexcept {
    call("IsDlgButtonChecked", {hwndName(hDlg), dec(nIDButton)});
    return fake::manager().isButtonChecked(hDlg, nIDButton);
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                             int nIDCheckButton) noexcept {
    // All three ids are logged as given, before the manager looks at the range.
    const HRESULT result = call("CheckRadioButton", {hwndName(hDlg), dec(nIDFirstButton),
                                                     dec(nIDLastButton), dec(nIDCheckButton)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return FALSE;
    }
    return fake::manager().checkRadioButton(hDlg, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
