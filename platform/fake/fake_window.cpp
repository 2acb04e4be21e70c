// Win32 windowing on the double: the calls logged, their results injected and their work done
// by the core's windows; the double as the core's backend; the cursor, and the resources and
// system values the programs ask for.
#include "fake_objects.h"

#include <map>

#include "platform/core/core_window_backend.h"
#include "platform/core/core_windows.h"

namespace fake {
namespace {

namespace core = platform_core;

// Handle values the double hands out besides windows (whose handles are the core's, numbered
// from 1, so that a stale handle still prints as the window it was).
constexpr std::uintptr_t kModuleHandle = 0x400000;
// Resource ids have 16 bits, so this range ends at 0x50FFFF. The ranges must not overlap, because
// handleName() tells the kinds apart by value alone.
constexpr std::uintptr_t kSystemResourceBase = 0x500000;  // + resource id
constexpr std::uintptr_t kStockObjectBase = 0x600000;     // + object index
// The serial is incremented before it is added, so the first native is 0x700001.
constexpr std::uintptr_t kNativeBase = 0x700000;          // + window serial, never dereferenced

// The state this double keeps beside the core's own windows. The reset hook replaces it as a
// whole, so a field added here starts from its initializer after each reset.
struct WindowState {
    int cursorCount = 0;
    POINT cursor{0, 0};
    DWORD lastError = 0;
    std::vector<MessageBoxCall> boxes;
    // Filled by createNative, read by nativePlacement and erased by destroyNative.
    std::map<void*, RECT> natives;  // where each top-level window was placed
    // Grows and does not shrink when a window is destroyed, so a native value is not handed out
    // twice between resets.
    std::uintptr_t nativesMade = 0;
    // windowClass() returns pointers to these values. A std::map keeps its elements in place when
    // others are inserted, which a vector would not.
    std::map<std::string, WindowClass> classViews;  // what windowClass() last handed out
};

WindowState& state() {
    static WindowState instance;
    return instance;
}

// The core goes first: dropping its windows may call back into the backend, and whatever that
// records is then wiped with the rest of the state.
const bool kRegistered = detail::onReset([] {
    core::dropEverything();
    state() = WindowState{};
});

// The double draws no window: a top-level window is where CreateWindowExA put it, and
// focus and showing take effect at once. No event ever comes from a desktop.
class FakeWindowBackend final : public core::WindowBackend {
public:
    // A defaulted position becomes 0, independently for x and y. With x defaulted, y 20 and a size
    // of 640x480, the stored rectangle is {0, 20, 640, 500}.
    void* createNative(const CREATESTRUCTA& create) override {
        // The value is just a key into `natives`, with no object behind it.
        void* native = reinterpret_cast<void*>(kNativeBase + ++state().nativesMade);
        const int x = create.x == CW_USEDEFAULT ? 0 : create.x;
        const int y = create.y == CW_USEDEFAULT ? 0 : create.y;
        state().natives[native] = RECT{x, y, x + create.cx, y + create.cy};
        return native;
    }
    void destroyNative(void* native) override { state().natives.erase(native); }
    void showNative(void*, core::NativeShow) override {}
    void setNativeTitle(void*, const char*) override {}
    // A native that is unknown or already destroyed has the empty rectangle.
    RECT nativePlacement(void* native) override {
        const auto it = state().natives.find(native);
        return it == state().natives.end() ? RECT{} : it->second;
    }
    void requestFocus(void*) override {}
    void pumpEvents() override {}
    bool waitForEvents(int) override {
        // Nothing will ever arrive: waiting would hang the test, so say so and fail.
        std::fprintf(stderr, "platform fake: GetMessageA on an empty queue would wait forever\n");
        // Stored directly, so the log shows no SetLastError call that the program did not make.
        detail::setLastErrorQuietly(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    void setLastError(DWORD error) override { detail::setLastErrorQuietly(error); }
    // Message times follow the same clock as timeGetTime, so they move only with setTime,
    // advanceTime or Sleep.
    DWORD messageTime() override { return detail::clockNow(); }
    POINT cursorPosition() override { return state().cursor; }
    core::KeyModifiers keyModifiers() override { return {}; }
};

// A class name argument may be an atom (MAKEINTATOM) rather than a string.
std::string classText(LPCSTR name) {
    if (!name) return "null";
    // An atom is a small number in place of a pointer and must be caught before str() would read
    // it as an address. Atom 0xC001 is logged as "#49153".
    if (IS_INTRESOURCE(name)) return detail::concat({"#", detail::dec(reinterpret_cast<std::uintptr_t>(name))});
    return detail::str(name);
}

// Like classText, but a numeric id is written without the "#": id 32512 becomes "32512".
std::string resourceText(LPCSTR name) {
    if (!name) return "null";
    if (IS_INTRESOURCE(name)) return detail::dec(reinterpret_cast<std::uintptr_t>(name));
    return detail::str(name);
}

// Records the error and returns FALSE, so a caller can do both in one return statement. Nothing is
// logged.
BOOL failWith(DWORD error) {
    detail::setLastErrorQuietly(error);
    return FALSE;
}

// An injected failure: the call does nothing else and says FALSE with the result's low word.
BOOL injectedFailure(HRESULT result) { return failWith(static_cast<DWORD>(result) & 0xFFFF); }

}  // namespace

namespace detail {

void setLastErrorQuietly(DWORD error) { state().lastError = error; }
// Keeps the low 16 bits, where an HRESULT made from a Win32 error carries that error: 0x80070005
// becomes 5.
void setLastErrorFrom(HRESULT result) {
    setLastErrorQuietly(static_cast<DWORD>(result) & 0xFFFF);
}

std::string hwndName(HWND window) {
    if (!window) return "null";
    // Serial 0 means the core does not know the handle.
    const int serial = core::windowSerial(window);
    return serial ? concat({"hwnd", dec(serial)}) : "foreign";
}

// Turns a handle back into the name used in the log. The double's own ranges are tested first, and
// what is left is taken for a window, so an unknown value ends up as "foreign".
std::string handleName(const void* handle) {
    if (!handle) return "null";
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == kModuleHandle) return "hinst1";
    if (value >= kStockObjectBase && value < kStockObjectBase + 0x100)
        return concat({"stock", dec(static_cast<long long>(value - kStockObjectBase))});
    // The inverse of systemResource(): 0x507F00 minus the base is 32512, logged as "system32512".
    if (value >= kSystemResourceBase && value < kSystemResourceBase + 0x10000)
        return concat({"system", dec(static_cast<long long>(value - kSystemResourceBase))});
    return hwndName(static_cast<HWND>(const_cast<void*>(handle)));
}

// Builds a snapshot from the core's records without logging; later changes to the window do not
// show in it. A handle that is no window gives nullopt.
std::optional<Window> findWindow(HWND window) {
    if (!core::isWindow(window)) return std::nullopt;
    Window view;
    view.handle = window;
    // The title is read through a fixed buffer, so the view holds no more than fits in 512 bytes.
    char text[512];
    core::windowText(window, text, sizeof text);
    view.text = text;
    view.style = core::windowStyle(window);
    const RECT placed = core::windowRect(window);
    view.width = placed.right - placed.left;
    view.height = placed.bottom - placed.top;
    // One field for two relations: a child window reports its parent, any other window its owner.
    view.parent = view.style & WS_CHILD ? core::parentWindow(window) : core::ownerWindow(window);
    view.id = core::controlId(window);
    // Enabled and visible are read from the window's own style bits, so a window hidden only
    // through its parent still counts as visible.
    view.enabled = (view.style & WS_DISABLED) == 0;
    view.visible = (view.style & WS_VISIBLE) != 0;
    return view;
}

}  // namespace detail

// Asks the core each time and returns null for a class it does not know. The pointer stays valid
// until the reset, but a second call for the same name refreshes the same entry, so an earlier
// pointer shows the new values as well.
const WindowClass* windowClass(const std::string& name) {
    core::ClassRecord found;
    if (!core::findClass(name.c_str(), found)) return nullptr;
    WindowClass& view = state().classViews[name];
    view = {found.name, found.style, found.procedure, found.instance, found.icon, found.cursor, found.background,
            found.menu};
    return &view;
}

// A reference to the live list: it grows with each MessageBoxA that succeeds and is emptied by a
// reset.
const std::vector<MessageBoxCall>& messageBoxes() { return state().boxes; }

int cursorShowCount() { return state().cursorCount; }

POINT cursorPosition() { return state().cursor; }

}  // namespace fake

// The definition through which the core reaches the double. The backend has no fields, its data
// being in WindowState, so one static instance serves across resets.
platform_core::WindowBackend& platform_core::windowBackend() noexcept {
    static fake::FakeWindowBackend backend;
    return backend;
}

using namespace fake::detail;
using fake::state;
namespace core = platform_core;

// Follows the order used by most calls here: log the arguments, honour an injected failure, check
// the arguments, then let the core do the work. Logging first means that a call with a null
// pointer shows up too.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) noexcept {
    const HRESULT result = call("RegisterClassA", {lpWndClass ? fake::classText(lpWndClass->lpszClassName) : "null",
                                                   lpWndClass ? hex(lpWndClass->style) : "null"});
    // FALSE becomes atom 0, which is how this function reports failure.
    if (FAILED(result)) return static_cast<ATOM>(fake::injectedFailure(result));
    if (!lpWndClass) return static_cast<ATOM>(fake::failWith(ERROR_INVALID_PARAMETER));
    return core::registerClass(*lpWndClass);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) noexcept {
    const HRESULT result = call("RegisterClassExA", {lpWndClass ? fake::classText(lpWndClass->lpszClassName) : "null",
                                                     lpWndClass ? hex(lpWndClass->style) : "null"});
    if (FAILED(result)) return static_cast<ATOM>(fake::injectedFailure(result));
    if (!lpWndClass) return static_cast<ATOM>(fake::failWith(ERROR_INVALID_PARAMETER));
    return core::registerClass(*lpWndClass);
}

// The instance appears in the log, but the core is given the class name alone.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) noexcept {
    const HRESULT result = call("UnregisterClassA", {fake::classText(lpClassName), handleName(hInstance)});
    if (FAILED(result)) return fake::injectedFailure(result);
    return core::unregisterClass(lpClassName);
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) noexcept {
    const bool child = (dwStyle & WS_CHILD) != 0;
    // For a child window hMenu carries the control id and not a menu. It is logged as a number, so
    // id 101 reads "101"; as a handle it would be "foreign".
    const std::string menuText = child ? dec(static_cast<long long>(reinterpret_cast<std::intptr_t>(hMenu)))
                                       : handleName(hMenu);
    const HRESULT result =
        call("CreateWindowExA", {hex(dwExStyle), fake::classText(lpClassName), str(lpWindowName),
                                 hex(dwStyle), dec(X), dec(Y), dec(nWidth), dec(nHeight),
                                 hwndName(hWndParent), menuText, handleName(hInstance),
                                 lpParam ? "param" : "null"});
    // An injected failure stops before the core is reached, so no window exists afterwards. The
    // return type is a handle, so the error is set separately and null returned.
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    return core::createWindow(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent,
                              hMenu, hInstance, lpParam);
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept {
    const HRESULT result = call("DestroyWindow", {hwndName(hWnd)});
    if (FAILED(result)) return fake::injectedFailure(result);
    return core::destroyWindow(hWnd);
}

// The result of the log is ignored: ShowWindow returns whether the window was visible before,
// which leaves no value for failure.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept {
    call("ShowWindow", {hwndName(hWnd), dec(nCmdShow)});
    return core::showWindow(hWnd, nCmdShow);
}

BOOL WINAPI UpdateWindow(HWND hWnd) noexcept {
    const HRESULT result = call("UpdateWindow", {hwndName(hWnd)});
    if (FAILED(result)) return fake::injectedFailure(result);
    return core::updateWindow(hWnd);
}

BOOL WINAPI IsWindow(HWND hWnd) noexcept {
    call("IsWindow", {hwndName(hWnd)});
    return core::isWindow(hWnd);
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept {
    const HRESULT result = call("SetForegroundWindow", {hwndName(hWnd)});
    // Unlike the calls that go through injectedFailure, this one leaves the last error as it was.
    if (FAILED(result)) return FALSE;
    return core::setForegroundWindow(hWnd);
}

HWND WINAPI GetForegroundWindow() noexcept {
    call("GetForegroundWindow", {});
    return core::foregroundWindow();
}

// The core returns the window that had the focus before, which may be null too; the last error is
// what marks an injected failure.
HWND WINAPI SetFocus(HWND hWnd) noexcept {
    const HRESULT result = call("SetFocus", {hwndName(hWnd)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    return core::setFocus(hWnd);
}

HWND WINAPI GetFocus() noexcept {
    call("GetFocus", {});
    return core::focusWindow();
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept {
    const HRESULT result = call("SetWindowTextA", {hwndName(hWnd), str(lpString)});
    if (FAILED(result)) return fake::injectedFailure(result);
    return core::setWindowText(hWnd, lpString);
}

// Returns the core's result whatever the log says, so an injected failure has no effect on this
// call.
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept {
    call("GetWindowTextA", {hwndName(hWnd), dec(nMaxCount)});
    return core::windowText(hWnd, lpString, nMaxCount);
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept {
    const HRESULT result = call("GetClientRect", {hwndName(hWnd)});
    if (FAILED(result)) return fake::injectedFailure(result);
    return core::clientRect(hWnd, lpRect);
}

// Logged with the message's name, and with lParam written according to the message. The core's
// default handling then runs regardless of the injected result.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    call("DefWindowProcA", {hwndName(hWnd), messageName(Msg), dec(static_cast<long long>(wParam)),
                            messageParamText(Msg, lParam)});
    return core::defaultProcedure(hWnd, Msg, wParam, lParam);
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept {
    call("GetDlgItem", {hwndName(hDlg), dec(nIDDlgItem)});
    return core::dialogItem(hDlg, nIDDlgItem);
}

// The return value tells whether the window was disabled before, not whether the call worked, so
// no failure is injected.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept {
    call("EnableWindow", {hwndName(hWnd), boolText(bEnable)});
    return core::enableWindow(hWnd, bEnable);
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept {
    call("IsWindowEnabled", {hwndName(hWnd)});
    return core::isWindowEnabled(hWnd);
}

// Shows nothing and does not wait: the box is recorded for messageBoxes() and answered with IDOK
// at once, whichever buttons uType asks for. An injected failure records no box and returns 0.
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

int WINAPI ShowCursor(BOOL bShow) noexcept {
    call("ShowCursor", {boolText(bShow)});
    // Returns the counter after the change: hiding from 0 gives -1, showing again gives 0. On
    // Windows the cursor is visible while the counter is 0 or more.
    return state().cursorCount += bShow ? 1 : -1;
}

BOOL WINAPI SetCursorPos(int X, int Y) noexcept {
    const HRESULT result = call("SetCursorPos", {dec(X), dec(Y)});
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    // The position is stored as given and not limited to the desktop, so a later GetCursorPos
    // returns exactly these numbers.
    state().cursor = POINT{X, Y};
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept {
    const HRESULT result = call("GetCursorPos", {});
    // An injected failure returns before the pointer is looked at, so *lpPoint keeps its old
    // value.
    if (FAILED(result)) return fake::failWith(static_cast<DWORD>(result) & 0xFFFF);
    if (!lpPoint) return fake::failWith(ERROR_INVALID_PARAMETER);
    *lpPoint = state().cursor;
    return TRUE;
}

namespace {

// The system's own icons and cursors (null instance, numeric id) exist; the double has no
// program resources, so a named or instance resource is not found.
void* systemResource(const char* function, HINSTANCE instance, LPCSTR name) {
    // `function` is the name of the public call, so LoadIconA and LoadCursorA share this code but
    // stay apart in the log.
    const HRESULT result = call(function, {handleName(instance), fake::resourceText(name)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    // The null test is needed beside IS_INTRESOURCE, because null is a number below 0x10000 and
    // would pass as id 0.
    if (instance || !name || !IS_INTRESOURCE(name)) {
        fake::failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The id can be read back from the handle, and the same id gives the same handle on each call.
    // An icon and a cursor with equal ids therefore compare equal.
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
    // Index 4 gives 0x600004, which handleName() prints as "stock4". The value stands for no real
    // object and is good for comparing and logging.
    return reinterpret_cast<HGDIOBJ>(fake::kStockObjectBase + static_cast<std::uintptr_t>(i));
}

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    call("GetSystemMetrics", {dec(nIndex)});
    // Only the screen size is answered, from the desktop mode of the first adapter; other metrics
    // are 0. The empty list must be handled first, as front() on it is undefined.
    const std::vector<fake::Adapter>& all = adapters();
    if (all.empty()) return 0;
    if (nIndex == SM_CXSCREEN) return static_cast<int>(all.front().desktopMode.Width);
    if (nIndex == SM_CYSCREEN) return static_cast<int>(all.front().desktopMode.Height);
    return 0;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept {
    const HRESULT result = call("GetModuleHandleA", {str(lpModuleName)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return nullptr;
    }
    // A null name means the program itself, the one module that exists here; asking for another by
    // name fails.
    if (lpModuleName) {
        fake::failWith(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The fixed value that handleName() prints as "hinst1".
    return reinterpret_cast<HMODULE>(fake::kModuleHandle);
}

// Reading does not clear the error, and the call() before it does not alter the value in this
// function, so repeated reads agree.
DWORD WINAPI GetLastError() noexcept {
    call("GetLastError", {});
    return state().lastError;
}

// The call is logged because the program made it; code of the double uses setLastErrorQuietly for
// the same store without a log entry.
void WINAPI SetLastError(DWORD dwErrCode) noexcept {
    call("SetLastError", {dec(dwErrCode)});
    state().lastError = dwErrCode;
}
