// The links between the web desktop layer and the OpenGL device: the canvas behind the game
// window, whether the page shows it, the word that a frame went to the page, and the watches
// that hear the page go to the background.
#pragma once

#include <windows.h>

#include "platform/core/core_windows.h"

namespace platform_web {

// The CSS selector of the one canvas every window of the program draws on.
inline constexpr const char* kCanvas = "#canvas";

// A window made by CreateWindowExA that still exists: it draws on the canvas.
bool isCanvasWindow(HWND window) noexcept;
// The page is visible and has the keyboard.
bool pageShowing() noexcept;
// A frame was handed to the page: the next look at the message queue returns to the browser
// until its next animation frame, so that the page shows it and its events come in.
void framePresented() noexcept;
// Returns to the browser until its next animation frame (the game's loop never returns).
void yieldToPage() noexcept;

// Called whenever the page goes to the background (hidden tab, focus to another window):
// the core's watches (core_windows.h).
using platform_core::addDeactivationWatch;
using platform_core::removeDeactivationWatch;

}  // namespace platform_web
