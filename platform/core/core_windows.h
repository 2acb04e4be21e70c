// Window classes and windows, focus and activation, written once above the backends: each
// function is the Win32 call of the same name, with its checks, its state and the messages
// it sends, and sets the last error through the backend.
//
// A top-level window has a real window of the backend (hidden until shown); a WS_CHILD window
// is the core's record only. Handles are kFirstWindow + kWindowStep * n for the n-th window
// since the start (or since dropEverything). Window procedures run on the caller's thread,
// never under the core's lock.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform_core {

constexpr UINT_PTR kFirstWindow = 0x10000;
constexpr UINT_PTR kWindowStep = 0x10;
// n for a handle of that form, stale ones included; 0 for any other value.
int windowSerial(HWND window) noexcept;

// ---- The calls ------------------------------------------------------------------------
ATOM registerClass(const WNDCLASSEXA& windowClass) noexcept;
ATOM registerClass(const WNDCLASSA& windowClass) noexcept;
BOOL unregisterClass(LPCSTR name) noexcept;
HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) noexcept;
BOOL destroyWindow(HWND window) noexcept;
BOOL showWindow(HWND window, int command) noexcept;
BOOL updateWindow(HWND window) noexcept;
BOOL isWindow(HWND window) noexcept;
BOOL setForegroundWindow(HWND window) noexcept;
HWND foregroundWindow() noexcept;
HWND setFocus(HWND window) noexcept;
HWND focusWindow() noexcept;
BOOL setWindowText(HWND window, LPCSTR text) noexcept;
int windowText(HWND window, LPSTR buffer, int size) noexcept;
BOOL clientRect(HWND window, LPRECT rect) noexcept;
BOOL enableWindow(HWND window, BOOL enable) noexcept;
BOOL isWindowEnabled(HWND window) noexcept;
HWND dialogItem(HWND dialog, int id) noexcept;
LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Calls the window's procedure (null: defaultProcedure); 0 with ERROR_INVALID_WINDOW_HANDLE
// for a handle that is no window.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// A registered class as RegisterClassA/ExA gave it (an atom or a menu id gives an empty
// menu name); false when no class has that name or atom.
struct ClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu;
};
bool findClass(LPCSTR name, ClassRecord& out);

// ---- What the layers above ask of a window ---------------------------------------------
HWND parentWindow(HWND window) noexcept;    // a WS_CHILD's parent, else null
HWND ownerWindow(HWND window) noexcept;     // a top-level window's owner, else null
HWND topLevelWindow(HWND window) noexcept;  // the window itself when top-level
std::vector<HWND> childWindows(HWND window);  // direct children in creation order
std::vector<HWND> topLevelWindows();          // in creation order
DWORD windowStyle(HWND window) noexcept;      // with WS_VISIBLE, WS_DISABLED, WS_MINIMIZE...
BOOL setWindowStyle(HWND window, DWORD style) noexcept;  // no messages, no redraw
int controlId(HWND window) noexcept;                     // a WS_CHILD's hMenu value, else 0
RECT windowRect(HWND window) noexcept;  // screen for a top-level window, parent client for a child
void* windowUserData(HWND window) noexcept;
void setWindowUserData(HWND window, void* data) noexcept;
void* nativeWindow(HWND window) noexcept;  // the backend's, null for a child or no window
HWND windowOfNative(const void* native) noexcept;
HWND activeWindow() noexcept;     // null while the program is in the background
HWND keyboardTarget() noexcept;   // the focus window, else the active one

// Told of every change of the program's active window (null: the program went to the
// background), before any window hears of it. A few watches at most; false when taken.
using ActivationWatch = void (*)(HWND active, void* context);
bool addActivationWatch(ActivationWatch watch, void* context) noexcept;
void removeActivationWatch(ActivationWatch watch, void* context) noexcept;
// Told, after the activation watches, whenever the program goes to the background: that, and
// not another window of the program taking the keyboard, loses a full-screen device.
using DeactivationWatch = void (*)(void* context);
bool addDeactivationWatch(DeactivationWatch watch, void* context) noexcept;
void removeDeactivationWatch(DeactivationWatch watch, void* context) noexcept;

// ---- From the desktop: what a backend's event pump reports ------------------------------
void nativeFocusGained(HWND window) noexcept;
// `next` is the window of ours that has the keyboard now, null when none has.
void nativeFocusLost(HWND window, HWND next) noexcept;
void nativeMinimized(HWND window) noexcept;
void nativeRestored(HWND window, bool maximized) noexcept;
void nativeMoved(HWND window) noexcept;  // size or position
void nativeCloseAsked(HWND window) noexcept;

// Every window and class gone without a message, the activation cleared and the calling
// thread's queue emptied; numbering starts again. For a recording double between tests.
void dropEverything() noexcept;

}  // namespace platform_core
