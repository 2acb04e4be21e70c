// What the dialog manager and the other parts of the desktop layer build on: the layer's
// windows, their SDL events and the event pump. Stable: add to it, do not change it.
//
// The windows' rules and messages are the core's (platform/core/core_windows.h); this layer is
// its backend. Every top-level window made by CreateWindowExA is an SDL window with SDL_WINDOW_OPENGL
// (without it where the display has no OpenGL), hidden until ShowWindow; sdlWindowFromHwnd (sdl_window_link.h) gives it. A WS_CHILD window
// is the layer's own record only (no SDL window): parent, control id (the hMenu value), text,
// style, enable state and window procedure. SendMessageA calls a window's procedure
// synchronously on its own thread; EnableWindow sends WM_ENABLE; SetFocus sends
// WM_KILLFOCUS/WM_SETFOCUS and activates the focus window's top-level window first.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <vector>

#include "platform/core/core_windows.h"

namespace platform_sdl {

// Starts SDL video on first use (on the calling thread, which then is the only one that
// pumps SDL events). False when there is no display; entry points then fail. SDL's drivers
// that show nothing (offscreen, dummy) count as no display unless SDL_VIDEODRIVER names them.
bool videoReady() noexcept;
// Why videoReady is false, as one line for the terminal; empty while it has not failed.
const char* videoFailure() noexcept;
bool onVideoThread() noexcept;

// The core's view of a window (core_windows.h), for the layer's own files.
using platform_core::childWindows;
using platform_core::controlId;
using platform_core::ownerWindow;
using platform_core::parentWindow;
using platform_core::setWindowStyle;
using platform_core::setWindowUserData;
using platform_core::topLevelWindow;
using platform_core::windowStyle;
using platform_core::windowUserData;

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
