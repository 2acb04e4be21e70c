// The thread's message queue on the double: posting, peeking, dispatching and the quit flag.
#include "fake_internal.h"

#include <cstdio>
#include <deque>

namespace fake {
namespace {

struct Queue {
    std::deque<MSG> messages;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<PostedMessage> posted;
};

Queue& queue() {
    static Queue instance;
    return instance;
}

const bool kRegistered = detail::onReset([] { queue() = Queue{}; });

// The hWnd filter of PeekMessageA: null takes every message, (HWND)-1 only thread messages,
// a window its own messages and those of its descendants.
bool matchesWindow(HWND filter, HWND target) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    for (HWND w = target; w;) {
        if (w == filter) return true;
        const detail::Window* record = detail::findWindow(w);
        if (!record || !(record->style & WS_CHILD)) return false;
        w = record->parent;
    }
    return false;
}

// A filter naming a window that does not exist (any more) makes the call fail, even with a
// quit pending: a loop peeking for its own destroyed window never sees WM_QUIT.
bool isWindowFilter(HWND filter) {
    if (!filter || filter == reinterpret_cast<HWND>(-1) || detail::findWindow(filter)) return true;
    detail::setLastErrorQuietly(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Takes the next message that passes the filters. WM_QUIT from PostQuitMessage comes only
// once nothing else is waiting, and passes any window filter, as on the platform.
bool nextMessage(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
    Queue& q = queue();
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (matchesWindow(window, it->hwnd) && inRange(it->message, first, last)) {
            *msg = *it;
            if (remove) q.messages.erase(it);
            return true;
        }
    }
    if (q.quitPending && inRange(WM_QUIT, first, last)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, detail::clockNow(), {}};
        if (remove) q.quitPending = false;
        return true;
    }
    return false;
}

std::string wParamText(WPARAM w) { return detail::dec(static_cast<long long>(w)); }

}  // namespace

namespace detail {

void dropQueuedMessages(HWND window) {
    std::erase_if(queue().messages, [&](const MSG& m) { return m.hwnd == window; });
}

}  // namespace detail

const std::vector<PostedMessage>& postedMessages() { return queue().posted; }

}  // namespace fake

using namespace fake::detail;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept {
    const HRESULT result = call("PeekMessageA", {hwndName(hWnd), dec(wMsgFilterMin),
                                                 dec(wMsgFilterMax), hex(wRemoveMsg)});
    if (FAILED(result) || !lpMsg) return FALSE;
    if (!fake::isWindowFilter(hWnd)) return FALSE;
    return fake::nextMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg & PM_REMOVE)
               ? TRUE
               : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    const HRESULT result =
        call("GetMessageA", {hwndName(hWnd), dec(wMsgFilterMin), dec(wMsgFilterMax)});
    if (FAILED(result) || !lpMsg) return -1;
    if (!fake::isWindowFilter(hWnd)) return -1;
    if (fake::nextMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
        return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    // Nothing will ever arrive: waiting would hang the test, so say so and fail.
    std::fprintf(stderr, "platform fake: GetMessageA on an empty queue would wait forever\n");
    setLastErrorQuietly(ERROR_CALL_NOT_IMPLEMENTED);
    return -1;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    const HRESULT result =
        call("PostMessageA", {hwndName(hWnd), messageName(Msg), fake::wParamText(wParam), dec(lParam)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return FALSE;
    }
    if (hWnd && !findWindow(hWnd)) {
        setLastErrorQuietly(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    fake::queue().posted.push_back({hWnd, Msg, wParam, lParam});
    fake::queue().messages.push_back(MSG{hWnd, Msg, wParam, lParam, clockNow(), {}});
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    call("SendMessageA", {hwndName(hWnd), messageName(Msg), fake::wParamText(wParam), dec(lParam)});
    return deliver(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) noexcept {
    call("PostQuitMessage", {dec(nExitCode)});
    fake::queue().quitPending = true;
    fake::queue().quitCode = nExitCode;
}

// The double has no keyboard layout: it makes no character messages, so nothing is
// translated.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept {
    if (!lpMsg) {
        call("TranslateMessage", {"null"});
        return FALSE;
    }
    call("TranslateMessage", {hwndName(lpMsg->hwnd), messageName(lpMsg->message),
                              fake::wParamText(lpMsg->wParam), dec(lpMsg->lParam)});
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept {
    if (!lpMsg) {
        call("DispatchMessageA", {"null"});
        return 0;
    }
    call("DispatchMessageA", {hwndName(lpMsg->hwnd), messageName(lpMsg->message),
                              fake::wParamText(lpMsg->wParam), dec(lpMsg->lParam)});
    return lpMsg->hwnd ? deliver(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}
