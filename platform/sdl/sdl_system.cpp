// The desktop's size as GetSystemMetrics reports it.
#include <SDL.h>
#include <windows.h>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"

using namespace platform_sdl;

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return unsupported("GetSystemMetrics for a metric other than the screen size", 0);
    SDL_DisplayMode mode{};
    // videoReady goes first because its first call starts SDL video, which the mode query needs;
    // without a display, or if the query fails, the size is 0.
    if (!videoReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return nIndex == SM_CXSCREEN ? mode.w : mode.h;
}
