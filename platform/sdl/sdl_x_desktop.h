// What the dialog's window asks of the X server beyond SDL: the desktop's X resources and
// the frame's Motif hints.
#pragma once

#include "platform/sdl/sdl_dialog_frame.h"

#include <string>

struct SDL_Window;

namespace platform_sdl {

// The X resources (RESOURCE_MANAGER) as they were when SDL connected to the window's server;
// empty off X11 or where the desktop set none.
std::string xResources(SDL_Window* window);

// Sets the window's Motif hints in place of SDL's (which say only whether it has a border);
// nothing off X11 or for hints without flags. Window managers read them when the window is
// shown, and most again when they change.
void xSetMotifHints(SDL_Window* window, const SdlMotifHints& hints);

}  // namespace platform_sdl
