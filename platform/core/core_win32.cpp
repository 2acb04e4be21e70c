// The Win32 entry points of windows and messages for a backend that needs no more than the
// core: each one is the core's call of the same name.
#include <windows.h>

#include "platform/core/core_messages.h"
#include "platform/core/core_window_backend.h"
#include "platform/core/core_windows.h"

namespace core = platform_core;

// The core takes the class by reference, so a null pointer has to be turned away here. The
// argument's type picks the overload that widens a WNDCLASSA to the extended form.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) noexcept {
    if (lpWndClass) return core::registerClass(*lpWndClass);
    core::windowBackend().setLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// Goes straight to the overload that checks cbSize, so a caller that leaves that field unset gets
// 0 back.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) noexcept {
    if (lpWndClass) return core::registerClass(*lpWndClass);
    core::windowBackend().setLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// The instance is ignored: classes are kept by name alone, whichever module registered them.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) noexcept { return core::unregisterClass(lpClassName); }

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) noexcept {
    return core::createWindow(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent,
                              hMenu, hInstance, lpParam);
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept { return core::destroyWindow(hWnd); }
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept { return core::showWindow(hWnd, nCmdShow); }
BOOL WINAPI UpdateWindow(HWND hWnd) noexcept { return core::updateWindow(hWnd); }
BOOL WINAPI IsWindow(HWND hWnd) noexcept { return core::isWindow(hWnd); }
BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept { return core::setForegroundWindow(hWnd); }
// The core has one notion for both, so this is the active window, and null while the program is in
// the background.
HWND WINAPI GetForegroundWindow() noexcept { return core::foregroundWindow(); }
HWND WINAPI SetFocus(HWND hWnd) noexcept { return core::setFocus(hWnd); }
HWND WINAPI GetFocus() noexcept { return core::focusWindow(); }
// A null string empties the text.
BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept { return core::setWindowText(hWnd, lpString); }

// The result is the number of characters copied, without the terminator.
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept {
    return core::windowText(hWnd, lpString, nMaxCount);
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept { return core::clientRect(hWnd, lpRect); }
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept { return core::enableWindow(hWnd, bEnable); }
BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept { return core::isWindowEnabled(hWnd); }
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept { return core::dialogItem(hDlg, nIDDlgItem); }

// More than a fallback: WM_CLOSE destroys the window here and WM_ACTIVATE gives it the focus. A
// program's procedure that swallows either message has to do that work itself.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return core::defaultProcedure(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) noexcept {
    return core::peekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

// By the Win32 contract the result can be -1 for failure, besides 0 for WM_QUIT, so it is passed
// on unchanged and not reduced to true or false.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    return core::getMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

// Queues the message for the window's thread and returns without waiting for the procedure, unlike
// SendMessageA, which returns the procedure's result.
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return core::postMessage(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return core::sendMessage(hWnd, Msg, wParam, lParam);
}

// Raises a flag and queues nothing, so messages already posted are still read before WM_QUIT.
void WINAPI PostQuitMessage(int nExitCode) noexcept { core::postQuitMessage(nExitCode); }
BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept { return core::translateMessage(lpMsg); }
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept { return core::dispatchMessage(lpMsg); }
