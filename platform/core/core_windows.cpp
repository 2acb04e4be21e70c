// Window classes and windows: creation, showing, destruction, activation and focus, text and
// enable state, and the desktop's window events turned into the messages Windows sends.
#include "platform/core/core_windows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/core_messages.h"
#include "platform/core/core_window_backend.h"

namespace platform_core {
namespace {

// Stand in for CW_USEDEFAULT on a top-level window; a child gets 0 by 0 instead.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr WPARAM kVkF4 = 0x73;
constexpr WPARAM kScClose = 0xF060;
// Windows sets bit 29 of a key message's lParam while Alt is held, which tells Alt+F4 from F4
// alone.
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;
// The show commands that must not take the activation. showTopLevel tests for them by value.
constexpr int kShowNoActivate = 4, kShowMinNoActive = 7, kShowNa = 8;

// Shared by the class table and every window made from it, so a window can reach its class record
// without a lookup.
struct CoreWindowClass {
    ClassRecord record;
    // Raised by createRecord and lowered by finishDestroy. unregisterClass refuses while it is
    // above 0.
    int windows = 0;
};

// Owned by the window table. A pointer from find() holds good while the tables' lock is held; any
// message sent may destroy the window, so code looks the handle up again after each send.
struct CoreWindow {
    HWND handle = nullptr;
    std::shared_ptr<CoreWindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;  // without the bits kept as state below
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD only
    HWND owner = nullptr;   // top-level only
    int controlId = 0;
    std::string text;
    bool enabled = true;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    // Set once by destroyWindow. From then on isWindow says no, yet find() still returns the
    // record so that WM_DESTROY and WM_NCDESTROY can reach the procedure.
    bool destroying = false;
    RECT rect{};  // parent client coordinates for a child, screen for a top-level window
    // Null for a child, which has no real window; code that calls the backend for a window tests
    // this first.
    void* native = nullptr;
    // The queue of the thread that created the window. Sharing it keeps it alive as long as the
    // window.
    std::shared_ptr<CoreMessageQueue> queue;
    // The last WM_SIZE and WM_MOVE sent, so that a desktop's repeats are not passed on.
    UINT sizeType = ~0u;
    // Start values that no ordinary size or position equals, so the first report goes out even for
    // a child of 0 by 0 at 0, 0.
    int sizeWidth = -1, sizeHeight = -1;
    int moveX = 0x7fffffff, moveY = 0x7fffffff;
    void* userData = nullptr;
};

// A few functions told of a change, each with its context.
template <typename Watch>
struct WatchList {
    // A null watch marks a free slot.
    struct Entry {
        Watch watch = nullptr;
        void* context = nullptr;
    };
    std::array<Entry, 4> entries;

    // Takes the first free slot and returns false when all four are taken. Duplicates are not
    // looked for: a pair added twice is called twice.
    bool add(Watch watch, void* context) {
        for (Entry& entry : entries) {
            if (entry.watch) continue;
            entry = {watch, context};
            return true;
        }
        return false;
    }
    // Clears every slot holding the pair, so one call undoes repeated adds. The hole is reused by
    // the next add, so the order of calls follows the slots and not the time of registration.
    void remove(Watch watch, void* context) {
        for (Entry& entry : entries)
            if (entry.watch == watch && entry.context == context) entry = {};
    }
};

// One copyable value, so that tellWatches can call from a copy and dropEverything can carry the
// registrations over.
struct Watches {
    WatchList<ActivationWatch> activation;
    WatchList<DeactivationWatch> deactivation;
};

struct Tables {
    std::map<std::string, std::shared_ptr<CoreWindowClass>> classes;  // by lower-case name
    std::map<UINT_PTR, std::unique_ptr<CoreWindow>> windows;          // by handle: creation order
    // Only counts up while the tables live, so the handle of a destroyed window is not given to a
    // later one.
    int created = 0;
    ATOM nextAtom = 0xC000;
    // Lets classKey turn an atom from registerClass back into the name the class table uses.
    std::map<ATOM, std::string> atoms;
    // The active window is a top-level one, while the focus may be one of its children. Both are
    // null when the program is in the background.
    HWND active = nullptr;
    HWND focus = nullptr;
    Watches watches;
};

// Never freed: it outlives every static destructor that might still touch a window.
Tables& tables() {
    static Tables* t = new Tables;
    return *t;
}

// Guards the tables. Never held while a window procedure or the backend runs.
std::recursive_mutex& tablesMutex() {
    // Recursive because locked code calls helpers that lock again, as destroyWindow does through
    // isDescendant and parentWindow.
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// The caller holds the lock. Windows in the middle of destruction are found too.
CoreWindow* find(HWND window) {
    auto& windows = tables().windows;
    const auto it = windows.find(reinterpret_cast<UINT_PTR>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

void fail(DWORD error) { windowBackend().setLastError(error); }

std::string lowerCase(const char* s) {
    std::string out = s ? s : "";
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A class name, or an atom given as MAKEINTATOM, as its table key.
std::string classKey(LPCSTR name) {
    // An atom is a small number in place of a pointer, so this test has to come before anything
    // reads the name as text. An unknown atom yields an empty key.
    if (IS_INTRESOURCE(name)) {
        const auto it = tables().atoms.find(static_cast<ATOM>(reinterpret_cast<UINT_PTR>(name)));
        return it == tables().atoms.end() ? std::string() : it->second;
    }
    return lowerCase(name);
}

// Call it without the lock: the window's procedure runs inside and may create, destroy or activate
// windows.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return sendMessage(window, message, wParam, lParam);
}

bool isMinimized(HWND window) {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w && w->minimized;
}

// A window counts as its own descendant. The walk follows parents and not owners, so an owned
// dialog is not a descendant of its owner.
bool isDescendant(HWND window, HWND ancestor) {
    for (HWND w = window; w; w = parentWindow(w))
        if (w == ancestor) return true;
    return false;
}

// WM_SIZE and WM_MOVE, each only when it says something new.
void reportSize(HWND window, UINT type, int width, int height) {
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w || (w->sizeType == type && w->sizeWidth == width && w->sizeHeight == height)) return;
        // Recorded before the message goes out, so a procedure that causes the same report while
        // handling WM_SIZE does not get it a second time.
        w->sizeType = type;
        w->sizeWidth = width;
        w->sizeHeight = height;
    }
    // Each dimension takes 16 bits: 640 by 480 becomes 0x01E00280.
    send(window, WM_SIZE, type, MAKELPARAM(width, height));
}

void reportMove(HWND window, int x, int y) {
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w || (w->moveX == x && w->moveY == y)) return;
        w->moveX = x;
        w->moveY = y;
    }
    // The coordinates are packed into 16 bits each, so -8 travels as 0xFFF8 and the receiver has
    // to read the words as signed.
    send(window, WM_MOVE, 0, MAKELPARAM(x, y));
}

// The client size and position of a top-level window as the desktop has them now.
void reportPlacement(HWND window) {
    void* native = nativeWindow(window);
    if (!native) return;
    // Asked outside the lock, which is why the window is looked up again before its rectangle is
    // stored.
    const RECT placed = windowBackend().nativePlacement(native);
    bool maximized = false;
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w) return;
        w->rect = placed;
        maximized = w->maximized;
    }
    // A client area from 100, 50 to 740, 530 is sent as a size of 640 by 480, then a move to 100,
    // 50. If the procedure destroys the window on WM_SIZE, reportMove finds nothing and sends
    // nothing.
    reportSize(window, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, placed.right - placed.left,
               placed.bottom - placed.top);
    reportMove(window, placed.left, placed.top);
}

// Activation watches hear both directions, with null when the program loses the activation;
// deactivation watches hear the loss alone. They are called from a copy without the lock, so a
// watch may add or remove watches, but a removal takes effect from the next round.
void tellWatches(HWND active) {
    Watches watches;
    {
        const Lock lock(tablesMutex());
        watches = tables().watches;
    }
    for (const auto& entry : watches.activation.entries)
        if (entry.watch) entry.watch(active, entry.context);
    if (active) return;
    for (const auto& entry : watches.deactivation.entries)
        if (entry.watch) entry.watch(entry.context);
}

// Moves the activation to `window`, with the messages Windows sends.
void activate(HWND window, WORD how) {
    HWND previous = nullptr;
    {
        const Lock lock(tablesMutex());
        previous = tables().active;
        // Stops repeats: the desktop's focus event that follows our own request finds the window
        // already active and sends nothing.
        if (previous == window || !find(window)) return;
    }
    tellWatches(window);
    if (previous) {
        // The old window is told while the tables still name it as active; the change is made once
        // its messages have been handled.
        send(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(window));
        send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, isMinimized(previous)), reinterpret_cast<LPARAM>(window));
    }
    {
        const Lock lock(tablesMutex());
        tables().active = window;
    }
    // No previous window means that the program was in the background, so all its top-level
    // windows learn that it came forward. A switch between two of our windows sends no
    // WM_ACTIVATEAPP.
    if (!previous)
        for (HWND top : topLevelWindows()) send(top, WM_ACTIVATEAPP, TRUE, 0);
    send(window, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
    // The default procedure's WM_ACTIVATE gives the window the focus, which sends WM_SETFOCUS.
    send(window, WM_ACTIVATE, MAKEWPARAM(how, isMinimized(window)), reinterpret_cast<LPARAM>(previous));
}

// The program goes to the background.
void deactivateProgram() {
    HWND previous = nullptr;
    {
        const Lock lock(tablesMutex());
        previous = tables().active;
        // Minimising and losing the keyboard can both lead here for one event; the second call
        // finds nothing active and leaves.
        if (!previous) return;
    }
    tellWatches(nullptr);
    send(previous, WM_NCACTIVATE, FALSE, 0);
    send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, isMinimized(previous)), 0);
    HWND focus = nullptr;
    {
        const Lock lock(tablesMutex());
        // Activation and focus go together, before the remaining messages, so a procedure that
        // asks during WM_ACTIVATEAPP or WM_KILLFOCUS sees both as null. The focus is read this
        // late because handling WM_ACTIVATE may have moved it.
        tables().active = nullptr;
        focus = tables().focus;
        tables().focus = nullptr;
    }
    for (HWND top : topLevelWindows()) send(top, WM_ACTIVATEAPP, FALSE, 0);
    if (focus) send(focus, WM_KILLFOCUS, 0, 0);
}

// After the active window hides or goes: its owner takes over when it can, else the program
// goes to the background.
void passActivationOn(HWND leaving) {
    const HWND owner = ownerWindow(leaving);
    bool ownerUsable = false;
    {
        const Lock lock(tablesMutex());
        const CoreWindow* o = find(owner);
        // A modal dialog's owner has to be enabled again before the dialog is destroyed; if it is
        // still disabled, it is passed over and the program goes to the background.
        ownerUsable = o && o->visible && o->enabled && !o->destroying;
    }
    if (ownerUsable)
        activate(owner, WA_ACTIVE);
    else
        deactivateProgram();
}

void requestFocusOf(HWND window) {
    if (void* native = nativeWindow(window)) windowBackend().requestFocus(native);
}

// WM_DESTROY to the window, then to its children, top down.
void sendDestroy(HWND window) {
    send(window, WM_DESTROY, 0, 0);
    // The children are listed after the window has handled its own WM_DESTROY, so those it
    // destroyed there are not visited.
    for (HWND child : childWindows(window)) sendDestroy(child);
}

// WM_NCDESTROY bottom up, then the record and the real window go.
void finishDestroy(HWND window) {
    for (HWND child : childWindows(window)) finishDestroy(child);
    send(window, WM_NCDESTROY, 0, 0);
    std::unique_ptr<CoreWindow> gone;
    {
        const Lock lock(tablesMutex());
        auto& windows = tables().windows;
        const auto it = windows.find(reinterpret_cast<UINT_PTR>(window));
        // A procedure may have finished this window already from within its messages.
        if (it == windows.end()) return;
        // Moved out of the table so that the record outlives the erase: its queue and real window
        // are still needed once the lock is released.
        gone = std::move(it->second);
        windows.erase(it);
        gone->windowClass->windows -= 1;
        // destroyWindow gave both up earlier, but a procedure can take them back while handling
        // the destruction messages.
        if (tables().focus == window) tables().focus = nullptr;
        if (tables().active == window) tables().active = nullptr;
    }
    // Done after the handle has left the table, so that no message stays queued for a window that
    // is gone.
    forgetMessagesOf(*gone->queue, window);
    if (gone->native) windowBackend().destroyNative(gone->native);
}

HWND createRecord(const CREATESTRUCTA& cs, const std::shared_ptr<CoreWindowClass>& windowClass, HWND parent,
                  HWND owner, void* native) {
    const Lock lock(tablesMutex());
    Tables& t = tables();
    auto w = std::make_unique<CoreWindow>();
    // The counter is raised first, so the first window is kFirstWindow plus one step and
    // kFirstWindow itself is no window. windowSerial undoes this sum.
    w->handle = reinterpret_cast<HWND>(kFirstWindow + kWindowStep * static_cast<UINT_PTR>(++t.created));
    w->windowClass = windowClass;
    w->proc = windowClass->record.procedure;
    // Visible and disabled live in fields of their own, and windowStyle adds them back. A window
    // created with WS_VISIBLE still starts hidden here; createWindow shows it after the creation
    // messages.
    w->style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
    w->exStyle = cs.dwExStyle;
    w->parent = parent;
    w->owner = owner;
    // For a child, Win32 passes the control's id in the menu argument.
    w->controlId = parent ? static_cast<int>(reinterpret_cast<INT_PTR>(cs.hMenu)) : 0;
    w->text = cs.lpszName ? cs.lpszName : "";
    w->enabled = !(cs.style & WS_DISABLED);
    w->rect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    w->native = native;
    // Taken from the calling thread, which makes the creator the thread that receives the window's
    // messages.
    w->queue = currentQueue();
    windowClass->windows += 1;
    const HWND handle = w->handle;
    t.windows.emplace(reinterpret_cast<UINT_PTR>(handle), std::move(w));
    return handle;
}

std::shared_ptr<CoreWindowClass> classOf(LPCSTR name) {
    if (!name) return nullptr;
    const Lock lock(tablesMutex());
    const auto it = tables().classes.find(classKey(name));
    return it == tables().classes.end() ? nullptr : it->second;
}

// Creation messages; null when the procedure refused or destroyed the window.
HWND announce(HWND window, CREATESTRUCTA& cs) {
    // A refusal here skips WM_DESTROY, since the window was never fully made: it gets WM_NCDESTROY
    // alone. Answering -1 to WM_CREATE goes through the whole of destroyWindow.
    if (!send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        finishDestroy(window);
        return nullptr;
    }
    if (send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE and still returned success.
    return isWindow(window) ? window : nullptr;
}

void setVisible(HWND window, bool visible) {
    void* native = nullptr;
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w || w->visible == visible) return;
        native = w->native;
    }
    // Sent before the flag changes, so the procedure still sees the old visibility. The send may
    // destroy the window, hence the second lookup.
    send(window, WM_SHOWWINDOW, visible, 0);
    {
        const Lock lock(tablesMutex());
        if (CoreWindow* w = find(window)) w->visible = visible;
    }
    if (native) windowBackend().showNative(native, visible ? NativeShow::Show : NativeShow::Hide);
}

// Minimised and maximised as the core keeps them; true when that changed.
bool setPlacementState(HWND window, bool minimize, bool maximize) {
    // Only records the state. The callers use the answer to leave the real window alone when
    // nothing changed.
    const Lock lock(tablesMutex());
    CoreWindow* w = find(window);
    if (!w || (w->minimized == minimize && w->maximized == maximize)) return false;
    w->minimized = minimize;
    w->maximized = maximize;
    return true;
}

void minimize(HWND window, int command) {
    // The state is set before the backend acts, so an event it sends back through nativeMinimized
    // finds the window already minimised and stops there.
    if (setPlacementState(window, true, false)) {
        if (void* native = nativeWindow(window)) windowBackend().showNative(native, NativeShow::Minimize);
        reportSize(window, SIZE_MINIMIZED, 0, 0);
    }
    // SW_SHOWMINIMIZED activates the window even though it is an icon. The other two commands send
    // the program to the background if this window was the active one.
    if (command == SW_SHOWMINIMIZED)
        activate(window, WA_ACTIVE);
    else if (activeWindow() == window)
        deactivateProgram();
}

void showTopLevel(HWND window, int command) {
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case kShowMinNoActive:
        minimize(window, command);
        break;
    case SW_SHOWMAXIMIZED:
        if (setPlacementState(window, false, true))
            if (void* native = nativeWindow(window)) windowBackend().showNative(native, NativeShow::Maximize);
        activate(window, WA_ACTIVE);
        requestFocusOf(window);
        reportPlacement(window);
        break;
    default: {
        // SW_SHOW and kShowNa keep the window as it is. A minimised window shown with SW_SHOW
        // stays minimised and skips the placement report below, while SW_RESTORE clears the state
        // and reports the size.
        const bool restores = command != SW_SHOW && command != kShowNa;
        if (restores && setPlacementState(window, false, false))
            if (void* native = nativeWindow(window)) windowBackend().showNative(native, NativeShow::Restore);
        if (command != kShowNoActivate && command != kShowNa) {
            activate(window, WA_ACTIVE);
            requestFocusOf(window);
        }
        if (!isMinimized(window)) reportPlacement(window);
        break;
    }
    }
}

}  // namespace

std::shared_ptr<CoreMessageQueue> queueOfWindow(HWND window) {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->queue : nullptr;
}

int windowSerial(HWND window) noexcept {
    const UINT_PTR value = reinterpret_cast<UINT_PTR>(window);
    // The handle of the third window, kFirstWindow + 3 * kWindowStep, gives 3. A value off this
    // grid gives 0, but a number does not prove that the window still exists.
    if (value <= kFirstWindow || (value - kFirstWindow) % kWindowStep != 0) return 0;
    return static_cast<int>((value - kFirstWindow) / kWindowStep);
}

ATOM registerClass(const WNDCLASSEXA& wc) noexcept {
    // The name has to be real text, because an atom cannot name a new class.
    if (wc.cbSize != sizeof(WNDCLASSEXA) || !wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    try {
        const Lock lock(tablesMutex());
        Tables& t = tables();
        const std::string key = lowerCase(wc.lpszClassName);
        // Keys are in lower case, so "Main" and "MAIN" are the same class.
        if (t.classes.count(key)) {
            fail(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        auto c = std::make_shared<CoreWindowClass>();
        // A menu given as a number is recorded as an empty name.
        c->record = {wc.lpszClassName, wc.style, wc.lpfnWndProc, wc.hInstance, wc.hIcon, wc.hCursor,
                     wc.hbrBackground,
                     wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName) ? wc.lpszMenuName : ""};
        t.classes.emplace(key, std::move(c));
        const ATOM atom = t.nextAtom++;
        t.atoms.emplace(atom, key);
        return atom;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

ATOM registerClass(const WNDCLASSA& wc) noexcept {
    const WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc.style, wc.lpfnWndProc, wc.cbClsExtra, wc.cbWndExtra,
                         wc.hInstance, wc.hIcon, wc.hCursor, wc.hbrBackground, wc.lpszMenuName,
                         wc.lpszClassName, nullptr};
    return registerClass(ex);
}

BOOL unregisterClass(LPCSTR name) noexcept {
    try {
        const Lock lock(tablesMutex());
        Tables& t = tables();
        const auto it = name ? t.classes.find(classKey(name)) : t.classes.end();
        if (it == t.classes.end()) {
            fail(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        // Windows read their class's record and count, so the name stays taken until the last of
        // them is gone.
        if (it->second->windows > 0) {
            fail(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        // The atoms go first, because the comparison reads the key that the next line erases.
        std::erase_if(t.atoms, [&](const auto& a) { return a.second == it->first; });
        t.classes.erase(it);
        return TRUE;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

HWND createWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) noexcept {
    try {
        const std::shared_ptr<CoreWindowClass> windowClass = classOf(className);
        if (!windowClass) {
            fail(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        const bool child = style & WS_CHILD;
        if (child && !parent) {
            fail(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (parent && !isWindow(parent)) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The width alone decides: with CW_USEDEFAULT there, a height the caller gave is replaced
        // as well.
        if (width == CW_USEDEFAULT) {
            width = child ? 0 : kDefaultWidth;
            height = child ? 0 : kDefaultHeight;
        }
        // For a top-level window CW_USEDEFAULT is left in place and reaches the backend in the
        // creation structure.
        if (x == CW_USEDEFAULT && child) x = y = 0;
        // CREATESTRUCTA lists height before width and y before x, the reverse of this function's
        // parameters.
        CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         title, className, exStyle};
        void* native = nullptr;
        // The real window is made before any record exists, so when it fails there is nothing to
        // undo and the backend's last error stands.
        if (!child && !(native = windowBackend().createNative(cs))) return nullptr;
        // A top-level window's parent argument names its owner. A control given there is replaced
        // by the top-level window it sits in.
        const HWND owner = child ? nullptr : topLevelWindow(parent);
        const HWND window = announce(createRecord(cs, windowClass, child ? parent : nullptr, owner, native), cs);
        if (!window) return nullptr;
        // A child learns its size at once; a top-level window when it is first shown.
        if (child) {
            reportSize(window, SIZE_RESTORED, width, height);
            reportMove(window, x, y);
        }
        if (style & WS_VISIBLE) showWindow(window, SW_SHOW);
        return window;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL destroyWindow(HWND window) noexcept {
    try {
        void* native = nullptr;
        bool wasActive = false, holdsFocus = false;
        {
            const Lock lock(tablesMutex());
            CoreWindow* w = find(window);
            if (!w) {
                fail(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            // A second call, for instance from the procedure's own WM_DESTROY, succeeds without
            // sending the messages again.
            if (w->destroying) return TRUE;
            w->destroying = true;
            native = w->native;
            wasActive = tables().active == window;
            holdsFocus = tables().focus && isDescendant(tables().focus, window);
        }
        if (native) windowBackend().showNative(native, NativeShow::Hide);
        // Activation moves on before the window is torn down, while it can still handle the
        // messages about it. When it was not active, a focus held by it or by a child is dropped
        // instead.
        if (wasActive)
            passActivationOn(window);
        else if (holdsFocus)
            setFocus(nullptr);
        // Owned windows go before their owner. The list is a copy, so the nested calls may change
        // the table.
        for (HWND top : topLevelWindows())
            if (ownerWindow(top) == window) destroyWindow(top);
        sendDestroy(window);
        finishDestroy(window);
        return TRUE;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL showWindow(HWND window, int command) noexcept {
    bool wasVisible = false, child = false;
    {
        const Lock lock(tablesMutex());
        const CoreWindow* w = find(window);
        if (!w) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = w->visible;
        child = w->parent != nullptr;
    }
    if (command == SW_HIDE) {
        setVisible(window, false);
        // The window is hidden by now, and its owner, when usable, becomes active in its place.
        if (activeWindow() == window) passActivationOn(window);
        return wasVisible;
    }
    setVisible(window, true);
    // The other show commands mean nothing to a child, which just becomes visible.
    if (!child) showTopLevel(window, command);
    return wasVisible;
}

BOOL updateWindow(HWND window) noexcept {
    // Nothing is ever invalidated (the device draws the picture), so there is no WM_PAINT.
    if (isWindow(window)) return TRUE;
    fail(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL isWindow(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w && !w->destroying ? TRUE : FALSE;
}

BOOL setForegroundWindow(HWND window) noexcept {
    // A child stands for its top-level window. A null or unknown handle ends in the error below.
    const HWND top = topLevelWindow(window);
    if (!top) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    activate(top, WA_ACTIVE);
    requestFocusOf(top);
    return TRUE;
}

HWND foregroundWindow() noexcept { return activeWindow(); }

HWND setFocus(HWND window) noexcept {
    HWND previous = nullptr;
    {
        const Lock lock(tablesMutex());
        previous = tables().focus;
        if (window && !find(window)) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if (window) {
        const HWND top = topLevelWindow(window);
        // Focus belongs inside the active window, so the top-level window is activated first. Its
        // procedure may refuse, hand the activation on or destroy the target, hence the check
        // afterwards.
        if (activeWindow() != top) {
            activate(top, WA_ACTIVE);
            if (activeWindow() != top || !isWindow(window)) return nullptr;
        }
    }
    HWND current = nullptr;
    {
        const Lock lock(tablesMutex());
        // Read again because the activation above may already have given the focus to the
        // top-level window, and that window then has to lose it.
        current = tables().focus;
        if (current == window) return previous;
        // Changed before the messages, so focusWindow() already names the new window during
        // WM_KILLFOCUS. A null window clears the focus and leaves the activation alone.
        tables().focus = window;
    }
    if (current) send(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
    return previous;
}

HWND focusWindow() noexcept {
    const Lock lock(tablesMutex());
    return tables().focus;
}

BOOL setWindowText(HWND window, LPCSTR text) noexcept {
    try {
        void* native = nullptr;
        std::string title;
        {
            const Lock lock(tablesMutex());
            CoreWindow* w = find(window);
            if (!w) {
                fail(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            w->text = text ? text : "";
            native = w->native;
            // Copied so that the backend can be called after the lock is released.
            title = w->text;
        }
        if (native) windowBackend().setNativeTitle(native, title.c_str());
        return TRUE;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

int windowText(HWND window, LPSTR buffer, int size) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    if (!w) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    if (!buffer || size <= 0) return 0;
    // Leaves room for the terminator: "Options" into a buffer of 5 copies "Opti" and returns 4.
    const int n = std::min(static_cast<int>(w->text.size()), size - 1);
    std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL clientRect(HWND window, LPRECT rect) noexcept {
    if (!rect) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    void* native = nullptr;
    RECT kept{};
    bool minimized = false;
    {
        const Lock lock(tablesMutex());
        const CoreWindow* w = find(window);
        if (!w) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        native = w->native;
        kept = w->rect;
        minimized = w->minimized;
    }
    // A top-level window is measured afresh. A child has no real window and uses its stored
    // rectangle. Either way the result starts at 0, 0.
    if (native) kept = windowBackend().nativePlacement(native);
    *rect = minimized ? RECT{0, 0, 0, 0} : RECT{0, 0, kept.right - kept.left, kept.bottom - kept.top};
    return TRUE;
}

BOOL enableWindow(HWND window, BOOL enable) noexcept {
    bool wasDisabled = false;
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = !w->enabled;
        // Enabling an enabled window compares false with false and leaves without WM_ENABLE. As in
        // Win32, the result tells whether the window was disabled before, not whether the call
        // worked.
        if (wasDisabled == !enable) return wasDisabled;
        w->enabled = enable != FALSE;
    }
    // A window that is switched off loses the keyboard first.
    const HWND focus = focusWindow();
    if (!enable && focus && isDescendant(focus, window)) setFocus(nullptr);
    send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL isWindowEnabled(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w && w->enabled ? TRUE : FALSE;
}

HWND dialogItem(HWND dialog, int id) noexcept {
    const Lock lock(tablesMutex());
    if (!find(dialog)) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Looks at direct children only. If two share an id, the one created first is returned.
    for (const auto& [handle, w] : tables().windows)
        if (w->parent == dialog && w->controlId == id) return w->handle;
    fail(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_NCCREATE:
    // TRUE is needed: announce takes 0 from WM_NCCREATE as a refusal and drops the window.
    case WM_NCACTIVATE:
        return TRUE;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the window to close, as on Windows.
        if (wParam == kVkF4 && (lParam & kAltDownBit)) send(window, WM_SYSCOMMAND, kScClose, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of it: 0xF063 still counts as close.
        if ((wParam & 0xFFF0) == kScClose) send(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        destroyWindow(window);
        return 0;
    case WM_ACTIVATE:
        // The high word says that the window is minimised; such a window is activated without
        // getting the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) setFocus(window);
        return 0;
    default:
        return 0;
    }
}

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    WNDPROC proc = nullptr;
    {
        const Lock lock(tablesMutex());
        const CoreWindow* w = find(window);
        if (!w) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Copied out so that the procedure runs without the lock and may destroy its own window.
        proc = w->proc;
    }
    return proc ? proc(window, message, wParam, lParam) : defaultProcedure(window, message, wParam, lParam);
}

bool findClass(LPCSTR name, ClassRecord& out) {
    const std::shared_ptr<CoreWindowClass> found = classOf(name);
    if (found) out = found->record;
    return found != nullptr;
}

HWND parentWindow(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->parent : nullptr;
}

HWND ownerWindow(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->owner : nullptr;
}

HWND topLevelWindow(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    while (w && w->parent) w = find(w->parent);
    return w ? w->handle : nullptr;
}

std::vector<HWND> childWindows(HWND window) {
    const Lock lock(tablesMutex());
    // A null argument gives an empty list; without that test it would match every top-level
    // window, as their parent is null.
    std::vector<HWND> out;
    for (const auto& [handle, w] : tables().windows)
        if (window && w->parent == window) out.push_back(w->handle);
    return out;
}

std::vector<HWND> topLevelWindows() {
    const Lock lock(tablesMutex());
    std::vector<HWND> out;
    for (const auto& [handle, w] : tables().windows)
        if (!w->parent) out.push_back(w->handle);
    return out;
}

DWORD windowStyle(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    if (!w) return 0;
    return w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED) |
           (w->minimized ? WS_MINIMIZE : 0) | (w->maximized ? WS_MAXIMIZE : 0);
}

BOOL setWindowStyle(HWND window, DWORD style) noexcept {
    const Lock lock(tablesMutex());
    CoreWindow* w = find(window);
    if (!w) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // State bits in the argument are dropped: showing, disabling, minimising and maximising go
    // through their own calls.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    return TRUE;
}

int controlId(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->controlId : 0;
}

RECT windowRect(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->rect : RECT{};
}

void* windowUserData(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->userData : nullptr;
}

void setWindowUserData(HWND window, void* data) noexcept {
    const Lock lock(tablesMutex());
    if (CoreWindow* w = find(window)) w->userData = data;
}

void* nativeWindow(HWND window) noexcept {
    const Lock lock(tablesMutex());
    const CoreWindow* w = find(window);
    return w ? w->native : nullptr;
}

HWND windowOfNative(const void* native) noexcept {
    // Children have a null native pointer, so without this test a null argument would find the
    // first of them.
    if (!native) return nullptr;
    const Lock lock(tablesMutex());
    for (const auto& [handle, w] : tables().windows)
        if (w->native == native) return w->handle;
    return nullptr;
}

HWND activeWindow() noexcept {
    const Lock lock(tablesMutex());
    return tables().active;
}

HWND keyboardTarget() noexcept {
    const Lock lock(tablesMutex());
    return tables().focus ? tables().focus : tables().active;
}

bool addActivationWatch(ActivationWatch watch, void* context) noexcept {
    const Lock lock(tablesMutex());
    return tables().watches.activation.add(watch, context);
}

void removeActivationWatch(ActivationWatch watch, void* context) noexcept {
    const Lock lock(tablesMutex());
    tables().watches.activation.remove(watch, context);
}

bool addDeactivationWatch(DeactivationWatch watch, void* context) noexcept {
    const Lock lock(tablesMutex());
    return tables().watches.deactivation.add(watch, context);
}

void removeDeactivationWatch(DeactivationWatch watch, void* context) noexcept {
    const Lock lock(tablesMutex());
    tables().watches.deactivation.remove(watch, context);
}

void nativeFocusGained(HWND window) noexcept { activate(window, WA_ACTIVE); }

void nativeFocusLost(HWND window, HWND next) noexcept {
    // When the keyboard went to another of our windows, its focus event moves the activation.
    if (activeWindow() == window && (!next || next == window)) deactivateProgram();
}

void nativeMinimized(HWND window) noexcept {
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        // Already known when the core itself asked for the minimising, so the size is reported
        // once.
        if (!w || w->minimized) return;
        w->minimized = true;
    }
    reportSize(window, SIZE_MINIMIZED, 0, 0);
    if (activeWindow() == window) deactivateProgram();
}

void nativeRestored(HWND window, bool maximized) noexcept {
    {
        const Lock lock(tablesMutex());
        CoreWindow* w = find(window);
        if (!w) return;
        // The desktop has already changed the real window, so the state is only recorded and the
        // backend is not asked to show anything.
        w->minimized = false;
        w->maximized = maximized;
    }
    reportPlacement(window);
}

void nativeMoved(HWND window) noexcept {
    // A minimised window has no useful placement; nativeRestored reports it when the window comes
    // back.
    if (!isMinimized(window)) reportPlacement(window);
}

// Only a request: the window stays unless its procedure, or the default one, destroys it.
void nativeCloseAsked(HWND window) noexcept { send(window, WM_CLOSE, 0, 0); }

// No window hears of this: no destruction messages are sent. Classes, atoms, focus and the handle
// counter start over, while the watches stay registered. The real windows are collected under the
// lock and destroyed after it is released.
void dropEverything() noexcept {
    std::vector<void*> natives;
    {
        const Lock lock(tablesMutex());
        Tables& t = tables();
        for (const auto& [handle, w] : t.windows)
            if (w->native) natives.push_back(w->native);
        const Watches watches = t.watches;
        t = Tables{};
        t.watches = watches;
    }
    for (void* native : natives) windowBackend().destroyNative(native);
    clearCurrentQueue();
}

}  // namespace platform_core
