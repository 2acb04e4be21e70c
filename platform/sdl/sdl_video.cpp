// SDL video, started once by the first entry point that needs a display.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_internal.h"

namespace platform_sdl {
namespace {
bool started = false;
std::thread::id videoThread;
}  // namespace

bool videoReady() noexcept {
    static std::once_flag once;
    std::call_once(once, [] {
        // A Windows GUI program has no console signals; Ctrl+C in a terminal ends it as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A full-screen window goes to the task bar when it loses the keyboard, as a
        // full-screen Direct3D program does; its device sees the loss through SIZE_MINIMIZED.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
        // Closing the last window is the program's business (WM_CLOSE), not a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetMainReady();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "No display for the program's windows: %s\n", SDL_GetError());
            return;
        }
        if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
            installXErrorHandler();
        started = true;
        videoThread = std::this_thread::get_id();
        installInputWatch();
    });
    return started;
}

bool onVideoThread() noexcept { return started && std::this_thread::get_id() == videoThread; }

}  // namespace platform_sdl
