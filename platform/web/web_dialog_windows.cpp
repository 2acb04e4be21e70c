// The windows of the page's dialogs: the dialog and its controls as handles of their own, with
// the enabled state the dialog manager keeps, and EnableWindow, IsWindowEnabled and GetDlgItem
// over them.
#include "platform/web/web_dialog_windows.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform_web {
namespace {

// One modal dialog with its controls at a time; the config tool's has 24.
struct DialogWindow {
    bool used = false;
    HWND parent = nullptr;
    int id = 0;
    bool enabled = true;
};

// Above the handles of the canvas windows, which count from 1.
constexpr std::uintptr_t kFirstHandle = 0x1000;
std::array<DialogWindow, 64> gDialogWindows{};
// The owner of a dialog is a canvas window; it takes no input while the dialog is up. The
// canvas windows keep no enabled state of their own: the disabled ones are listed here.
std::array<HWND, 8> gDisabledCanvasWindows{};

bool canvasWindowDisabled(HWND window) {
    return std::find(gDisabledCanvasWindows.begin(), gDisabledCanvasWindows.end(), window) !=
           gDisabledCanvasWindows.end();
}

// False when the list is full.
bool setCanvasWindowDisabled(HWND window, bool disabled) {
    const auto listed = std::find(gDisabledCanvasWindows.begin(), gDisabledCanvasWindows.end(), window);
    if (!disabled) {
        if (listed != gDisabledCanvasWindows.end()) *listed = nullptr;
        return true;
    }
    if (listed != gDisabledCanvasWindows.end()) return true;
    const auto free = std::find(gDisabledCanvasWindows.begin(), gDisabledCanvasWindows.end(), nullptr);
    if (free == gDisabledCanvasWindows.end()) return false;
    *free = window;
    return true;
}

HWND handleOf(std::size_t index) { return reinterpret_cast<HWND>(kFirstHandle + index); }

DialogWindow* dialogWindowOf(HWND window) {
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value < kFirstHandle || value - kFirstHandle >= gDialogWindows.size()) return nullptr;
    DialogWindow& w = gDialogWindows[value - kFirstHandle];
    return w.used ? &w : nullptr;
}

}  // namespace

HWND WebDialogHost::createWindow(HWND parent, int id, const std::string&, const std::string&, DWORD style,
                                 WNDPROC) {
    for (std::size_t i = 0; i < gDialogWindows.size(); ++i) {
        if (gDialogWindows[i].used) continue;
        gDialogWindows[i] = {true, parent, id, (style & WS_DISABLED) == 0};
        return handleOf(i);
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

void WebDialogHost::destroyWindow(HWND window) {
    if (DialogWindow* w = dialogWindowOf(window)) *w = {};
}

bool WebDialogHost::isEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }

void WebDialogHost::setEnabled(HWND window, bool enabled) { EnableWindow(window, enabled ? TRUE : FALSE); }

LRESULT WebDialogHost::defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog's windows answer nothing by themselves; the canvas windows have their own.
    return dialogWindowOf(window) ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace platform_web

using namespace platform_web;

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept {
    if (DialogWindow* w = dialogWindowOf(hWnd)) {
        const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
        w->enabled = bEnable != FALSE;
        return wasDisabled;
    }
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const BOOL wasDisabled = canvasWindowDisabled(hWnd) ? TRUE : FALSE;
    if (!setCanvasWindowDisabled(hWnd, bEnable == FALSE)) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept {
    if (const DialogWindow* w = dialogWindowOf(hWnd)) return w->enabled ? TRUE : FALSE;
    return IsWindow(hWnd) && !canvasWindowDisabled(hWnd) ? TRUE : FALSE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept {
    if (dialogWindowOf(hDlg)) {
        for (std::size_t i = 0; i < gDialogWindows.size(); ++i) {
            const DialogWindow& w = gDialogWindows[i];
            if (w.used && w.parent == hDlg && w.id == nIDDlgItem) return handleOf(i);
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}
