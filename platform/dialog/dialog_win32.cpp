// The dialog functions of the API for the backends whose dialog windows are the core's: the
// shared dialog manager, with each modal dialog shown by the backend's loop.
#include "platform/dialog/dialog_win32.h"

#include <windows.h>

#include "platform/dialog/dialog_core_host.h"

namespace {

dialog::DialogManager& manager() {
    static dialog::CoreWindowHost host;
    static dialog::DialogManager dialogs(host);
    return dialogs;
}

}  // namespace

// Templates by name live in a module's resources, and the programs carry none.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) noexcept {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC procedure,
                                       LPARAM param) noexcept {
    try {
        if (!dialog::backendShowsDialogs()) return -1;
        dialog::DialogManager& dialogs = manager();
        const INT_PTR result = dialogs.run(dialogTemplate, owner, procedure, param,
                                           [&dialogs](dialog::DialogSession& session) {
                                               dialog::runBackendDialog(dialogs, session);
                                           });
        if (result == -1) SetLastError(ERROR_INVALID_PARAMETER);
        return result;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) noexcept {
    if (manager().end(hDlg, nResult)) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return manager().sendItem(hDlg, nIDDlgItem, Msg, wParam, lParam);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) noexcept {
    return manager().checkButton(hDlg, nIDButton, uCheck);
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) noexcept { return manager().isButtonChecked(hDlg, nIDButton); }

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) noexcept {
    return manager().checkRadioButton(hDlg, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
