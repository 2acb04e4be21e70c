// What the dialog's window asks of the X server beyond SDL: the desktop's X resources.
#pragma once

#include <string>

struct SDL_Window;

namespace platform_sdl {

// The X resources (RESOURCE_MANAGER) as they were when SDL connected to the window's server;
// empty off X11 or where the desktop set none.
std::string xResources(SDL_Window* window);

}  // namespace platform_sdl
