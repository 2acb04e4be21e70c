// The mouse: SDL's motion, button and wheel events passed on to DirectInput, the cursor's
// display counter and position, and the capture that an exclusive mouse holds.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace platform_sdl {

// Motion, a button or the wheel seen through the event watch.
void mouseEvent(const SDL_Event& event) noexcept;

// The pointer in screen coordinates, as the last pumped events left it.
POINT cursorPosition() noexcept;

}  // namespace platform_sdl
