// The X server itself: its errors written down and survived, never Xlib's exit; the wait for
// its events on SDL's connection.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace platform_sdl {
namespace {

// Runs inside Xlib, so it sends no request of its own: the texts come from Xlib's tables.
int reportXError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[80] = "";
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    std::fprintf(stderr, "X error, ignored: %s in request %d.%d%s%s%s on 0x%lx\n", text, error->request_code,
                 error->minor_code, request[0] ? " (" : "", request, request[0] ? ")" : "", error->resourceid);
    return 0;
}

}  // namespace

void installXErrorHandler() noexcept { XSetErrorHandler(&reportXError); }

int xConnectionOf(SDL_Window* window) noexcept {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

void waitForXInput(int connection, int milliseconds) noexcept {
    pollfd readable{connection, POLLIN, 0};
    while (poll(&readable, 1, milliseconds) < 0 && errno == EINTR) {
    }
}

}  // namespace platform_sdl
