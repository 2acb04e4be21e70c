// The dialog functions on a build without Dear ImGui: no dialog can be shown, and each call
// says so rather than pretend.
#include "platform/sdl/sdl_errors.h"

#include <windows.h>

using platform_sdl::unsupported;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) noexcept {
    return unsupported<INT_PTR>("DialogBoxParamA", -1);
}
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATEA, HWND, DLGPROC, LPARAM) noexcept {
    return unsupported<INT_PTR>("DialogBoxIndirectParamA", -1);
}
BOOL WINAPI EndDialog(HWND, INT_PTR) noexcept { return unsupported<BOOL>("EndDialog", FALSE); }
LRESULT WINAPI SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) noexcept {
    return unsupported<LRESULT>("SendDlgItemMessageA", 0);
}
BOOL WINAPI CheckDlgButton(HWND, int, UINT) noexcept { return unsupported<BOOL>("CheckDlgButton", FALSE); }
UINT WINAPI IsDlgButtonChecked(HWND, int) noexcept { return unsupported<UINT>("IsDlgButtonChecked", 0); }
BOOL WINAPI CheckRadioButton(HWND, int, int, int) noexcept {
    return unsupported<BOOL>("CheckRadioButton", FALSE);
}
