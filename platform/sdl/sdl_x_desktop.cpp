// The X resources of the window's server, the Motif hints of a window and whether a window
// manager runs, through SDL's own connection.
#include "platform/sdl/sdl_x_desktop.h"

#include "platform/sdl/sdl_window_link.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform_sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace

std::string xResources(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (x11Info(window, info)) {
        const char* resources = XResourceManagerString(info.info.x11.display);
        if (resources) return resources;
    }
#else
    (void)window;
#endif
    return {};
}

void xSetMotifHints(SDL_Window* window, const SdlMotifHints& hints) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (hints.flags == 0 || !x11Info(window, info)) return;
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // flags, functions, decorations, input mode, status: five longs of format 32.
    long values[5] = {long(hints.flags), long(hints.functions), long(hints.decorations), 0, 0};
    XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values), 5);
    XFlush(display);
#else
    (void)window;
    (void)hints;
#endif
}

}  // namespace platform_sdl

bool windowManagerRunning(SDL_Window* window) noexcept {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!platform_sdl::x11Info(window, info)) return true;
    Display* display = info.info.x11.display;
    XWindowAttributes own{}, root{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &own) ||
        !XGetWindowAttributes(display, own.root, &root))
        return true;
    // Managing windows means redirecting the root window's structure requests, which only one
    // client at a time may select.
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
#else
    (void)window;
    return true;
#endif
}
