// The links between the desktop layer and the OpenGL device: the SDL window behind an HWND,
// the word that the program went to the background, and whether a window manager runs.
#pragma once

#include <windows.h>

#include "platform/core/core_windows.h"

struct SDL_Window;

// The SDL window of a window made by CreateWindowExA, or null for any other handle. Such a
// window is created with SDL_WINDOW_OPENGL, so the device can make its context on it, unless
// the display has no OpenGL: then it has no such flag, and a context cannot be made on it. Focus and
// minimised state are read from the SDL window's flags, whether the program is in front from
// GetForegroundWindow.
SDL_Window* sdlWindowFromHwnd(HWND window) noexcept;

// Called, before any window hears WM_ACTIVATEAPP, whenever the program goes to the background
// (core_windows.h): one watch per device.
using platform_core::addDeactivationWatch;
using platform_core::removeDeactivationWatch;

// Whether a window manager runs on the window's screen; true off X11, where it cannot be told.
bool windowManagerRunning(SDL_Window* window) noexcept;
