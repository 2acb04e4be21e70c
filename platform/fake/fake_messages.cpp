// The thread's message queue on the double: the calls logged, their results injected, and
// their work done by the core's queues; and the record of what the program posted.
#include "fake_internal.h"

#include "platform/core/core_messages.h"

namespace fake {
namespace {

// Holds posts in the order they were made. Taking a message off the queue does not remove it here;
// only a reset empties the record.
std::vector<PostedMessage>& posted() {
    static std::vector<PostedMessage> instance;
    return instance;
}

const bool kRegistered = detail::onReset([] { posted().clear(); });

// WPARAM is unsigned, so where it is 32 bits wide, all bits set is logged as 4294967295, while
// lParam is signed and would read -1.
std::string wParamText(WPARAM w) { return detail::dec(static_cast<long long>(w)); }

// What the double logs of a message given to TranslateMessage or DispatchMessageA.
std::string messageText(const MSG& msg) {
    return detail::concat({detail::hwndName(msg.hwnd), ",", detail::messageName(msg.message), ",",
                           wParamText(msg.wParam), ",", detail::messageParamText(msg.message, msg.lParam)});
}

}  // namespace

// A reference to the live record, not a copy: later posts appear in it and a reset empties it.
const std::vector<PostedMessage>& postedMessages() { return posted(); }

}  // namespace fake

using namespace fake::detail;
namespace core = platform_core;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) noexcept {
    const HRESULT result = call("PeekMessageA", {hwndName(hWnd), dec(wMsgFilterMin),
                                                 dec(wMsgFilterMax), hex(wRemoveMsg)});
    // An injected failure looks like an empty queue, and lpMsg is not written.
    if (FAILED(result)) return FALSE;
    return core::peekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) noexcept {
    const HRESULT result =
        call("GetMessageA", {hwndName(hWnd), dec(wMsgFilterMin), dec(wMsgFilterMax)});
    // GetMessage reports an error as -1, since 0 already means WM_QUIT. A loop that only tests for
    // nonzero keeps running on it.
    if (FAILED(result)) return -1;
    return core::getMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    const HRESULT result =
        call("PostMessageA", {hwndName(hWnd), messageName(Msg), fake::wParamText(wParam), dec(lParam)});
    if (FAILED(result)) {
        setLastErrorFrom(result);
        return FALSE;
    }
    // Recorded only once the core has accepted the message, so neither a refused post nor an
    // injected failure appears in postedMessages.
    if (!core::postMessage(hWnd, Msg, wParam, lParam)) return FALSE;
    fake::posted().push_back({hWnd, Msg, wParam, lParam});
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) noexcept {
    // The injected result is dropped, because the return value belongs to the window procedure.
    call("SendMessageA", {hwndName(hWnd), messageName(Msg), fake::wParamText(wParam), dec(lParam)});
    return core::sendMessage(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) noexcept {
    call("PostQuitMessage", {dec(nExitCode)});
    core::postQuitMessage(nExitCode);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) noexcept {
    // A null message is logged as "null" and not dereferenced here; the core still gets the call.
    call("TranslateMessage", {lpMsg ? fake::messageText(*lpMsg) : "null"});
    return core::translateMessage(lpMsg);
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) noexcept {
    call("DispatchMessageA", {lpMsg ? fake::messageText(*lpMsg) : "null"});
    return core::dispatchMessage(lpMsg);
}
