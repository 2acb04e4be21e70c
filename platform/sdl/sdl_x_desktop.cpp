// The X resources of the window's server, read through SDL's own connection.
#include "platform/sdl/sdl_x_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform_sdl {

std::string xResources(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        const char* resources = XResourceManagerString(info.info.x11.display);
        if (resources) return resources;
    }
#else
    (void)window;
#endif
    return {};
}

}  // namespace platform_sdl
