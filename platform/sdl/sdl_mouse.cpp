// Mouse motion, buttons and wheel from SDL events to DirectInput, ShowCursor's counter, the cursor position and the
// capture of an exclusive mouse (SDL's relative mode).
#include "platform/sdl/sdl_mouse.h"

#include <atomic>
#include <cstdint>

#include "platform/core/core_input.h"
#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"

namespace platform_sdl {
namespace {

constexpr int kWheelDelta = 120;

std::atomic<int> displayCount{0};  // the cursor shows while this is 0 or more
bool captured = false;             // video thread only
POINT capturedPosition{};          // where the hidden pointer is said to be while captured

int buttonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

}  // namespace

void mouseEvent(const SDL_Event& event) noexcept {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        platform_core::mouseMoved(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        platform_core::buttonChanged(buttonIndex(event.button.button), event.button.state == SDL_PRESSED);
        break;
    case SDL_MOUSEWHEEL:
        platform_core::wheelTurned(static_cast<std::int64_t>(event.wheel.y) * kWheelDelta *
                                   (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1));
        break;
    default:
        break;
    }
}

void setMouseCaptured(bool capture) noexcept {
    if (!onVideoThread() || captured == capture) return;
    if (capture) {
        const POINT at = cursorPosition();
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return;
        capturedPosition = at;
    } else {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    captured = capture;
}

bool mouseCaptured() noexcept { return captured; }

POINT cursorPosition() noexcept {
    if (captured) return capturedPosition;
    if (!onVideoThread()) return {};
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        x += left;
        y += top;
    }
    return {x, y};
}

}  // namespace platform_sdl

using namespace platform_sdl;

int WINAPI ShowCursor(BOOL bShow) noexcept {
    const int count = bShow ? ++displayCount : --displayCount;
    if (videoReady() && onVideoThread()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

BOOL WINAPI SetCursorPos(int X, int Y) noexcept {
    if (!videoReady() || !onVideoThread()) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return FALSE;
    }
    // A captured pointer is hidden and its motion is read raw; moving it only moves what
    // GetCursorPos reports, as on Windows under an exclusive mouse.
    if (captured) {
        capturedPosition = {X, Y};
        return TRUE;
    }
    if (SDL_WarpMouseGlobal(X, Y) != 0) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept {
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!videoReady() || !onVideoThread()) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return FALSE;
    }
    if (captured) {
        *lpPoint = capturedPosition;
        return TRUE;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *lpPoint = {x, y};
    return TRUE;
}
