// DirectInput 8 on SDL: the keyboard and mouse events of SDL's event watch, the window
// answers and the pointer capture of the desktop layer, under the platform's one DirectInput.
#include <SDL.h>
#include <dinput.h>

#include "platform/core/core_input.h"
#include "platform/core/core_window_input.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_mouse.h"

namespace platform_sdl {
namespace {

class SdlInputBackend final : public platform_core::CoreWindowsInputBackend {
public:
    void captureMouse(bool captured) noexcept override { setMouseCaptured(captured); }
};

// SDL calls a watch as an event is being queued, possibly on another thread, so the snapshots can
// change before the program takes the event from the queue. SDL ignores the return value of a
// watch.
int inputWatch(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        keyboardEvent(event->key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        mouseEvent(*event);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

// Meant to run once: SDL adds another watch on each call, and every event would then be handled
// twice.
void installInputWatch() noexcept { SDL_AddEventWatch(inputWatch, nullptr); }

void inputForegroundChanged(HWND active) noexcept { platform_core::inputForegroundChanged(active); }

}  // namespace platform_sdl

platform_core::InputBackend& platform_core::inputBackend() noexcept {
    static platform_sdl::SdlInputBackend backend;
    return backend;
}
