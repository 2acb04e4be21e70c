// The one link between the desktop layer and the OpenGL device: the SDL window behind an HWND.
#pragma once

#include <windows.h>

struct SDL_Window;

// The SDL window of a window made by CreateWindowExA, or null for any other handle. Every such
// window is created with SDL_WINDOW_OPENGL, so the device can make its context on it. Focus and
// minimised state are read from the SDL window's flags.
SDL_Window* sdlWindowFromHwnd(HWND window) noexcept;
