// Message queues, one per thread, and the SDL event pump that feeds them: PeekMessageA,
// GetMessageA, PostMessageA, SendMessageA, PostQuitMessage, TranslateMessage, DispatchMessageA.
#include <SDL.h>
#include <mmsystem.h>
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window_link.h"

namespace platform_sdl {
namespace {

constexpr UINT kWmSysChar = 0x0106;
constexpr UINT kWmMButtonDown = 0x0207;
constexpr UINT kWmMButtonUp = 0x0208;
constexpr WPARAM kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08,
                 kMkMButton = 0x10;
constexpr BYTE kVkF10 = 0x79;
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);
const HWND kBroadcast = reinterpret_cast<HWND>(0xffff);
constexpr int kWaitSliceMilliseconds = 10;
constexpr int kVideoWaitSliceMilliseconds = 4;
constexpr int kServerWaitSliceMilliseconds = 50;  // how late a message from another thread may be

bool isDescendantOf(HWND window, HWND ancestor) {
    for (HWND w = window; w; w = parentWindow(w))
        if (w == ancestor) return true;
    return false;
}

bool matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if ((first || last) && (msg.message < first || msg.message > last)) return false;
    if (window == kThreadMessagesOnly) return msg.hwnd == nullptr;
    if (window) return msg.hwnd && isDescendantOf(msg.hwnd, window);
    return true;
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, timeGetTime(), cursorPosition()};
}

void post(const std::shared_ptr<SdlMessageQueue>& queue, const MSG& msg, bool input) {
    {
        const std::lock_guard lock(queue->mutex);
        auto& list = input ? queue->input : queue->posted;
        // The pointer's motion is one pending WM_MOUSEMOVE at a time, as on Windows.
        if (input && msg.message == WM_MOUSEMOVE && !list.empty() &&
            list.back().message == WM_MOUSEMOVE && list.back().hwnd == msg.hwnd)
            list.back() = msg;
        else
            list.push_back(msg);
    }
    queue->wake.notify_all();
}

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        const std::lock_guard lock(windowsMutex());
        const SdlWindow* w = findWindow(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = w->proc;
    }
    return proc(window, message, wParam, lParam);
}

// Messages other threads sent to this thread's windows run here, while this thread looks
// at its queue.
void runSentMessages(const std::shared_ptr<SdlMessageQueue>& queue) {
    for (;;) {
        std::shared_ptr<SdlSentMessage> sent;
        {
            const std::lock_guard lock(queue->mutex);
            if (queue->sent.empty()) return;
            sent = queue->sent.front();
            queue->sent.pop_front();
        }
        const LRESULT result =
            callProcedure(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
        {
            const std::lock_guard lock(queue->mutex);
            sent->result = result;
            sent->done = true;
        }
        queue->wake.notify_all();
    }
}

bool takeMessage(SdlMessageQueue& queue, MSG& out, HWND window, UINT first, UINT last, bool remove) {
    const std::lock_guard lock(queue.mutex);
    const auto takeFrom = [&](std::deque<MSG>& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const MSG& m) { return matches(m, window, first, last); });
        if (it == list.end()) return false;
        out = *it;
        if (remove) list.erase(it);
        return true;
    };
    if (takeFrom(queue.posted)) return true;
    // The quit flag answers any window filter: a loop peeking for its own window still ends.
    if (queue.quit && (!(first || last) || (WM_QUIT >= first && WM_QUIT <= last))) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, timeGetTime(), {}};
        if (remove) queue.quit = false;
        return true;
    }
    return takeFrom(queue.input);
}

bool validFilter(HWND window) {
    if (!window || window == kThreadMessagesOnly || IsWindow(window)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

Uint32 sdlWindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

void callHooks(const SDL_Event& event) {
    const Uint32 id = sdlWindowIdOf(event);
    struct Hook {
        HWND window;
        SdlEventHook hook;
        void* context;
    };
    std::vector<Hook> hooks;
    {
        const std::lock_guard lock(windowsMutex());
        for (HWND top : topLevelWindows()) {
            const SdlWindow* w = findWindow(top);
            if (w && w->hook && (id == 0 || (w->sdl && SDL_GetWindowID(w->sdl) == id)))
                hooks.push_back({top, w->hook, w->hookContext});
        }
    }
    for (const Hook& h : hooks) h.hook(h.window, event, h.context);
}

// Buttons and modifiers as of the event being translated (SDL's own state is already that of
// the last event read from the X server). Video thread only.
WPARAM buttonKeys = 0;
Uint16 modifiers = KMOD_NONE;

WPARAM mouseKeys() {
    return buttonKeys | (modifiers & KMOD_SHIFT ? kMkShift : 0) | (modifiers & KMOD_CTRL ? kMkControl : 0);
}

WPARAM buttonKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return kMkLButton;
    case SDL_BUTTON_RIGHT: return kMkRButton;
    case SDL_BUTTON_MIDDLE: return kMkMButton;
    default: return 0;
    }
}

void postKey(const SDL_KeyboardEvent& event) {
    modifiers = event.keysym.mod;
    const SdlKey* key = findKey(event.keysym.scancode);
    HWND target = keyboardTarget();
    if (!target) target = windowOfSdlId(event.windowID);
    if (!key || !target) return;
    const bool down = event.state == SDL_PRESSED;
    const bool alt = (event.keysym.mod & KMOD_ALT) || key->vk == 0x12;
    const LPARAM lParam = static_cast<LPARAM>(
        1u | static_cast<DWORD>(key->dik & 0x7f) << 16 | (key->dik & 0x80 ? 1u << 24 : 0u) |
        (alt ? 1u << 29 : 0u) | (!down || event.repeat ? 1u << 30 : 0u) | (down ? 0u : 1u << 31));
    const bool system = alt || key->vk == kVkF10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    postInput(target, message, key->vk, lParam);
}

void postMouse(const SDL_Event& event) {
    const HWND window = windowOfSdlId(sdlWindowIdOf(event));
    if (!window) return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        postInput(window, WM_MOUSEMOVE, mouseKeys(), MAKELPARAM(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        buttonKeys = down ? buttonKeys | buttonKey(event.button.button) : buttonKeys & ~buttonKey(event.button.button);
        UINT message = 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? kWmMButtonDown : kWmMButtonUp; break;
        default: return;
        }
        postInput(window, message, mouseKeys(), MAKELPARAM(event.button.x, event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        const POINT at = cursorPosition();
        const HWND target = keyboardTarget() ? keyboardTarget() : window;
        postInput(target, WM_MOUSEWHEEL, MAKEWPARAM(mouseKeys(), static_cast<SHORT>(notches * 120)),
                  MAKELPARAM(at.x, at.y));
        break;
    }
    default:
        break;
    }
}

void translate(const SDL_Event& event) {
    callHooks(event);
    switch (event.type) {
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        postKey(event.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        postMouse(event);
        break;
    default:
        break;  // SDL_QUIT among them: closing is the windows' business (WM_CLOSE)
    }
}

bool peek(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
    const auto queue = currentQueue();
    runSentMessages(queue);
    pumpEvents();
    runSentMessages(queue);
    return takeMessage(*queue, *msg, window, first, last, remove);
}

}  // namespace

std::shared_ptr<SdlMessageQueue> currentQueue() {
    thread_local std::shared_ptr<SdlMessageQueue> queue = [] {
        auto q = std::make_shared<SdlMessageQueue>();
        q->thread = std::this_thread::get_id();
        return q;
    }();
    return queue;
}

void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        if (const auto queue = queueOfWindow(window)) post(queue, makeMessage(window, message, wParam, lParam), true);
    } catch (...) {
        // An input message lost to lack of memory is a dropped key press, nothing worse.
    }
}

void forgetMessagesOf(SdlMessageQueue& queue, HWND window) noexcept {
    const std::lock_guard lock(queue.mutex);
    std::erase_if(queue.posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(queue.input, [&](const MSG& m) { return m.hwnd == window; });
}

void pumpEvents() noexcept {
    if (!onVideoThread()) return;
    try {
        // Reading the X server costs a round trip; the game looks at its queue thousands of
        // times a second, so the server is read at most once a millisecond. Events already in
        // SDL's queue (pushed ones among them) are taken on every call.
        static Uint64 lastRead = 0;
        const Uint64 now = SDL_GetTicks64();
        if (now != lastRead) {
            lastRead = now;
            SDL_PumpEvents();
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) translate(event);
    } catch (...) {
        // Out of memory while translating: the events already taken are lost.
    }
}

// The X connection SDL reads events from, found through the first window that has one; -1
// until then, or where SDL video is not on X11.
int serverConnection() {
    static int connection = -1;
    if (connection >= 0) return connection;
    for (HWND top : topLevelWindows())
        if ((connection = xConnectionOf(sdlWindowFromHwnd(top))) >= 0) break;
    return connection;
}

// SDL's own wait is not used: while SDL_WaitEventTimeout waits, each event it reads sends a
// wake-up over a second X connection to the newest window, and that request can reach the
// server after the window is gone (a box just dismissed), which is a BadWindow error. The
// video thread waits for the X server's socket itself, in slices, so that messages from other
// threads are seen too; without an X connection it looks at SDL's events every few ms.
void waitForEvents(int milliseconds) noexcept {
    const auto queue = currentQueue();
    const bool video = onVideoThread();
    const auto pending = [&] {
        return !queue->posted.empty() || !queue->input.empty() || !queue->sent.empty() || queue->quit;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    for (;;) {
        if (video) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                          std::chrono::milliseconds(1);
        const int connection = video ? serverConnection() : -1;
        if (connection >= 0) {
            {
                const std::lock_guard lock(queue->mutex);
                if (pending()) return;
            }
            waitForXInput(connection, static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                          left.count(), kServerWaitSliceMilliseconds)));
            continue;
        }
        const auto slice = video ? std::min(left, std::chrono::milliseconds(kVideoWaitSliceMilliseconds)) : left;
        std::unique_lock lock(queue->mutex);
        if (queue->wake.wait_for(lock, slice, pending)) return;
    }
}

}  // namespace platform_sdl

using namespace platform_sdl;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!validFilter(hWnd)) return FALSE;
    try {
        return peek(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg & PM_REMOVE) ? TRUE : FALSE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    try {
        for (;;) {
            if (!validFilter(hWnd)) return -1;
            if (peek(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) return lpMsg->message == WM_QUIT ? FALSE : TRUE;
            waitForEvents(kWaitSliceMilliseconds);
        }
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        if (!hWnd) {
            post(currentQueue(), makeMessage(nullptr, Msg, wParam, lParam), false);
            return TRUE;
        }
        if (hWnd == kBroadcast) {
            for (HWND top : topLevelWindows())
                if (const auto queue = queueOfWindow(top)) post(queue, makeMessage(top, Msg, wParam, lParam), false);
            return TRUE;
        }
        const auto queue = queueOfWindow(hWnd);
        if (!queue || !IsWindow(hWnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        post(queue, makeMessage(hWnd, Msg, wParam, lParam), false);
        return TRUE;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        const auto queue = queueOfWindow(hWnd);
        if (!queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (queue->thread == std::this_thread::get_id()) return callProcedure(hWnd, Msg, wParam, lParam);
        // Another thread's window: its thread runs the procedure the next time it looks at
        // its queue; this one waits, running what is sent to it meanwhile.
        auto sent = std::make_shared<SdlSentMessage>();
        sent->msg = makeMessage(hWnd, Msg, wParam, lParam);
        {
            const std::lock_guard lock(queue->mutex);
            queue->sent.push_back(sent);
        }
        queue->wake.notify_all();
        const auto own = currentQueue();
        for (;;) {
            {
                std::unique_lock lock(queue->mutex);
                if (queue->wake.wait_for(lock, std::chrono::milliseconds(kWaitSliceMilliseconds),
                                         [&] { return sent->done; }))
                    return sent->result;
            }
            runSentMessages(own);
        }
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

void WINAPI PostQuitMessage(int nExitCode) noexcept {
    const auto queue = currentQueue();
    {
        const std::lock_guard lock(queue->mutex);
        queue->quit = true;
        queue->quitCode = nExitCode;
    }
    queue->wake.notify_all();
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept {
    if (!lpMsg) return FALSE;
    switch (lpMsg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return FALSE;
    }
    // Characters from the keys whose character does not depend on the layout.
    const WPARAM vk = lpMsg->wParam;
    const SDL_Keymod mod = onVideoThread() ? SDL_GetModState() : KMOD_NONE;
    const bool shift = mod & KMOD_SHIFT, caps = mod & KMOD_CAPS, control = mod & KMOD_CTRL;
    WPARAM ch = 0;
    if (vk >= 'A' && vk <= 'Z')
        ch = control ? vk - 'A' + 1 : (shift != caps ? vk : vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !shift)
        ch = vk;
    else if (vk == 0x20 || vk == 0x0D || vk == 0x1B || vk == 0x08 || vk == 0x09)
        ch = vk;
    if (ch)
        PostMessageA(lpMsg->hwnd, lpMsg->message == WM_SYSKEYDOWN ? kWmSysChar : WM_CHAR, ch,
                     lpMsg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept {
    if (!lpMsg || !lpMsg->hwnd) return 0;
    return callProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
