// The SDL event pump that feeds the core's message queues: SDL's keyboard, mouse and window
// events as the messages Windows posts, and the wait for the next event.
#include <SDL.h>
#include <mmsystem.h>
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window_link.h"

namespace platform_sdl {
namespace {

constexpr UINT kWmMButtonDown = 0x0207;
constexpr UINT kWmMButtonUp = 0x0208;
constexpr WPARAM kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08,
                 kMkMButton = 0x10;
constexpr BYTE kVkF10 = 0x79;
constexpr int kVideoWaitSliceMilliseconds = 4;
constexpr int kServerWaitSliceMilliseconds = 50;  // how late a message from another thread may be

Uint32 sdlWindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

// Buttons and modifiers as of the event being translated (SDL's own state is already that of
// the last event read from the X server). Video thread only.
WPARAM buttonKeys = 0;
Uint16 modifiers = KMOD_NONE;

WPARAM mouseKeys() {
    return buttonKeys | (modifiers & KMOD_SHIFT ? kMkShift : 0) | (modifiers & KMOD_CTRL ? kMkControl : 0);
}

WPARAM buttonKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return kMkLButton;
    case SDL_BUTTON_RIGHT: return kMkRButton;
    case SDL_BUTTON_MIDDLE: return kMkMButton;
    default: return 0;
    }
}

void postKey(const SDL_KeyboardEvent& event) {
    modifiers = event.keysym.mod;
    const SdlKey* key = findKey(event.keysym.scancode);
    HWND target = keyboardTarget();
    if (!target) target = windowOfSdlId(event.windowID);
    if (!key || !target) return;
    const bool down = event.state == SDL_PRESSED;
    const bool alt = (event.keysym.mod & KMOD_ALT) || key->vk == 0x12;
    const LPARAM lParam = static_cast<LPARAM>(
        1u | static_cast<DWORD>(key->dik & 0x7f) << 16 | (key->dik & 0x80 ? 1u << 24 : 0u) |
        (alt ? 1u << 29 : 0u) | (!down || event.repeat ? 1u << 30 : 0u) | (down ? 0u : 1u << 31));
    const bool system = alt || key->vk == kVkF10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    postInput(target, message, key->vk, lParam);
}

void postMouse(const SDL_Event& event) {
    const HWND window = windowOfSdlId(sdlWindowIdOf(event));
    if (!window) return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        postInput(window, WM_MOUSEMOVE, mouseKeys(), MAKELPARAM(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        buttonKeys = down ? buttonKeys | buttonKey(event.button.button) : buttonKeys & ~buttonKey(event.button.button);
        UINT message = 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? kWmMButtonDown : kWmMButtonUp; break;
        default: return;
        }
        postInput(window, message, mouseKeys(), MAKELPARAM(event.button.x, event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        const POINT at = cursorPosition();
        const HWND target = keyboardTarget() ? keyboardTarget() : window;
        postInput(target, WM_MOUSEWHEEL, MAKEWPARAM(mouseKeys(), static_cast<SHORT>(notches * 120)),
                  MAKELPARAM(at.x, at.y));
        break;
    }
    default:
        break;
    }
}

void translate(const SDL_Event& event) {
    callEventHooks(event, sdlWindowIdOf(event));
    switch (event.type) {
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        postKey(event.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        postMouse(event);
        break;
    default:
        break;  // SDL_QUIT among them: closing is the windows' business (WM_CLOSE)
    }
}

}  // namespace

void pumpEvents() noexcept {
    if (!onVideoThread()) return;
    try {
        // Reading the X server costs a round trip; the game looks at its queue thousands of
        // times a second, so the server is read at most once a millisecond. Events already in
        // SDL's queue (pushed ones among them) are taken on every call.
        static Uint64 lastRead = 0;
        const Uint64 now = SDL_GetTicks64();
        if (now != lastRead) {
            lastRead = now;
            SDL_PumpEvents();
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) translate(event);
    } catch (...) {
        // Out of memory while translating: the events already taken are lost.
    }
}

// The X connection SDL reads events from, found through the first window that has one; -1
// until then, or where SDL video is not on X11.
int serverConnection() {
    static int connection = -1;
    if (connection >= 0) return connection;
    for (HWND top : topLevelWindows())
        if ((connection = xConnectionOf(sdlWindowFromHwnd(top))) >= 0) break;
    return connection;
}

// SDL's own wait is not used: while SDL_WaitEventTimeout waits, each event it reads sends a
// wake-up over a second X connection to the newest window, and that request can reach the
// server after the window is gone (a box just dismissed), which is a BadWindow error. The
// video thread waits for the X server's socket itself, in slices, so that messages from other
// threads are seen too; without an X connection it looks at SDL's events every few ms.
void waitForEvents(int milliseconds) noexcept {
    const bool video = onVideoThread();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    for (;;) {
        if (video) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                          std::chrono::milliseconds(1);
        const int connection = video ? serverConnection() : -1;
        if (connection >= 0) {
            if (platform_core::messagesPending()) return;
            waitForXInput(connection, static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                          left.count(), kServerWaitSliceMilliseconds)));
            continue;
        }
        const auto slice = video ? std::min(left, std::chrono::milliseconds(kVideoWaitSliceMilliseconds)) : left;
        if (platform_core::waitForMessages(static_cast<int>(slice.count()))) return;
    }
}

}  // namespace platform_sdl
