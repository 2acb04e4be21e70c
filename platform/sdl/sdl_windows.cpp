// Window classes and windows: creation, showing, destruction, activation and focus, text and
// enable state, and the SDL window events turned into the messages Windows sends.
#include "platform/sdl/sdl_windows.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_window_link.h"

namespace platform_sdl {
namespace {

// CreateWindowExA uses this client size for a top-level window whose width is CW_USEDEFAULT; a
// child gets 0 by 0 instead.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kFocusWaitMilliseconds = 600;  // SDL's X11 backend holds focus events 200 ms
constexpr WPARAM kVkF4 = 0x73;
constexpr WPARAM kScClose = 0xF060;
// In a key message's lParam, bit 29 says that Alt is down. DefWindowProcA tests it so that F4
// closes the window only together with Alt.
constexpr LPARAM kAltDownBit = LPARAM{1} << 29;

// The state shared by the functions below, guarded by windowsMutex(). The pattern to keep is: take
// the lock, copy out or change what is needed, release it, and only then send messages. A window
// procedure may create, destroy or activate windows, so a record pointer obtained before a send
// must be looked up again after it.
struct Tables {
    std::map<std::string, std::shared_ptr<SdlWindowClass>> classes;  // by lower-case name
    std::map<UINT_PTR, std::unique_ptr<SdlWindow>> windows;          // by handle: creation order
    // Handles are numbers, not addresses. createRecord steps by 4, giving 0x10000, 0x10004,
    // 0x10008, and a destroyed window's number does not go back into use. Null is therefore not a
    // key, and looking it up finds nothing.
    UINT_PTR nextHandle = 0x10000;
    // Atoms start high but fit in 16 bits, so one passed in place of a name satisfies
    // IS_INTRESOURCE and classKey can tell it from a string pointer.
    ATOM nextAtom = 0xC000;
    std::map<ATOM, std::string> atoms;
    HWND active = nullptr;  // the program's active top-level window, null while in the background
    // May be a child of the active window, or null while a window is still active; keyboardTarget
    // then falls back to the active one.
    HWND focus = nullptr;
};

Tables& tables() {
    static Tables* t = new Tables;  // outlives every static destructor that might touch windows
    return *t;
}

// Null gives an empty string. The lambda takes unsigned char because std::tolower is undefined for
// the negative values a plain char can hold.
std::string lowerCase(const char* s) {
    std::string out = s ? s : "";
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A class name, or an atom given as MAKEINTRESOURCE, as its table key.
std::string classKey(LPCSTR name) {
    // A value below 0x10000 is an atom, not a pointer, and must not be read as text. An atom
    // without an entry gives an empty key. The lookup takes no lock of its own, so the caller
    // holds windowsMutex().
    if (IS_INTRESOURCE(name)) {
        const auto it = tables().atoms.find(static_cast<ATOM>(reinterpret_cast<UINT_PTR>(name)));
        return it == tables().atoms.end() ? std::string() : it->second;
    }
    return lowerCase(name);
}

// Call this with windowsMutex() released: the window procedure can run arbitrary program code,
// including calls that change the tables.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(window, message, wParam, lParam);
}

// An unknown window counts as not minimised. activate and deactivateApp put the result into the
// high word of WM_ACTIVATE's wParam, which DefWindowProcA reads back to decide about the focus.
bool isMinimized(HWND window) {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w && w->minimized;
}

// The walk starts at the window itself, so a window counts as its own descendant. It follows
// parents, not owners: a dialog is no descendant of the window that owns it.
bool isDescendant(HWND window, HWND ancestor) {
    for (HWND w = window; w; w = parentWindow(w))
        if (w == ancestor) return true;
    return false;
}

// WM_SIZE and WM_MOVE, each only when it says something new.
void reportSize(HWND window, UINT type, int width, int height) {
    {
        const std::lock_guard lock(windowsMutex());
        SdlWindow* w = findWindow(window);
        // The last report is kept in the record. Restored at 640 by 480 twice sends one WM_SIZE;
        // minimised at 0 by 0 in between makes it three. Storing the values before the send also
        // stops a nested report of the same size.
        if (!w || (w->sizeType == type && w->sizeWidth == width && w->sizeHeight == height)) return;
        w->sizeType = type;
        w->sizeWidth = width;
        w->sizeHeight = height;
    }
    send(window, WM_SIZE, type, MAKELPARAM(width, height));
}

void reportMove(HWND window, int x, int y) {
    {
        const std::lock_guard lock(windowsMutex());
        SdlWindow* w = findWindow(window);
        if (!w || (w->moveX == x && w->moveY == y)) return;
        w->moveX = x;
        w->moveY = y;
    }
    // MAKELPARAM keeps 16 bits of each coordinate, so x = -8 travels as 0xFFF8 and the receiver
    // has to sign-extend it.
    send(window, WM_MOVE, 0, MAKELPARAM(x, y));
}

// The client size and position of a top-level window as SDL has them now.
void reportPlacement(HWND window) {
    // A child has no SDL window, so this does nothing for it; its size and position are reported
    // by CreateWindowExA.
    SDL_Window* sdl = sdlWindowFromHwnd(window);
    if (!sdl) return;
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    SDL_GetWindowPosition(sdl, &x, &y);
    bool maximized = false;
    {
        const std::lock_guard lock(windowsMutex());
        if (SdlWindow* w = findWindow(window)) {
            // SDL gives a corner and a size, the record keeps edges: 640 by 480 at (100, 50)
            // becomes {100, 50, 740, 530}.
            w->rect = {x, y, x + width, y + height};
            maximized = w->maximized;
        }
    }
    // The maximised flag has to be set in the record before this function is called, since it
    // alone picks the WM_SIZE type. If the WM_SIZE handler destroys the window, reportMove finds
    // no record and sends nothing.
    reportSize(window, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, width, height);
    reportMove(window, x, y);
}

// After the active window hides or goes: its owner takes over when it can, else the
// program goes to the background.
void passActivationOn(HWND leaving) {
    HWND owner = ownerWindow(leaving);
    bool ownerUsable = false;
    {
        const std::lock_guard lock(windowsMutex());
        const SdlWindow* o = findWindow(owner);
        // A disabled owner is passed over and the program goes to the background instead. Code
        // that disables an owner for a modal dialog must therefore enable it again before the
        // dialog is hidden or destroyed.
        ownerUsable = o && o->visible && o->enabled && !o->destroying;
    }
    if (ownerUsable)
        activate(owner, WA_ACTIVE);
    else
        deactivateApp();
}

void setSdlShown(SDL_Window* sdl, bool shown) {
    if (!sdl) return;
    if (shown)
        SDL_ShowWindow(sdl);
    else
        SDL_HideWindow(sdl);
}

// WM_DESTROY to the window, then to its children, top down.
void sendDestroy(HWND window) {
    // The children are listed after the window has handled WM_DESTROY, so those it destroyed
    // itself in that handler are not visited.
    send(window, WM_DESTROY, 0, 0);
    for (HWND child : childWindows(window)) sendDestroy(child);
}

// WM_NCDESTROY bottom up, then the record and the SDL window go.
void finishDestroy(HWND window) {
    for (HWND child : childWindows(window)) finishDestroy(child);
    send(window, WM_NCDESTROY, 0, 0);
    // Declared outside the locked block so that the record survives its removal from the table:
    // the queue and the SDL window are still needed below, after the lock is released.
    std::unique_ptr<SdlWindow> gone;
    {
        const std::lock_guard lock(windowsMutex());
        auto& windows = tables().windows;
        const auto it = windows.find(reinterpret_cast<UINT_PTR>(window));
        if (it == windows.end()) return;
        gone = std::move(it->second);
        windows.erase(it);
        // Gives back the count taken in createRecord; UnregisterClassA refuses a class while it is
        // above zero.
        gone->windowClass->windows -= 1;
        // Focus and activation must not keep naming a handle that no longer has a record.
        if (tables().focus == window) tables().focus = nullptr;
        if (tables().active == window) tables().active = nullptr;
    }
    forgetMessagesOf(*gone->queue, window);
    // The SDL window goes last, so the procedures can still reach it while they handle WM_DESTROY
    // and WM_NCDESTROY.
    if (gone->sdl) SDL_DestroyWindow(gone->sdl);
}

// Enters the window in the table before any message is sent to it, because WM_NCCREATE already
// needs a handle that can be looked up. The record takes ownership in the sense that finishDestroy
// destroys `sdl` with it.
HWND createRecord(const CREATESTRUCTA& cs, const std::shared_ptr<SdlWindowClass>& windowClass,
                  HWND parent, HWND owner, SDL_Window* sdl) {
    const std::lock_guard lock(windowsMutex());
    Tables& t = tables();
    auto w = std::make_unique<SdlWindow>();
    w->handle = reinterpret_cast<HWND>(t.nextHandle);
    t.nextHandle += 4;
    w->windowClass = windowClass;
    w->proc = windowClass->proc;
    // Visibility lives in its own field and starts as false. Left in the style, the bit would make
    // windowStyle report a window as visible before ShowWindow has shown it.
    w->style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = cs.dwExStyle;
    w->parent = parent;
    w->owner = owner;
    // For a child, Windows passes the control's number in the menu argument; GetDlgItem searches
    // for it.
    w->controlId = parent ? static_cast<int>(reinterpret_cast<INT_PTR>(cs.hMenu)) : 0;
    w->text = cs.lpszName ? cs.lpszName : "";
    w->enabled = !(cs.style & WS_DISABLED);
    w->rect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    w->sdl = sdl;
    w->queue = currentQueue();
    windowClass->windows += 1;
    // Copied out first, because `w` is empty once it has been moved into the table.
    const HWND handle = w->handle;
    t.windows.emplace(reinterpret_cast<UINT_PTR>(handle), std::move(w));
    return handle;
}

// A window needs no OpenGL: where the display has none (an X server without GLX, no libGL),
// windows are made without it, and the device or the dialog that wants it says why it failed.
bool openGlRefused = false;  // video thread only

SDL_Window* createSdlWindow(const CREATESTRUCTA& cs) {
    // Created hidden, so that ShowWindow decides when the window appears and can send
    // WM_SHOWWINDOW before that.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (cs.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared. A
    // popup with just WS_BORDER has no caption and becomes borderless.
    if ((cs.style & WS_CAPTION) != WS_CAPTION && (cs.style & WS_POPUP)) flags |= SDL_WINDOW_BORDERLESS;
    const int x = cs.x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.x;
    // A default X makes Y meaningless, as on Windows: with X = CW_USEDEFAULT and Y = 5, SDL
    // chooses both.
    const int y = cs.y == CW_USEDEFAULT || cs.x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.y;
    const char* title = cs.lpszName ? cs.lpszName : "";
    // The first failure is remembered, so later windows go straight to the plain attempt and the
    // notice is printed once.
    if (!openGlRefused) {
        if (SDL_Window* sdl = SDL_CreateWindow(title, x, y, cs.cx, cs.cy, flags | SDL_WINDOW_OPENGL)) return sdl;
        std::fprintf(stderr, "CreateWindowExA: windows are made without OpenGL: %s\n", SDL_GetError());
        openGlRefused = true;
    }
    SDL_Window* sdl = SDL_CreateWindow(title, x, y, cs.cx, cs.cy, flags);
    if (!sdl) std::fprintf(stderr, "CreateWindowExA: %s\n", SDL_GetError());
    return sdl;
}

}  // namespace

// Recursive because locked code calls functions that lock again: DestroyWindow holds it while
// isDescendant goes through parentWindow. Allocated and not freed, like the tables, so that it
// outlives static destructors.
std::recursive_mutex& windowsMutex() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

// The caller holds windowsMutex() for as long as it uses the pointer, since finishDestroy may free
// the record once the lock is released. Unknown and null handles give null.
SdlWindow* findWindow(HWND window) {
    auto& windows = tables().windows;
    const auto it = windows.find(reinterpret_cast<UINT_PTR>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

// SDL uses 0 for no window. An event that arrives after its window was destroyed also gives null,
// and handleWindowEvent drops it.
HWND windowOfSdlId(Uint32 windowId) noexcept {
    if (windowId == 0) return nullptr;
    const std::lock_guard lock(windowsMutex());
    for (const auto& [handle, w] : tables().windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == windowId) return w->handle;
    return nullptr;
}

// Returns a copy in creation order, so that callers can send messages to the windows while
// handlers add or remove some. Owned windows are included, since they have an owner but no parent.
std::vector<HWND> topLevelWindows() {
    const std::lock_guard lock(windowsMutex());
    std::vector<HWND> out;
    for (const auto& [handle, w] : tables().windows)
        if (!w->parent) out.push_back(w->handle);
    return out;
}

// The shared pointer keeps the queue alive for the caller even if the window is destroyed
// meanwhile.
std::shared_ptr<SdlMessageQueue> queueOfWindow(HWND window) {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->queue : nullptr;
}

HWND parentWindow(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->parent : nullptr;
}

// A child has a parent and no owner; a top-level window has no parent and may have an owner.
// CreateWindowExA makes that split from its one parent argument.
HWND ownerWindow(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->owner : nullptr;
}

// Climbs parents only, so an owned dialog is its own top-level window. A top-level handle comes
// back unchanged, an unknown one gives null.
HWND topLevelWindow(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    while (w && w->parent) w = findWindow(w->parent);
    return w ? w->handle : nullptr;
}

// Direct children only. The test for null matters: top-level windows have a null parent and would
// otherwise be returned as the children of a null handle.
std::vector<HWND> childWindows(HWND window) {
    const std::lock_guard lock(windowsMutex());
    std::vector<HWND> out;
    for (const auto& [handle, w] : tables().windows)
        if (w->parent == window && window) out.push_back(w->handle);
    return out;
}

DWORD windowStyle(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    if (!w) return 0;
    return w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED) |
           (w->minimized ? WS_MINIMIZE : 0) | (w->maximized ? WS_MAXIMIZE : 0);
}

BOOL setWindowStyle(HWND window, DWORD style) noexcept {
    const std::lock_guard lock(windowsMutex());
    SdlWindow* w = findWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // These four bits are dropped because windowStyle adds them from the record's state. Writing
    // WS_DISABLED here does not disable a window; that takes EnableWindow.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    return TRUE;
}

int controlId(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->controlId : 0;
}

void* windowUserData(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->userData : nullptr;
}

void setWindowUserData(HWND window, void* data) noexcept {
    const std::lock_guard lock(windowsMutex());
    if (SdlWindow* w = findWindow(window)) w->userData = data;
}

// Hook and context are changed under one lock, so a reader holding it cannot see the new hook with
// the old context.
void setEventHook(HWND window, SdlEventHook hook, void* context) noexcept {
    const std::lock_guard lock(windowsMutex());
    if (SdlWindow* w = findWindow(window)) {
        w->hook = hook;
        w->hookContext = context;
    }
}

HWND activeWindow() noexcept {
    const std::lock_guard lock(windowsMutex());
    return tables().active;
}

// With no focus window, keys go to the active window. In the background the result is null, since
// deactivateApp clears both.
HWND keyboardTarget() noexcept {
    const std::lock_guard lock(windowsMutex());
    return tables().focus ? tables().focus : tables().active;
}

// Moves the activation in the order the handlers rely on: the old window is told first, then the
// table changes, then the new window is told.
void activate(HWND window, WORD how) noexcept {
    HWND previous = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        previous = tables().active;
        // Ends the repeat that SDL causes: ShowWindow activates the window itself, and the
        // FOCUS_GAINED event that follows finds it already active.
        if (previous == window || !findWindow(window)) return;
    }
    inputForegroundChanged(window);
    if (previous) {
        send(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(window));
        send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, isMinimized(previous)),
             reinterpret_cast<LPARAM>(window));
    }
    {
        const std::lock_guard lock(windowsMutex());
        // Must precede WM_ACTIVATE to the new window. Its default handling calls SetFocus, which
        // compares activeWindow() with the window and would otherwise call activate again, without
        // end.
        tables().active = window;
    }
    // Sent only when the program comes from the background; a switch between two of its own
    // windows is no WM_ACTIVATEAPP.
    if (!previous)
        for (HWND top : topLevelWindows()) send(top, WM_ACTIVATEAPP, TRUE, 0);
    send(window, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
    // DefWindowProcA's WM_ACTIVATE gives the window the focus, which sends WM_SETFOCUS.
    send(window, WM_ACTIVATE, MAKEWPARAM(how, isMinimized(window)),
         reinterpret_cast<LPARAM>(previous));
}

// A null `watch` marks a free slot.
struct DeactivationWatchEntry {
    DeactivationWatch watch = nullptr;
    void* context = nullptr;
};
std::array<DeactivationWatchEntry, 4>& deactivationWatches() {
    static std::array<DeactivationWatchEntry, 4> watches;
    return watches;
}

void tellDeactivationWatches() noexcept {
    // The callbacks run on a copy with the lock released. They may add or remove watches; such
    // changes count from the next round.
    std::array<DeactivationWatchEntry, 4> watches;
    {
        const std::lock_guard lock(windowsMutex());
        watches = deactivationWatches();
    }
    for (const DeactivationWatchEntry& entry : watches)
        if (entry.watch) entry.watch(entry.context);
}

void deactivateApp() noexcept {
    HWND previous = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        previous = tables().active;
        // A second call does nothing. Minimising the active window and the loss of keyboard focus
        // that comes with it thus produce one set of messages.
        if (!previous) return;
    }
    inputForegroundChanged(nullptr);
    tellDeactivationWatches();
    send(previous, WM_NCACTIVATE, FALSE, 0);
    send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, isMinimized(previous)), 0);
    HWND focus = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        // Both are cleared before WM_ACTIVATEAPP and WM_KILLFOCUS go out, so a handler that asks
        // for the active or focus window gets null. The old focus is kept aside to be told last.
        tables().active = nullptr;
        focus = tables().focus;
        tables().focus = nullptr;
    }
    for (HWND top : topLevelWindows()) send(top, WM_ACTIVATEAPP, FALSE, 0);
    if (focus) send(focus, WM_KILLFOCUS, 0, 0);
}

// Asks for the keyboard and waits until SDL reports it, at most about 600 ms; running out of time
// is not reported. Off the video thread it returns at once.
void requestInputFocus(SDL_Window* window) noexcept {
    if (!window || !onVideoThread()) return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    // Pumping here only lets SDL read the X events; they stay queued for PeekMessageA.
    const Uint32 start = SDL_GetTicks();
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) &&
           SDL_GetTicks() - start < kFocusWaitMilliseconds) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) noexcept {
    const HWND window = windowOfSdlId(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        activate(window, WA_ACTIVE);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // When the keyboard went to another of our windows, its FOCUS_GAINED moves the
        // activation; otherwise the program went to the background.
        if (activeWindow() != window) break;
        const HWND next = SDL_GetKeyboardFocus() ? windowOfSdlId(SDL_GetWindowID(SDL_GetKeyboardFocus())) : nullptr;
        // SDL naming no window of ours, or still the one that lost the keyboard, means that no
        // FOCUS_GAINED of another of our windows is to be expected.
        if (!next || next == window) deactivateApp();
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED: {
        {
            const std::lock_guard lock(windowsMutex());
            SdlWindow* w = findWindow(window);
            // ShowWindow sets the flag before it calls SDL_MinimizeWindow, so the event that call
            // causes stops here. What passes is a minimising done from outside, such as by the
            // window manager.
            if (!w || w->minimized) break;
            w->minimized = true;
        }
        reportSize(window, SIZE_MINIMIZED, 0, 0);
        if (activeWindow() == window) deactivateApp();
        break;
    }
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        {
            const std::lock_guard lock(windowsMutex());
            SdlWindow* w = findWindow(window);
            if (!w) break;
            // The flags are set before reportPlacement, which chooses between SIZE_MAXIMIZED and
            // SIZE_RESTORED by them.
            w->minimized = false;
            w->maximized = event.event == SDL_WINDOWEVENT_MAXIMIZED;
        }
        reportPlacement(window);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
        // While minimised, a placement report would send SIZE_RESTORED and contradict the
        // SIZE_MINIMIZED already sent.
        if (!isMinimized(window)) reportPlacement(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // This only asks. The window goes when its procedure passes WM_CLOSE to DefWindowProcA or
        // destroys it itself.
        send(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

}  // namespace platform_sdl

using namespace platform_sdl;

// The record keeps ownership: the pointer is good until finishDestroy destroys the SDL window.
SDL_Window* sdlWindowFromHwnd(HWND window) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(window);
    return w ? w->sdl : nullptr;
}

// The same pair added twice takes two of the four slots, and one removal clears both.
bool addDeactivationWatch(DeactivationWatch watch, void* context) noexcept {
    const std::lock_guard lock(windowsMutex());
    for (DeactivationWatchEntry& entry : deactivationWatches()) {
        if (entry.watch) continue;
        entry = {watch, context};
        return true;
    }
    return false;
}

void removeDeactivationWatch(DeactivationWatch watch, void* context) noexcept {
    const std::lock_guard lock(windowsMutex());
    for (DeactivationWatchEntry& entry : deactivationWatches())
        if (entry.watch == watch && entry.context == context) entry = {};
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) noexcept {
    // An integer in place of the name is refused, because the name is read as text below.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc ||
        IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The function is noexcept, so an allocation failure escaping from the strings or maps would
    // end the program; it becomes an error code instead.
    try {
        const std::lock_guard lock(windowsMutex());
        Tables& t = tables();
        const std::string key = lowerCase(wc->lpszClassName);
        // Names are compared without case: once "Main" is registered, "MAIN" is refused.
        if (t.classes.count(key)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        auto c = std::make_shared<SdlWindowClass>();
        c->name = wc->lpszClassName;
        c->style = wc->style;
        c->proc = wc->lpfnWndProc;
        c->instance = wc->hInstance;
        c->icon = wc->hIcon;
        c->cursor = wc->hCursor;
        c->background = wc->hbrBackground;
        t.classes.emplace(key, std::move(c));
        const ATOM atom = t.nextAtom++;
        t.atoms.emplace(atom, key);
        return atom;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) noexcept {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Filled by position, so the order must follow WNDCLASSEXA. The final null is the small icon,
    // which WNDCLASSA lacks.
    const WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra,
                         wc->cbWndExtra, wc->hInstance, wc->hIcon, wc->hCursor,
                         wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) noexcept {
    try {
        const std::lock_guard lock(windowsMutex());
        Tables& t = tables();
        const auto it = t.classes.find(classKey(lpClassName));
        if (it == t.classes.end()) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        if (it->second->windows > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        // The atoms go first, because the comparison reads the key through `it`, which the next
        // line invalidates.
        std::erase_if(t.atoms, [&](const auto& a) { return a.second == it->first; });
        t.classes.erase(it);
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) noexcept {
    try {
        // The shared pointer keeps the class alive after the lock is released, even if it is
        // unregistered before the record exists.
        std::shared_ptr<SdlWindowClass> windowClass;
        {
            const std::lock_guard lock(windowsMutex());
            const auto it = tables().classes.find(classKey(lpClassName));
            if (it != tables().classes.end()) windowClass = it->second;
        }
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        const bool child = dwStyle & WS_CHILD;
        if (child && !hWndParent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (hWndParent && !IsWindow(hWndParent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A default width makes the height default too, whatever was passed for it.
        if (nWidth == CW_USEDEFAULT) {
            nWidth = child ? 0 : kDefaultWidth;
            nHeight = child ? 0 : kDefaultHeight;
        }
        if (X == CW_USEDEFAULT && child) X = Y = 0;
        // Filled by position: CREATESTRUCTA has height before width and y before x. For a
        // top-level window X may still be CW_USEDEFAULT here; createSdlWindow deals with that.
        CREATESTRUCTA cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                         static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
        SDL_Window* sdl = nullptr;
        if (!child) {
            // The first top-level window starts the video, and its thread becomes the one that
            // must create the later ones. Children need no SDL window and skip this.
            if (!videoReady() || !onVideoThread()) {
                SetLastError(ERROR_DEVICE_NOT_CONNECTED);
                return nullptr;
            }
            sdl = createSdlWindow(cs);
            if (!sdl) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
        }
        // A child may be given as the owner, but its top-level window is what gets recorded: a
        // button's message box belongs to the dialog around the button.
        const HWND owner = child ? nullptr : topLevelWindow(hWndParent);
        const HWND window = createRecord(cs, windowClass, child ? hWndParent : nullptr, owner, sdl);
        // A refusal here ends with WM_NCDESTROY alone, since WM_CREATE was not sent. Refusing
        // WM_CREATE with -1 takes the full DestroyWindow path, with WM_DESTROY as well.
        if (!send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            finishDestroy(window);
            return nullptr;
        }
        if (send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            DestroyWindow(window);
            return nullptr;
        }
        // The WM_CREATE handler may have destroyed the window and still returned success.
        if (!IsWindow(window)) return nullptr;
        // A child learns its size at once; a top-level window when it is first shown.
        if (child) {
            reportSize(window, SIZE_RESTORED, nWidth, nHeight);
            reportMove(window, X, Y);
        }
        if (dwStyle & WS_VISIBLE) ShowWindow(window, SW_SHOW);
        return window;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL WINAPI DestroyWindow(HWND hWnd) noexcept {
    try {
        SDL_Window* sdl = nullptr;
        bool wasActive = false, holdsFocus = false;
        {
            const std::lock_guard lock(windowsMutex());
            SdlWindow* w = findWindow(hWnd);
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            // Lets a WM_DESTROY handler call DestroyWindow on the same window without starting
            // over. From the next line on IsWindow says no, although the record stays until
            // finishDestroy.
            if (w->destroying) return TRUE;
            w->destroying = true;
            sdl = w->sdl;
            wasActive = tables().active == hWnd;
            holdsFocus = tables().focus && isDescendant(tables().focus, hWnd);
        }
        if (sdl) SDL_HideWindow(sdl);
        // Activation or focus moves away before WM_DESTROY, while the window can still handle the
        // messages this sends.
        if (wasActive)
            passActivationOn(hWnd);
        else if (holdsFocus)
            SetFocus(nullptr);
        // Owned windows go before their owner hears WM_DESTROY. The list is a copy, and a window
        // that vanished meanwhile has no owner any more and is skipped.
        for (HWND top : topLevelWindows())
            if (ownerWindow(top) == hWnd) DestroyWindow(top);
        sendDestroy(hWnd);
        finishDestroy(hWnd);
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

// The result is the earlier visibility, not success: showing a hidden window returns FALSE.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) noexcept {
    constexpr int kShowNoActivate = 4, kShowMinNoActive = 7, kShowNa = 8;
    bool wasVisible = false, child = false, minimized = false, maximized = false;
    SDL_Window* sdl = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        SdlWindow* w = findWindow(hWnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // A snapshot from before any message. The choices below compare with the state at entry,
        // while the changes look the record up again.
        wasVisible = w->visible;
        child = w->parent != nullptr;
        sdl = w->sdl;
        minimized = w->minimized;
        maximized = w->maximized;
    }
    const auto setVisible = [&](bool visible) {
        if (wasVisible == visible) return;
        // The window hears of the change before the record and SDL carry it out. Nothing is sent
        // when the visibility stays as it was.
        send(hWnd, WM_SHOWWINDOW, visible, 0);
        {
            const std::lock_guard lock(windowsMutex());
            if (SdlWindow* w = findWindow(hWnd)) w->visible = visible;
        }
        setSdlShown(sdl, visible);
    };
    const auto setState = [&](bool minimize, bool maximize) {
        const std::lock_guard lock(windowsMutex());
        if (SdlWindow* w = findWindow(hWnd)) {
            w->minimized = minimize;
            w->maximized = maximize;
        }
    };
    if (nCmdShow == SW_HIDE) {
        setVisible(false);
        // Comes after the hiding, so that the window is already invisible when its owner is
        // activated or the program goes to the background.
        if (activeWindow() == hWnd) passActivationOn(hWnd);
        return wasVisible;
    }
    setVisible(true);
    if (child) return wasVisible;
    switch (nCmdShow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case kShowMinNoActive:
        if (!minimized) {
            setState(true, false);
            if (sdl) SDL_MinimizeWindow(sdl);
            reportSize(hWnd, SIZE_MINIMIZED, 0, 0);
        }
        // SW_SHOWMINIMIZED leaves the window active; the other two give the activation up if the
        // window had it.
        if (nCmdShow == SW_SHOWMINIMIZED)
            activate(hWnd, WA_ACTIVE);
        else if (activeWindow() == hWnd)
            deactivateApp();
        break;
    case SW_SHOWMAXIMIZED:
        setState(false, true);
        if (sdl && !maximized) SDL_MaximizeWindow(sdl);
        activate(hWnd, WA_ACTIVE);
        requestInputFocus(sdl);
        // Comes after the flag is set and the wait for the keyboard has pumped SDL's events, so
        // the report carries SIZE_MAXIMIZED and the size SDL knows by then.
        reportPlacement(hWnd);
        break;
    default:
        // SW_SHOW and kShowNa leave a minimised or maximised window as it is; the other commands
        // that arrive here, such as SW_RESTORE, bring it back to normal.
        if ((minimized || maximized) && nCmdShow != SW_SHOW && nCmdShow != kShowNa) {
            setState(false, false);
            if (sdl) SDL_RestoreWindow(sdl);
        }
        if (nCmdShow != kShowNoActivate && nCmdShow != kShowNa) {
            activate(hWnd, WA_ACTIVE);
            requestInputFocus(sdl);
        }
        if (!isMinimized(hWnd)) reportPlacement(hWnd);
        break;
    }
    {
        const std::lock_guard lock(windowsMutex());
        if (SdlWindow* w = findWindow(hWnd)) w->shownOnce = true;
    }
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hWnd) noexcept {
    // Nothing is ever invalidated here (the device draws the picture), so there is no
    // WM_PAINT to send.
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(hWnd);
    return w && !w->destroying ? TRUE : FALSE;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) noexcept {
    // A child's handle is accepted and brings its top-level window to the front.
    const HWND top = topLevelWindow(hWnd);
    if (!top) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    activate(top, WA_ACTIVE);
    requestInputFocus(sdlWindowFromHwnd(top));
    return TRUE;
}

HWND WINAPI GetForegroundWindow() noexcept { return activeWindow(); }

HWND WINAPI SetFocus(HWND hWnd) noexcept {
    HWND previous = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        previous = tables().focus;
        // Null is allowed and takes the focus from whichever window has it; an unknown handle
        // changes nothing.
        if (hWnd && !findWindow(hWnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if (hWnd) {
        const HWND top = topLevelWindow(hWnd);
        if (activeWindow() != top) {
            activate(top, WA_ACTIVE);
            // Handlers run during the activation and may have activated another window or
            // destroyed this one; the focus is then left alone.
            if (activeWindow() != top || !IsWindow(hWnd)) return nullptr;
        }
    }
    HWND current = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        // Read again, since activating usually gives the focus to the top-level window first. For
        // an edit field in an inactive dialog, the dialog then gets WM_KILLFOCUS and the field
        // WM_SETFOCUS.
        current = tables().focus;
        if (current == hWnd) return previous;
        tables().focus = hWnd;
    }
    if (current) send(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd) send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
    return previous;
}

HWND WINAPI GetFocus() noexcept {
    const std::lock_guard lock(windowsMutex());
    return tables().focus;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) noexcept {
    try {
        const std::lock_guard lock(windowsMutex());
        SdlWindow* w = findWindow(hWnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->text = lpString ? lpString : "";
        if (w->sdl) SDL_SetWindowTitle(w->sdl, w->text.c_str());
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        if (lpString && nMaxCount > 0) lpString[0] = '\0';
        return 0;
    }
    if (!lpString || nMaxCount <= 0) return 0;
    // One place is kept for the terminator: "Settings" into 5 bytes gives "Sett" and returns 4.
    const int n = std::min(static_cast<int>(w->text.size()), nMaxCount - 1);
    std::memcpy(lpString, w->text.data(), static_cast<size_t>(n));
    lpString[n] = '\0';
    return n;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) noexcept {
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    // A top-level window asks SDL for its size now; a child keeps the size from its rectangle. A
    // minimised window has an empty client area.
    if (w->sdl) SDL_GetWindowSize(w->sdl, &width, &height);
    if (w->minimized) width = height = 0;
    *lpRect = {0, 0, width, height};
    return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) noexcept {
    bool wasDisabled = false;
    {
        const std::lock_guard lock(windowsMutex());
        SdlWindow* w = findWindow(hWnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = !w->enabled;
        // True when nothing would change: enabling an enabled window compares false with false.
        // The result tells whether the window was disabled before.
        if (wasDisabled == !bEnable) return wasDisabled;
        w->enabled = bEnable != FALSE;
    }
    // A window that is switched off loses the keyboard first.
    if (!bEnable && GetFocus() && isDescendant(GetFocus(), hWnd)) SetFocus(nullptr);
    send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own flag; a disabled parent does not show here.
BOOL WINAPI IsWindowEnabled(HWND hWnd) noexcept {
    const std::lock_guard lock(windowsMutex());
    const SdlWindow* w = findWindow(hWnd);
    return w && w->enabled ? TRUE : FALSE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) noexcept {
    const std::lock_guard lock(windowsMutex());
    if (!findWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Searches direct children in creation order, so with a repeated number the oldest child wins.
    for (const auto& [handle, w] : tables().windows)
        if (w->parent == hDlg && w->controlId == nIDDlgItem) return w->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    switch (Msg) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
        // TRUE lets CreateWindowExA go on after WM_NCCREATE; a procedure that returns 0 there
        // makes the creation fail.
        return TRUE;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the window to close, as on Windows; a desktop that keeps the key for
        // itself sends the close through the window manager instead.
        if (wParam == kVkF4 && (lParam & kAltDownBit)) SendMessageA(hWnd, WM_SYSCOMMAND, kScClose, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
        // still counts as 0xF060.
        if ((wParam & 0xFFF0) == kScClose) SendMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATE:
        // A window activated while minimised does not get the focus; the high word carries that
        // state from activate.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
        return 0;
    default:
        return 0;
    }
}
