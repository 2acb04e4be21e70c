// X errors: each is written to stderr and the program goes on, never ends through Xlib's exit.
#include <X11/Xlib.h>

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

}  // namespace platform_sdl
