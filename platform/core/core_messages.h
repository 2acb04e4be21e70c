// Message queues, one per thread, written once above the backends: posting, sending between
// threads, the filters of PeekMessageA and GetMessageA, and WM_QUIT's place in the order.
//
// A queue holds posted messages, then the quit flag of PostQuitMessage, then input (keyboard
// and mouse) messages, and is read in that order. Each look at the queue first runs what other
// threads sent, then lets the backend pump the desktop's events.
#pragma once

#include <windows.h>

#include <memory>

namespace platform_core {

BOOL peekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) noexcept;
BOOL getMessage(MSG* msg, HWND window, UINT first, UINT last) noexcept;
BOOL postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
void postQuitMessage(int exitCode) noexcept;
BOOL translateMessage(const MSG* msg) noexcept;
LRESULT dispatchMessage(const MSG* msg) noexcept;

// A keyboard or mouse message from the desktop, into the window's queue. Pointer motion is
// one pending WM_MOUSEMOVE per window, as on Windows.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Whether the calling thread's queue has anything to take or to run.
bool messagesPending() noexcept;
// Waits up to `milliseconds` for a message posted or sent to the calling thread's queue.
bool waitForMessages(int milliseconds) noexcept;

// The queue a window's messages go to; the core keeps it with the window.
struct CoreMessageQueue;
std::shared_ptr<CoreMessageQueue> currentQueue();
// The queue of the thread that made the window; null for a handle that is no window.
std::shared_ptr<CoreMessageQueue> queueOfWindow(HWND window);
// Drops the messages of a window that is going.
void forgetMessagesOf(CoreMessageQueue& queue, HWND window) noexcept;
// Empties the calling thread's queue and its quit flag.
void clearCurrentQueue() noexcept;

}  // namespace platform_core
