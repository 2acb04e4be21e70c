// What the dialog manager and the other parts of the desktop layer build on: the layer's
// windows, their SDL events and the event pump. Stable: add to it, do not change it.
//
// Every top-level window made by CreateWindowExA is an SDL window with SDL_WINDOW_OPENGL
// (without it where the display has no OpenGL), hidden until ShowWindow; sdlWindowFromHwnd (sdl_window_link.h) gives it. A WS_CHILD window
// is the layer's own record only (no SDL window): parent, control id (the hMenu value), text,
// style, enable state and window procedure. SendMessageA calls a window's procedure
// synchronously on its own thread; EnableWindow sends WM_ENABLE; SetFocus sends
// WM_KILLFOCUS/WM_SETFOCUS and activates the focus window's top-level window first.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <vector>

namespace platform_sdl {

// Starts SDL video on first use (on the calling thread, which then is the only one that
// pumps SDL events). False when there is no display; entry points then fail. SDL's drivers
// that show nothing (offscreen, dummy) count as no display unless SDL_VIDEODRIVER names them.
bool videoReady() noexcept;
// Why videoReady is false, as one line for the terminal; empty while it has not failed.
const char* videoFailure() noexcept;
bool onVideoThread() noexcept;

HWND parentWindow(HWND window) noexcept;            // a WS_CHILD's parent, else null
HWND ownerWindow(HWND window) noexcept;             // a top-level window's owner, else null
HWND topLevelWindow(HWND window) noexcept;          // the window itself when top-level
std::vector<HWND> childWindows(HWND window);        // direct children in creation order
DWORD windowStyle(HWND window) noexcept;            // 0 for an invalid handle
BOOL setWindowStyle(HWND window, DWORD style) noexcept;  // no messages, no redraw
int controlId(HWND window) noexcept;                // a WS_CHILD's hMenu value, else 0

// One pointer of the caller's per window (null until set), e.g. the control's own state.
void* windowUserData(HWND window) noexcept;
void setWindowUserData(HWND window, void* data) noexcept;

// SDL events of a top-level window's SDL window (and events without a window, such as
// keymap changes) go to its hook while they are pumped, before the layer turns them into
// messages. One hook per window; null removes it. Called on the video thread.
using SdlEventHook = void (*)(HWND window, const SDL_Event& event, void* context);
void setEventHook(HWND window, SdlEventHook hook, void* context) noexcept;

// What PeekMessageA does before it looks at the queue: SDL events become sent and posted
// messages (and reach the hooks). Does nothing off the video thread.
void pumpEvents() noexcept;
// Waits up to `milliseconds` for an SDL event or a message posted to the calling thread.
void waitForEvents(int milliseconds) noexcept;

}  // namespace platform_sdl
