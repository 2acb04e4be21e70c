// SDL video, started once by the first entry point that needs a display.
#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl/sdl_internal.h"

namespace platform_sdl {
namespace {
bool started = false;
std::thread::id videoThread;
char failure[512] = "";

// SDL's drivers that show nothing: it falls back to them when it finds no display.
bool showsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Whether SDL_VIDEODRIVER (one name, or several separated by commas) names the driver.
bool askedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) return false;
    std::string names = asked;
    for (char& c : names) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t start = 0, end; start <= names.size(); start = end + 1) {
        end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        if (names.compare(start, end - start, driver) == 0) return true;
    }
    return false;
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void refuseDriver(const char* driver) {
    const char* display = variable("DISPLAY");
    const char* wayland = variable("WAYLAND_DISPLAY");
    std::snprintf(failure, sizeof failure,
                  "No display for the program's windows: %s%s%s, %s%s%s; SDL offered only its \"%s\" driver, "
                  "which shows nothing (SDL_VIDEODRIVER=%s asks for it)",
                  display ? "the X display \"" : "DISPLAY is not set", display ? display : "",
                  display ? "\" cannot be opened" : "", wayland ? "the Wayland display \"" : "WAYLAND_DISPLAY is not set",
                  wayland ? wayland : "", wayland ? "\" cannot be opened" : "", driver, driver);
}

void start() {
    // A Windows GUI program has no console signals; Ctrl+C in a terminal ends it as usual.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window goes to the task bar when it loses the keyboard, as a
    // full-screen Direct3D program does; its device sees the loss through SIZE_MINIMIZED.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    // Closing the last window is the program's business (WM_CLOSE), not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::snprintf(failure, sizeof failure, "No display for the program's windows: %s", SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    driver = driver ? driver : "";
    // Without a display the programs would run unseen for ever, the game at full speed.
    if (showsNothing(driver) && !askedFor(driver)) {
        refuseDriver(driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    if (std::strcmp(driver, "x11") == 0) installXErrorHandler();
    started = true;
    videoThread = std::this_thread::get_id();
    installInputWatch();
}

}  // namespace

bool videoReady() noexcept {
    static std::once_flag once;
    std::call_once(once, start);
    return started;
}

const char* videoFailure() noexcept { return failure; }

bool onVideoThread() noexcept { return started && std::this_thread::get_id() == videoThread; }

}  // namespace platform_sdl
