// Message queues, one per thread: PeekMessageA, GetMessageA, PostMessageA, SendMessageA,
// PostQuitMessage, TranslateMessage and DispatchMessageA.
#include "platform/core/core_messages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/core_window_backend.h"
#include "platform/core/core_windows.h"

namespace platform_core {

// A message sent from another thread, waiting for the owner thread to run the procedure.
struct CoreSentMessage {
    MSG msg{};
    // Both fields are written under the receiving queue's mutex, and the sender reads them under
    // the same one.
    LRESULT result = 0;
    bool done = false;
};

struct CoreMessageQueue {
    // Guards the three lists and the quit fields. The thread id is written once, before the queue
    // is shared, and is read without it.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<CoreSentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::thread::id thread;
};

namespace {

constexpr UINT kWmSysChar = 0x0106;
constexpr WPARAM kVkSpace = 0x20;
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);
const HWND kBroadcast = reinterpret_cast<HWND>(0xffff);
// Bounds a single wait, so that a waiting thread regularly gets back to work that does not signal
// the condition it waits on.
constexpr int kWaitSliceMilliseconds = 10;

void fail(DWORD error) { windowBackend().setLastError(error); }

bool isDescendantOf(HWND window, HWND ancestor) {
    // The walk starts at the window itself, so a window counts as its own descendant.
    for (HWND w = window; w; w = parentWindow(w))
        if (w == ancestor) return true;
    return false;
}

bool inRange(UINT message, UINT first, UINT last) {
    // Two zeros mean no range at all; 0 and 5 would take only messages 0 to 5.
    return (!first && !last) || (message >= first && message <= last);
}

// The hWnd filter: null takes every message, (HWND)-1 only thread messages, a window its own
// messages and those of its descendants.
bool matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if (!inRange(msg.message, first, last)) return false;
    if (window == kThreadMessagesOnly) return msg.hwnd == nullptr;
    // Thread messages carry no window, so a window filter passes over them.
    if (window) return msg.hwnd && isDescendantOf(msg.hwnd, window);
    return true;
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBackend& backend = windowBackend();
    // Time and cursor position are those of the moment the message is made, not of its retrieval.
    return MSG{window, message, wParam, lParam, backend.messageTime(), backend.cursorPosition()};
}

void post(const std::shared_ptr<CoreMessageQueue>& queue, const MSG& msg, bool input) {
    {
        const std::lock_guard lock(queue->mutex);
        auto& list = input ? queue->input : queue->posted;
        // Successive moves over one window collapse into the newest, so a slow reader does not
        // face a backlog. Only the last entry is compared: a click between two moves keeps both,
        // and the order of events holds.
        if (input && msg.message == WM_MOUSEMOVE && !list.empty() && list.back().message == WM_MOUSEMOVE &&
            list.back().hwnd == msg.hwnd)
            list.back() = msg;
        else
            list.push_back(msg);
    }
    queue->wake.notify_all();
}

// Messages other threads sent to this thread's windows run here, while this thread looks at
// its queue.
void runSentMessages(const std::shared_ptr<CoreMessageQueue>& queue) {
    for (;;) {
        std::shared_ptr<CoreSentMessage> sent;
        {
            const std::lock_guard lock(queue->mutex);
            if (queue->sent.empty()) return;
            sent = queue->sent.front();
            // Removed before the procedure runs, so a procedure that itself peeks for messages
            // does not run this one again.
            queue->sent.pop_front();
        }
        // Runs without the lock, because the procedure may post to this same queue and the mutex
        // is not recursive.
        const LRESULT result = callProcedure(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
        {
            const std::lock_guard lock(queue->mutex);
            sent->result = result;
            sent->done = true;
        }
        // The sender waits on the receiver's condition variable, which other waiters can share, so
        // all of them are woken.
        queue->wake.notify_all();
    }
}

bool takeMessage(CoreMessageQueue& queue, MSG& out, HWND window, UINT first, UINT last, bool remove) {
    const std::lock_guard lock(queue.mutex);
    const auto takeFrom = [&](std::deque<MSG>& list) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const MSG& m) { return matches(m, window, first, last); });
        if (it == list.end()) return false;
        // Without `remove` the message is only copied, and the next matching call finds it again.
        out = *it;
        if (remove) list.erase(it);
        return true;
    };
    // Posted messages come first, then the quit flag, then input. A quit therefore waits until no
    // posted message matches, but overtakes pending key presses.
    if (takeFrom(queue.posted)) return true;
    // The quit flag answers any window filter: a loop peeking for its own window still ends.
    if (queue.quit && inRange(WM_QUIT, first, last)) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, windowBackend().messageTime(), {}};
        // The flag yields one WM_QUIT when removed; a later loop on this thread runs normally.
        if (remove) queue.quit = false;
        return true;
    }
    return takeFrom(queue.input);
}

// A filter naming a window that is not there (any more) fails the call, even with a quit
// pending: a loop peeking for its own destroyed window never sees WM_QUIT.
bool validFilter(HWND window) {
    if (!window || window == kThreadMessagesOnly || isWindow(window)) return true;
    fail(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

bool peek(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
    const auto queue = currentQueue();
    runSentMessages(queue);
    windowBackend().pumpEvents();
    // Other threads may have sent messages while events were pumped; these run before the queue is
    // searched.
    runSentMessages(queue);
    return takeMessage(*queue, *msg, window, first, last, remove);
}

std::shared_ptr<CoreMessageQueue> ownQueue() {
    auto q = std::make_shared<CoreMessageQueue>();
    q->thread = std::this_thread::get_id();
    return q;
}

// Another thread's window: its thread runs the procedure the next time it looks at its queue;
// this one waits, running what is sent to it meanwhile.
LRESULT sendAcross(const std::shared_ptr<CoreMessageQueue>& queue, const MSG& msg) {
    // Shared ownership lets the entry live as long as either the sender or the receiver still uses
    // it.
    auto sent = std::make_shared<CoreSentMessage>();
    sent->msg = msg;
    {
        const std::lock_guard lock(queue->mutex);
        queue->sent.push_back(sent);
    }
    queue->wake.notify_all();
    // Two queues are in play: the answer arrives on the target's, while messages for this thread
    // arrive on its own. Serving its own between waits keeps two threads that send to each other
    // from blocking forever.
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
}

// The character of a key whose character does not depend on the keyboard layout, or 0.
WPARAM characterOf(WPARAM vk, const KeyModifiers& keys) {
    // For the A key, control gives 1, no modifier gives 'a' (97), shift or caps lock alone gives
    // 'A' (65), and both together cancel out to 'a'.
    if (vk >= 'A' && vk <= 'Z')
        return keys.control ? vk - 'A' + 1 : (keys.shift != keys.capsLock ? vk : vk - 'A' + 'a');
    // A shifted digit depends on the layout, so it falls through to 0 and no character is posted.
    if (vk >= '0' && vk <= '9' && !keys.shift) return vk;
    if (vk == kVkSpace || vk == 0x0D || vk == 0x1B || vk == 0x08 || vk == 0x09) return vk;
    return 0;
}

}  // namespace

std::shared_ptr<CoreMessageQueue> currentQueue() {
    // Made at a thread's first use. Others who hold the shared pointer can still use the queue
    // after the thread has ended.
    thread_local std::shared_ptr<CoreMessageQueue> queue = ownQueue();
    return queue;
}

void forgetMessagesOf(CoreMessageQueue& queue, HWND window) noexcept {
    const std::lock_guard lock(queue.mutex);
    // Entries in `sent` are left in place, since a sender is waiting for each of them to be marked
    // done.
    std::erase_if(queue.posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(queue.input, [&](const MSG& m) { return m.hwnd == window; });
}

void clearCurrentQueue() noexcept {
    const auto queue = currentQueue();
    const std::lock_guard lock(queue->mutex);
    queue->posted.clear();
    queue->input.clear();
    queue->quit = false;
    queue->quitCode = 0;
}

bool messagesPending() noexcept {
    const auto queue = currentQueue();
    const std::lock_guard lock(queue->mutex);
    return !queue->posted.empty() || !queue->input.empty() || !queue->sent.empty() || queue->quit;
}

bool waitForMessages(int milliseconds) noexcept {
    const auto queue = currentQueue();
    std::unique_lock lock(queue->mutex);
    // A negative time counts as zero and just tests the state. The condition is checked again at
    // every wake, so a notification that left nothing pending does not end the wait.
    return queue->wake.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)), [&] {
        return !queue->posted.empty() || !queue->input.empty() || !queue->sent.empty() || queue->quit;
    });
}

void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        // A window without a queue drops the input silently.
        if (const auto queue = queueOfWindow(window)) post(queue, makeMessage(window, message, wParam, lParam), true);
    } catch (...) {
        // An input message lost to lack of memory is a dropped key press, nothing worse.
    }
}

BOOL peekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) noexcept {
    if (!msg) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!validFilter(window)) return FALSE;
    try {
        // Only the PM_REMOVE bit is looked at; other flags have no effect.
        return peek(msg, window, first, last, remove & PM_REMOVE) ? TRUE : FALSE;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL getMessage(MSG* msg, HWND window, UINT first, UINT last) noexcept {
    if (!msg) {
        fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    try {
        for (;;) {
            // Checked on every pass, because a procedure run during the previous peek may have
            // destroyed the window.
            if (!validFilter(window)) return -1;
            // The results are three: TRUE for a message, FALSE for WM_QUIT and -1 for a failure. A
            // loop that tests only for nonzero takes -1 for a message.
            if (peek(msg, window, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
            if (!windowBackend().waitForEvents(kWaitSliceMilliseconds)) return -1;
        }
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

BOOL postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        if (!window) {
            // A message without a window goes to the calling thread's queue. dispatchMessage
            // ignores it, so the loop must handle it itself.
            post(currentQueue(), makeMessage(nullptr, message, wParam, lParam), false);
            return TRUE;
        }
        if (window == kBroadcast) {
            // Each top-level window with a queue gets a message of its own, and the call reports
            // success even when there is none.
            for (HWND top : topLevelWindows())
                if (const auto queue = queueOfWindow(top)) post(queue, makeMessage(top, message, wParam, lParam), false);
            return TRUE;
        }
        const auto queue = queueOfWindow(window);
        if (!queue || !isWindow(window)) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        post(queue, makeMessage(window, message, wParam, lParam), false);
        return TRUE;
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        const auto queue = queueOfWindow(window);
        if (!queue) {
            fail(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // On the owner's thread the procedure is called directly, ahead of everything still
        // queued.
        if (queue->thread == std::this_thread::get_id()) return callProcedure(window, message, wParam, lParam);
        return sendAcross(queue, makeMessage(window, message, wParam, lParam));
    } catch (...) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

void postQuitMessage(int exitCode) noexcept {
    const auto queue = currentQueue();
    {
        const std::lock_guard lock(queue->mutex);
        queue->quit = true;
        // A second call before the quit is taken replaces the exit code and does not produce a
        // second WM_QUIT.
        queue->quitCode = exitCode;
    }
    queue->wake.notify_all();
}

BOOL translateMessage(const MSG* msg) noexcept {
    if (!msg) return FALSE;
    switch (msg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return FALSE;
    }
    // The character goes into the posted list, which is served before input, so it reaches the
    // program ahead of the next key press. A key without a character here still returns TRUE.
    if (const WPARAM ch = characterOf(msg->wParam, windowBackend().keyModifiers()))
        postMessage(msg->hwnd, msg->message == WM_SYSKEYDOWN ? kWmSysChar : WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT dispatchMessage(const MSG* msg) noexcept {
    // Thread messages have no window and so no procedure to call.
    if (!msg || !msg->hwnd) return 0;
    return callProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace platform_core
