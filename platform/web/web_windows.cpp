// Window classes, windows and the thread's message queue in a page: every window draws on the
// one canvas, its title is the page's; the queue hands out posted messages and returns to the
// browser after each drawn frame.
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

#include <mmsystem.h>
#include <windows.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

namespace platform_web {
namespace {

struct WebClass {
    std::string name;
    WNDPROC procedure = nullptr;
};

struct WebWindow {
    bool used = false;
    WNDPROC procedure = nullptr;
    std::string title;
    bool visible = false;
};

std::array<WebClass, 8> gClasses{};
std::array<WebWindow, 8> gWindows{};
std::deque<MSG> gQueue;
DWORD gLastError = 0;
HWND gFocus = nullptr;

HWND handleOf(std::size_t index) { return reinterpret_cast<HWND>(index + 1); }

WebWindow* windowOf(HWND window) {
    const auto index = reinterpret_cast<std::uintptr_t>(window);
    if (index == 0 || index > gWindows.size() || !gWindows[index - 1].used) return nullptr;
    return &gWindows[index - 1];
}

const WebClass* classNamed(LPCSTR name) {
    for (const WebClass& c : gClasses)
        if (c.procedure && c.name == name) return &c;
    return nullptr;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    gQueue.push_back({window, message, wParam, lParam, timeGetTime(), {}});
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WebWindow* w = windowOf(window);
    return w && w->procedure ? w->procedure(window, message, wParam, lParam) : 0;
}

EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });

}  // namespace

bool isCanvasWindow(HWND window) noexcept { return windowOf(window) != nullptr; }

void windowsForegroundChanged(bool front) noexcept {
    for (std::size_t i = 0; i < gWindows.size(); ++i)
        if (gWindows[i].used) send(handleOf(i), WM_ACTIVATEAPP, front ? TRUE : FALSE, 0);
}

}  // namespace platform_web

using namespace platform_web;

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) noexcept {
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc) {
        gLastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (classNamed(lpWndClass->lpszClassName)) {
        gLastError = ERROR_CLASS_ALREADY_EXISTS;
        return 0;
    }
    for (std::size_t i = 0; i < gClasses.size(); ++i) {
        if (gClasses[i].procedure) continue;
        gClasses[i] = {lpWndClass->lpszClassName, lpWndClass->lpfnWndProc};
        return static_cast<ATOM>(0xC000 + i);
    }
    gLastError = ERROR_NOT_ENOUGH_MEMORY;
    return 0;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD, int, int, int, int, HWND,
                            HMENU, HINSTANCE, LPVOID) noexcept {
    const WebClass* c = lpClassName && !IS_INTRESOURCE(lpClassName) ? classNamed(lpClassName) : nullptr;
    if (!c) {
        gLastError = ERROR_CANNOT_FIND_WND_CLASS;
        return nullptr;
    }
    for (std::size_t i = 0; i < gWindows.size(); ++i) {
        if (gWindows[i].used) continue;
        gWindows[i] = {true, c->procedure, lpWindowName ? lpWindowName : "", false};
        listenToPage();
        setPageTitle(gWindows[i].title.c_str());
        const HWND window = handleOf(i);
        send(window, WM_CREATE, 0, 0);
        return window;
    }
    gLastError = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept {
    WebWindow* w = windowOf(hWnd);
    if (!w) {
        gLastError = ERROR_INVALID_WINDOW_HANDLE;
        return FALSE;
    }
    send(hWnd, WM_DESTROY, 0, 0);
    *w = {};
    if (gFocus == hWnd) gFocus = nullptr;
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept {
    WebWindow* w = windowOf(hWnd);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible;
    w->visible = nCmdShow != SW_HIDE;
    if (w->visible) gFocus = hWnd;
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hWnd) noexcept { return windowOf(hWnd) ? TRUE : FALSE; }

BOOL WINAPI IsWindow(HWND hWnd) noexcept { return windowOf(hWnd) ? TRUE : FALSE; }

HWND WINAPI GetForegroundWindow() noexcept { return pageShowing() ? gFocus : nullptr; }

BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept {
    if (!windowOf(hWnd)) return FALSE;
    gFocus = hWnd;
    return TRUE;
}

HWND WINAPI SetFocus(HWND hWnd) noexcept {
    const HWND previous = gFocus;
    if (hWnd && !windowOf(hWnd)) return nullptr;
    gFocus = hWnd;
    return previous;
}

HWND WINAPI GetFocus() noexcept { return gFocus; }

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept {
    WebWindow* w = windowOf(hWnd);
    if (!w) return FALSE;
    w->title = lpString ? lpString : "";
    setPageTitle(w->title.c_str());
    return TRUE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept {
    WebWindow* w = windowOf(hWnd);
    if (!w || !lpString || nMaxCount <= 0) return 0;
    const int length = static_cast<int>(std::min<std::size_t>(w->title.size(), std::size_t(nMaxCount - 1)));
    std::memcpy(lpString, w->title.data(), std::size_t(length));
    lpString[length] = '\0';
    return length;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept {
    if (!windowOf(hWnd) || !lpRect) return FALSE;
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    *lpRect = {0, 0, width, height};
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) noexcept {
    if (Msg == WM_CLOSE) DestroyWindow(hWnd);
    return 0;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) noexcept {
    if (!lpMsg) return FALSE;
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !windowOf(hWnd)) {
        gLastError = ERROR_INVALID_WINDOW_HANDLE;
        return FALSE;
    }
    // The page shows a frame and delivers its events only while the code is back in the browser.
    if (framePending()) yieldToPage();
    const bool any = wMsgFilterMin == 0 && wMsgFilterMax == 0;
    for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
        const bool forWindow = !hWnd || it->hwnd == hWnd || it->hwnd == nullptr;
        if (!forWindow || (!any && (it->message < wMsgFilterMin || it->message > wMsgFilterMax))) continue;
        *lpMsg = *it;
        if (wRemoveMsg & PM_REMOVE) gQueue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    while (!PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) yieldToPage();
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (hWnd && !windowOf(hWnd)) {
        gLastError = ERROR_INVALID_WINDOW_HANDLE;
        return FALSE;
    }
    post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    return send(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) noexcept { post(nullptr, WM_QUIT, WPARAM(nExitCode), 0); }

// No character messages: the programs read their keys through DirectInput.
BOOL WINAPI TranslateMessage(const MSG*) noexcept { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept {
    return lpMsg ? send(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}

DWORD WINAPI GetLastError() noexcept { return gLastError; }

void WINAPI SetLastError(DWORD dwErrCode) noexcept { gLastError = dwErrCode; }
