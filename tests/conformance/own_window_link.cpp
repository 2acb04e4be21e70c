// The window link while the desktop layer is not part of the build: the cases' HWNDs are their
// SDL windows.
#include "platform/sdl/sdl_window_link.h"

SDL_Window* sdlWindowFromHwnd(HWND window) noexcept { return reinterpret_cast<SDL_Window*>(window); }
