// Win32 windowing on the double: classes, the window registry, focus, the cursor and the
// resources and system values the programs ask for.
#include "fake_objects.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fake {
namespace {

// Handle values the double hands out. Windows are numbered from 1 and their handle is
// derived from the number, so a stale handle still prints as the window it was.
constexpr std::uintptr_t kWindowBase = 0x10000;
// Window n has the handle 0x10000 + n * 0x10, so window 2 is 0x10020. The ranges below must stay
// apart from one another, because handleName tells the kinds of handle apart by value alone.
constexpr std::uintptr_t kWindowStep = 0x10;
constexpr std::uintptr_t kModuleHandle = 0x400000;
constexpr std::uintptr_t kSystemResourceBase = 0x500000;  // + resource id
constexpr std::uintptr_t kStockObjectBase = 0x600000;     // + object index
constexpr ATOM kFirstAtom = 0xC000;

// Makes class lookups ignore case, as Win32 does. The cast to unsigned char matters because
// std::tolower is undefined for negative values other than EOF.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Everything a reset wipes. classes and atoms must hold the same keys, so an entry is added to or
// erased from both together; classNamed depends on this when it calls at(). created only rises
// between resets, so no handle is reused before the next one.
struct WindowState {
    std::map<std::string, WindowClass> classes;  // by lowered name
    std::map<std::string, ATOM> atoms;
    std::map<HWND, detail::Window> windows;
    int created = 0;
    HWND focus = nullptr;
    HWND foreground = nullptr;
    int cursorCount = 0;
    POINT cursor{0, 0};
    DWORD lastError = 0;
    std::vector<MessageBoxCall> boxes;
};

WindowState& state() {
    static WindowState instance;
    return instance;
}

// Kept outside WindowState, so a reset leaves these classes registered. As a function-local static
// the map is built on first use, whichever translation unit registers a class first.
std::map<std::string, WNDPROC>& systemClasses() {
    static std::map<std::string, WNDPROC> instance;
    return instance;
}

// The constant exists for the side effect of its initialiser. After a reset window numbers start
// again at 1, and pointers obtained earlier from findWindow or classNamed no longer point at
// anything.
const bool kRegistered = detail::onReset([] { state() = WindowState{}; });

// A class name argument may be an atom (MAKEINTATOM) rather than a string.
std::string classText(LPCSTR name) {
    if (!name) return "null";
    if (IS_INTRESOURCE(name)) return detail::concat({"#", detail::dec(reinterpret_cast<std::uintptr_t>(name))});
    return detail::str(name);
}

std::string resourceText(LPCSTR name) {
    if (!name) return "null";
    if (IS_INTRESOURCE(name)) return detail::dec(reinterpret_cast<std::uintptr_t>(name));
    return detail::str(name);
}

// Accepts an atom or a name in any case. Null passes the IS_INTRESOURCE test as atom 0, matches
// nothing and gives null. The pointer leads into the map and holds until the class is unregistered
// or the state is reset.
const WindowClass* classNamed(LPCSTR name) {
    WindowState& s = state();
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (const auto& [key, found] : s.atoms)
            if (found == atom) return &s.classes.at(key);
        return nullptr;
    }
    auto hit = s.classes.find(lowered(name));
    return hit == s.classes.end() ? nullptr : &hit->second;
}

// The key is lowered but the name is stored as given, so after "Main" a second registration as
// "MAIN" gets 0 and ERROR_CLASS_ALREADY_EXISTS.
ATOM registerClass(const WindowClass& windowClass) {
    WindowState& s = state();
    const std::string key = lowered(windowClass.name);
    if (s.classes.count(key)) {
        detail::setLastErrorQuietly(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    s.classes[key] = windowClass;
    // The size is read before the new entry goes in, so the first class registered gets 0xC000
    // itself.
    const ATOM atom = static_cast<ATOM>(kFirstAtom + s.atoms.size());
    s.atoms[key] = atom;
    return atom;
}

// Sets the error and supplies the return value in one statement; FALSE also serves as the 0 of
// callers that return an ATOM or an int.
BOOL failWith(DWORD error) {
    detail::setLastErrorQuietly(error);
    return FALSE;
}

}  // namespace

namespace detail {

// Does not go through call(), unlike SetLastError, so errors set by the double itself do not pass
// for calls made by the program.
void setLastErrorQuietly(DWORD error) { state().lastError = error; }
// Keeps the low 16 bits, where an HRESULT built from a Win32 error holds its code: 0x80070005
// leaves 5, ERROR_ACCESS_DENIED.
void setLastErrorFrom(HRESULT result) {
    setLastErrorQuietly(static_cast<DWORD>(result) & 0xFFFF);
}

// Works from the value without asking the registry, so a destroyed window keeps its name. 0x10020
// is window 2; 0x10000 itself is foreign because numbering starts at 1, and so is a value off the
// 0x10 step.
std::string hwndName(HWND window) {
    if (!window) return "null";
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(window);
    if (value > kWindowBase && (value - kWindowBase) % kWindowStep == 0)
        return concat({"hwnd", dec(static_cast<long long>((value - kWindowBase) / kWindowStep))});
    return "foreign";
}

// The fixed ranges lie above kWindowBase and contain multiples of 0x10, so they must be tested
// before hwndName, which would take 0x400000 for a window.
std::string handleName(const void* handle) {
    if (!handle) return "null";
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == kModuleHandle) return "hinst1";
    if (value >= kStockObjectBase && value < kStockObjectBase + 0x100)
        return concat({"stock", dec(static_cast<long long>(value - kStockObjectBase))});
    if (value >= kSystemResourceBase && value < kSystemResourceBase + 0x10000)
        return concat({"system", dec(static_cast<long long>(value - kSystemResourceBase))});
    return hwndName(static_cast<HWND>(const_cast<void*>(handle)));
}

// Adding or removing other windows does not move a std::map entry, so the pointer lasts until this
// window is destroyed. Look the window up again after anything that may run a window procedure.
Window* findWindow(HWND window) {
    auto hit = state().windows.find(window);
    return hit == state().windows.end() ? nullptr : &hit->second;
}

// Overwrites the handle, name and children of the window passed in. A WS_CHILD window is also
// entered in its parent's list; an owned top-level window merely remembers the parent handle.
HWND addWindow(Window window) {
    WindowState& s = state();
    const int number = ++s.created;
    window.handle = reinterpret_cast<HWND>(kWindowBase + kWindowStep * number);
    window.name = concat({"hwnd", std::to_string(number)});
    window.children.clear();
    // Handle and parent are copied out first, because window is moved into the map below.
    const HWND handle = window.handle;
    const bool child = (window.style & WS_CHILD) != 0;
    const HWND parent = window.parent;
    s.windows.emplace(handle, std::move(window));
    if (child) {
        if (Window* p = findWindow(parent)) p->children.push_back(handle);
    }
    return handle;
}

// The window gets WM_DESTROY first, then its children are destroyed, and only then does it leave
// the registry. Its handle therefore still works while its own procedure and those of its children
// handle the message.
void destroyWindowTree(HWND window) {
    Window* w = findWindow(window);
    // A WM_DESTROY handler may call DestroyWindow on its own window. The flag makes that inner
    // call return at once, and the outer one finishes the work.
    if (!w || w->destroying) return;
    w->destroying = true;
    deliver(window, WM_DESTROY, 0, 0);
    // A copy, because each child erases itself from the parent's list as it goes. It is taken
    // after WM_DESTROY, so it reflects children the handler added or removed.
    const std::vector<HWND> children = findWindow(window)->children;
    for (HWND child : children) destroyWindowTree(child);
    WindowState& s = state();
    const HWND parent = findWindow(window)->parent;
    if (Window* p = findWindow(parent)) std::erase(p->children, window);
    for (auto& [handle, other] : s.windows)
        if (other.parent == window) other.parent = nullptr;  // owned top-level windows
    s.windows.erase(window);
    // Cleared rather than handed to another window, so that GetFocus and GetForegroundWindow do
    // not return the erased handle.
    if (s.focus == window) s.focus = nullptr;
    if (s.foreground == window) s.foreground = nullptr;
    dropQueuedMessages(window);
}

// Looks at direct children only, in creation order, and the first match wins if ids repeat.
// findWindow(child) needs no null check because destroyWindowTree takes a window out of its
// parent's list before erasing it.
HWND childById(HWND parent, int id) {
    const Window* p = findWindow(parent);
    if (!p) return nullptr;
    for (HWND child : p->children)
        if (findWindow(child)->id == id) return child;
    return nullptr;
}

// A dialog procedure comes before the class procedure, and a window with neither gets the default
// handling. w is not touched after the call, since the procedure may have destroyed the window.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* w = findWindow(window);
    if (!w) return 0;
    if (w->dialogProcedure) return w->dialogProcedure(window, message, wParam, lParam);
    if (w->procedure) return w->procedure(window, message, wParam, lParam);
    return defaultProcedure(window, message, wParam, lParam);
}

// WM_CLOSE ends in destroyWindowTree, which sends WM_DESTROY back through deliver, so a procedure
// that passes WM_CLOSE on must expect its window to be gone on return.
LRESULT defaultProcedure(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) destroyWindowTree(window);
    return 0;
}

void registerSystemClass(const std::string& className, WNDPROC procedure) {
    systemClasses()[lowered(className)] = procedure;
}

}  // namespace detail

const WindowClass* windowClass(const std::string& name) { return classNamed(name.c_str()); }

const std::vector<MessageBoxCall>& messageBoxes() { return state().boxes; }

int cursorShowCount() { return state().cursorCount; }

POINT cursorPosition() { return state().cursor; }

}  // namespace fake

using namespace fake::detail;
using fake::state;

// A failure from call() is handled before the arguments are checked, so its code wins over
// ERROR_INVALID_PARAMETER. The class name must be a string; null or an atom is refused.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) noexcept {
    const HRESULT result = call("RegisterClassA", {lpWndClass ? fake::classText(lpWndClass->lpszClassName)
                                                              : "null",
                                                   lpWndClass ? hex(lpWndClass->style) : "null"});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return 0;
    }
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName))
        return static_cast<ATOM>(fake::failWith(ERROR_INVALID_PARAMETER));
    const WNDCLASSA& c = *lpWndClass;
    // A menu given by integer id is stored as an empty name, because such a pointer holds a number
    // and must not be read as text.
    return fake::registerClass({c.lpszClassName, c.style, c.lpfnWndProc, c.hInstance, c.hIcon,
                                c.hCursor, c.hbrBackground,
                                c.lpszMenuName && !IS_INTRESOURCE(c.lpszMenuName) ? c.lpszMenuName
                                                                                 : ""});
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) noexcept {
    const HRESULT result =
        call("RegisterClassExA", {lpWndClass ? fake::classText(lpWndClass->lpszClassName) : "null",
                                  lpWndClass ? hex(lpWndClass->style) : "null"});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return 0;
    }
    // cbSize is compared exactly, so a caller that forgets to fill it in is refused. It is tested
    // after the null check because it reads the structure.
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA) || !lpWndClass->lpszClassName ||
        IS_INTRESOURCE(lpWndClass->lpszClassName))
        return static_cast<ATOM>(fake::failWith(ERROR_INVALID_PARAMETER));
    const WNDCLASSEXA& c = *lpWndClass;
    return fake::registerClass({c.lpszClassName, c.style, c.lpfnWndProc, c.hInstance, c.hIcon,
                                c.hCursor, c.hbrBackground,
                                c.lpszMenuName && !IS_INTRESOURCE(c.lpszMenuName) ? c.lpszMenuName
                                                                                 : ""});
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) noexcept {
    const HRESULT result = call("UnregisterClassA", {fake::classText(lpClassName), handleName(hInstance)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    const fake::WindowClass* found = lpClassName ? fake::classNamed(lpClassName) : nullptr;
    if (!found) return fake::failWith(ERROR_CANNOT_FIND_WND_CLASS);
    // Copied before the erasures, because found points into the entry that is about to go, and
    // lpClassName may be an atom rather than a key.
    const std::string key = fake::lowered(found->name);
    // A window counts until it leaves the registry, so a WM_DESTROY handler cannot unregister the
    // class of the window being destroyed.
    for (const auto& [handle, window] : state().windows)
        if (fake::lowered(window.className) == key) return fake::failWith(ERROR_CLASS_HAS_WINDOWS);
    state().classes.erase(key);
    state().atoms.erase(key);
    return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) noexcept {
    // For a child, hMenu carries the control id instead of a menu, so it is logged as a number and
    // later stored in id, where GetDlgItem finds it.
    const bool child = (dwStyle & WS_CHILD) != 0;
    const std::string menuText = child ? dec(static_cast<long long>(reinterpret_cast<std::intptr_t>(hMenu)))
                                       : handleName(hMenu);
    const HRESULT result =
        call("CreateWindowExA", {hex(dwExStyle), fake::classText(lpClassName), str(lpWindowName),
                                 hex(dwStyle), dec(X), dec(Y), dec(nWidth), dec(nHeight),
                                 hwndName(hWndParent), menuText, handleName(hInstance),
                                 lpParam ? "param" : "null"});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    if (!lpClassName) {
        fake::failWith(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window window;
    // Classes registered by the program are tried first, so one that shares its name with a system
    // class takes precedence. System classes can be reached by name only, not by atom.
    if (const fake::WindowClass* c = fake::classNamed(lpClassName)) {
        window.className = c->name;
        window.procedure = c->procedure;
    } else if (!IS_INTRESOURCE(lpClassName) &&
               fake::systemClasses().count(fake::lowered(lpClassName))) {
        window.className = lpClassName;
        window.procedure = fake::systemClasses()[fake::lowered(lpClassName)];
    } else {
        fake::failWith(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The class is resolved before the parent is checked, so a call with both wrong reports the
    // class error.
    if (child && !hWndParent) {
        fake::failWith(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (hWndParent && !findWindow(hWndParent)) {
        fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // CW_USEDEFAULT places the window at the origin at 640x480.
    window.text = lpWindowName ? lpWindowName : "";
    window.style = dwStyle;
    window.exStyle = dwExStyle;
    window.x = X == CW_USEDEFAULT ? 0 : X;
    window.y = Y == CW_USEDEFAULT ? 0 : Y;
    window.width = nWidth == CW_USEDEFAULT ? 640 : nWidth;
    window.height = nHeight == CW_USEDEFAULT ? 480 : nHeight;
    // Set for top-level windows too, where it means the owner; destroyWindowTree resets it to null
    // when the owner goes.
    window.parent = hWndParent;
    window.id = child ? static_cast<int>(reinterpret_cast<std::intptr_t>(hMenu)) : 0;
    window.instance = hInstance;
    window.createParam = reinterpret_cast<LPARAM>(lpParam);
    window.enabled = (dwStyle & WS_DISABLED) == 0;
    window.visible = (dwStyle & WS_VISIBLE) != 0;
    return addWindow(std::move(window));
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept {
    const HRESULT result = call("DestroyWindow", {hwndName(hWnd)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    if (!findWindow(hWnd)) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    destroyWindowTree(hWnd);
    return TRUE;
}

// The result is the earlier visibility, not success: showing a hidden window returns FALSE.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept {
    call("ShowWindow", {hwndName(hWnd), dec(nCmdShow)});
    Window* w = findWindow(hWnd);
    if (!w) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    w->visible = nCmdShow != SW_HIDE;
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hWnd) noexcept {
    const HRESULT result = call("UpdateWindow", {hwndName(hWnd)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    return findWindow(hWnd) ? TRUE : fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
}

BOOL WINAPI IsWindow(HWND hWnd) noexcept {
    call("IsWindow", {hwndName(hWnd)});
    return findWindow(hWnd) ? TRUE : FALSE;
}

// A failure here leaves the last error as it was.
BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept {
    const HRESULT result = call("SetForegroundWindow", {hwndName(hWnd)});
    if (FAILED(result) || !findWindow(hWnd)) return FALSE;
    state().foreground = hWnd;
    return TRUE;
}

HWND WINAPI GetForegroundWindow() noexcept {
    call("GetForegroundWindow", {});
    return state().foreground;
}

// Null is accepted and clears the focus. A null result can mean either that nothing had the focus
// or that the call failed.
HWND WINAPI SetFocus(HWND hWnd) noexcept {
    const HRESULT result = call("SetFocus", {hwndName(hWnd)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    if (hWnd && !findWindow(hWnd)) {
        fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND previous = state().focus;
    state().focus = hWnd;
    return previous;
}

HWND WINAPI GetFocus() noexcept {
    call("GetFocus", {});
    return state().focus;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept {
    const HRESULT result = call("SetWindowTextA", {hwndName(hWnd), str(lpString)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    Window* w = findWindow(hWnd);
    if (!w) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    w->text = lpString ? lpString : "";
    return TRUE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept {
    call("GetWindowTextA", {hwndName(hWnd), dec(nMaxCount)});
    const Window* w = findWindow(hWnd);
    if (!w) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    if (!lpString || nMaxCount <= 0) return 0;
    // One place is kept for the terminator: with nMaxCount 5 the text "window" is cut to "wind"
    // and 4 is returned. The check above keeps nMaxCount - 1 from going negative.
    const std::size_t length = std::min(w->text.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpString, w->text.data(), length);
    lpString[length] = '\0';
    return static_cast<int>(length);
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept {
    const HRESULT result = call("GetClientRect", {hwndName(hWnd)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    const Window* w = findWindow(hWnd);
    if (!w) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    if (!lpRect) return fake::failWith(ERROR_INVALID_PARAMETER);
    *lpRect = RECT{0, 0, w->width, w->height};
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    call("DefWindowProcA", {hwndName(hWnd), messageName(Msg), dec(static_cast<long long>(wParam)),
                            dec(lParam)});
    return defaultProcedure(hWnd, Msg, wParam, lParam);
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept {
    call("GetDlgItem", {hwndName(hDlg), dec(nIDDlgItem)});
    if (!findWindow(hDlg)) {
        fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND child = childById(hDlg, nIDDlgItem);
    if (!child) fake::failWith(ERROR_CONTROL_ID_NOT_FOUND);
    return child;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept {
    call("EnableWindow", {hwndName(hWnd), boolText(bEnable)});
    Window* w = findWindow(hWnd);
    if (!w) return fake::failWith(ERROR_INVALID_WINDOW_HANDLE);
    // Taken before the change, since the result reports whether the window was disabled earlier.
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    const bool enable = bEnable != FALSE;
    // WM_ENABLE is sent only on a real change, and after flag and style agree, so the handler sees
    // the new state. It may destroy the window, so w must not be used after deliver.
    if (w->enabled != enable) {
        w->enabled = enable;
        w->style = enable ? (w->style & ~static_cast<DWORD>(WS_DISABLED)) : (w->style | WS_DISABLED);
        deliver(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept {
    call("IsWindowEnabled", {hwndName(hWnd)});
    const Window* w = findWindow(hWnd);
    return w && w->enabled ? TRUE : FALSE;
}

// Returns without waiting for anyone: the call is stored for messageBoxes() and answered with
// IDOK. If call() fails, nothing is stored and the result is 0.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) noexcept {
    const HRESULT result = call("MessageBoxA", {hwndName(hWnd), str(lpText), str(lpCaption), hex(uType)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return 0;
    }
    // A null caption is shown as "Error", as the platform does.
    state().boxes.push_back({hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType});
    return IDOK;
}

// Returns the new count, which may go below zero: from 0, one hide gives -1 and a following show
// gives 0.
int WINAPI ShowCursor(BOOL bShow) noexcept {
    call("ShowCursor", {boolText(bShow)});
    return state().cursorCount += bShow ? 1 : -1;
}

BOOL WINAPI SetCursorPos(int X, int Y) noexcept {
    const HRESULT result = call("SetCursorPos", {dec(X), dec(Y)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    state().cursor = POINT{X, Y};
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept {
    const HRESULT result = call("GetCursorPos", {});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    if (!lpPoint) return fake::failWith(ERROR_INVALID_PARAMETER);
    *lpPoint = state().cursor;
    return TRUE;
}

namespace {

// The system's own icons and cursors (null instance, numeric id) exist; the double has no
// program resources, so a named or instance resource is not found.
void* systemResource(const char* function, HINSTANCE instance, LPCSTR name) {
    const HRESULT result = call(function, {handleName(instance), fake::resourceText(name)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    if (instance || !name || !IS_INTRESOURCE(name)) {
        fake::failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The inverse of the system branch in handleName: id 32512 (0x7F00), the arrow cursor, becomes
    // 0x507F00. Integer ids fit in 16 bits, so the sum stays inside that range.
    return reinterpret_cast<void*>(fake::kSystemResourceBase + reinterpret_cast<std::uintptr_t>(name));
}

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) noexcept {
    return static_cast<HICON>(systemResource("LoadIconA", hInstance, lpIconName));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) noexcept {
    return static_cast<HCURSOR>(systemResource("LoadCursorA", hInstance, lpCursorName));
}

HGDIOBJ WINAPI GetStockObject(int i) noexcept {
    const HRESULT result = call("GetStockObject", {dec(i)});
    // Stock objects 0 to 19 exist, 9 excepted.
    if (FAILED(result) || i < 0 || i > 19 || i == 9) return nullptr;
    // Object 5 becomes 0x600005, which handleName maps back to stock object 5.
    return reinterpret_cast<HGDIOBJ>(fake::kStockObjectBase + static_cast<std::uintptr_t>(i));
}

// The screen size is the desktop mode of the first adapter. Without adapters, or for another
// index, the answer is 0.
int WINAPI GetSystemMetrics(int nIndex) noexcept {
    call("GetSystemMetrics", {dec(nIndex)});
    const std::vector<fake::Adapter>& all = adapters();
    if (all.empty()) return 0;
    if (nIndex == SM_CXSCREEN) return static_cast<int>(all.front().desktopMode.Width);
    if (nIndex == SM_CYSCREEN) return static_cast<int>(all.front().desktopMode.Height);
    return 0;
}

// Only null, which means the program itself, finds a module; a name fails with
// ERROR_MOD_NOT_FOUND.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept {
    const HRESULT result = call("GetModuleHandleA", {str(lpModuleName)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    if (lpModuleName) {
        fake::failWith(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(fake::kModuleHandle);
}

// Reading does not clear the error, and successful calls here do not reset it, so the value is
// meaningful only right after a failure.
DWORD WINAPI GetLastError() noexcept {
    call("GetLastError", {});
    return state().lastError;
}

void WINAPI SetLastError(DWORD dwErrCode) noexcept {
    call("SetLastError", {dec(dwErrCode)});
    state().lastError = dwErrCode;
}
