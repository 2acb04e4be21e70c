// What the desktop layer's own files share: the hand-offs between SDL's events, the core's
// windows and messages, and input.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <vector>

#include "platform/core/core_messages.h"
#include "platform/core/core_windows.h"
#include "platform/sdl/sdl_windows.h"

namespace platform_sdl {

// The window of ours behind an SDL window id, or null.
HWND windowOfSdlId(Uint32 windowId) noexcept;
using platform_core::activeWindow;
using platform_core::keyboardTarget;
using platform_core::postInput;
using platform_core::topLevelWindows;

// Calls the hooks of setEventHook that want the event (windowId 0: every hook).
void callEventHooks(const SDL_Event& event, Uint32 windowId);

// SDL's window events (focus, minimise, size, move, close) as Windows sends them.
void handleWindowEvent(const SDL_WindowEvent& event) noexcept;
// Asks the X server for the keyboard and waits (briefly) until SDL reports it.
void requestInputFocus(SDL_Window* window) noexcept;

// Input: the SDL event watch feeds the keyboard and mouse snapshots; DirectInput hears of
// every change of the active window (its foreground devices lose their input on it).
void installInputWatch() noexcept;
void inputForegroundChanged(HWND active) noexcept;
void setMouseCaptured(bool captured) noexcept;
bool mouseCaptured() noexcept;

// From then on an X error is written to stderr and the program goes on; Xlib's own handler
// would end it. Called once SDL's X11 driver is up, so that it replaces SDL's, which passes
// errors on to Xlib's.
void installXErrorHandler() noexcept;
// The socket of the X connection that SDL reads for `window`'s events, or -1 where SDL video
// is not on X11.
int xConnectionOf(SDL_Window* window) noexcept;
// Waits up to `milliseconds` for the X server to send something on that socket.
void waitForXInput(int connection, int milliseconds) noexcept;

// MessageBoxA's box as a dialog of the layer's own dialog manager: the button pressed, or 0
// when the dialog could not be shown.
int showBoxAsDialog(HWND owner, const char* caption, const char* text, UINT type);

}  // namespace platform_sdl
