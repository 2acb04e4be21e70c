// The SDL backend of the core's windows: real windows made, shown, moved and focused through
// SDL, SDL's window events handed to the core, and the links the device and the dialog
// manager use.
#include "platform/sdl/sdl_windows.h"

#include <SDL.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/core/core_window_backend.h"
#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_window_link.h"

#include <mmsystem.h>

namespace platform_sdl {
namespace {

// The wait must outlast the 200 ms in which SDL may still hold a focus event back; a shorter limit
// would end before the flag can change.
constexpr int kFocusWaitMilliseconds = 600;  // SDL's X11 backend holds focus events 200 ms

// The core keeps the window as an untyped pointer, so this cast holds only for pointers that came
// from createNative; null stays null.
SDL_Window* asSdl(void* native) { return static_cast<SDL_Window*>(native); }

// A window needs no OpenGL: where the display has none (an X server without GLX, no libGL),
// windows are made without it, and the device or the dialog that wants it says why it failed.
bool openGlRefused = false;  // video thread only

// Tries with OpenGL first and, on failure, once more without it. The first failure sets
// openGlRefused, so later windows skip the OpenGL attempt for the rest of the run. Null means that
// the plain attempt failed too.
SDL_Window* createSdlWindow(const CREATESTRUCTA& cs) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (cs.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    // WS_CAPTION is two bits, so the whole mask is compared: WS_POPUP with WS_BORDER alone still
    // counts as having no caption and becomes borderless. Without WS_POPUP the window keeps its
    // frame.
    if ((cs.style & WS_CAPTION) != WS_CAPTION && (cs.style & WS_POPUP)) flags |= SDL_WINDOW_BORDERLESS;
    const int x = cs.x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.x;
    // A default x makes y default as well, whatever y holds: x = CW_USEDEFAULT with y = 5 leaves
    // both to SDL. A default y alone leaves x as given.
    const int y = cs.y == CW_USEDEFAULT || cs.x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.y;
    const char* title = cs.lpszName ? cs.lpszName : "";
    if (!openGlRefused) {
        if (SDL_Window* sdl = SDL_CreateWindow(title, x, y, cs.cx, cs.cy, flags | SDL_WINDOW_OPENGL)) return sdl;
        std::fprintf(stderr, "CreateWindowExA: windows are made without OpenGL: %s\n", SDL_GetError());
        openGlRefused = true;
    }
    SDL_Window* sdl = SDL_CreateWindow(title, x, y, cs.cx, cs.cy, flags);
    if (!sdl) std::fprintf(stderr, "CreateWindowExA: %s\n", SDL_GetError());
    return sdl;
}

// One hook with its context per window; the map is touched only with the mutex held.
struct Links {
    std::mutex mutex;
    struct Hook {
        SdlEventHook hook = nullptr;
        void* context = nullptr;
    };
    std::map<HWND, Hook> hooks;
};

Links& links() {
    static Links* l = new Links;  // outlives every static destructor that might touch windows
    return *l;
}

// DirectInput hears of every change of the active window, before the deactivation watches.
void activationChanged(HWND active, void*) { inputForegroundChanged(active); }

// The core calls in through this class for native work, while SDL's events travel the other way,
// through handleWindowEvent.
class SdlWindowBackend final : public platform_core::WindowBackend {
public:
    SdlWindowBackend() { platform_core::addActivationWatch(activationChanged, nullptr); }

    void* createNative(const CREATESTRUCTA& create) override {
        // videoReady comes first because its first use makes the calling thread the video thread,
        // which onVideoThread then tests.
        if (!videoReady() || !onVideoThread()) {
            SetLastError(ERROR_DEVICE_NOT_CONNECTED);
            return nullptr;
        }
        SDL_Window* sdl = createSdlWindow(create);
        if (!sdl) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return sdl;
    }
    void destroyNative(void* native) override { SDL_DestroyWindow(asSdl(native)); }
    void showNative(void* native, platform_core::NativeShow how) override {
        using platform_core::NativeShow;
        switch (how) {
        case NativeShow::Hide: SDL_HideWindow(asSdl(native)); break;
        case NativeShow::Show: SDL_ShowWindow(asSdl(native)); break;
        case NativeShow::Minimize: SDL_MinimizeWindow(asSdl(native)); break;
        case NativeShow::Maximize: SDL_MaximizeWindow(asSdl(native)); break;
        case NativeShow::Restore: SDL_RestoreWindow(asSdl(native)); break;
        }
    }
    void setNativeTitle(void* native, const char* title) override { SDL_SetWindowTitle(asSdl(native), title); }
    // Position and size are both those of the client area, without the frame: a 640x480 window at
    // (100, 50) gives {100, 50, 740, 530}.
    RECT nativePlacement(void* native) override {
        int width = 0, height = 0, x = 0, y = 0;
        SDL_GetWindowSize(asSdl(native), &width, &height);
        SDL_GetWindowPosition(asSdl(native), &x, &y);
        return RECT{x, y, x + width, y + height};
    }
    void requestFocus(void* native) override { requestInputFocus(asSdl(native)); }
    // The qualified name reaches the layer's pump; a bare pumpEvents() would call this method
    // again without end.
    void pumpEvents() override { platform_sdl::pumpEvents(); }
    bool waitForEvents(int milliseconds) override {
        platform_sdl::waitForEvents(milliseconds);
        // True whether something arrived or the time ran out, so the result does not tell which.
        return true;
    }
    void setLastError(DWORD error) override { SetLastError(error); }
    DWORD messageTime() override { return timeGetTime(); }
    POINT cursorPosition() override { return platform_sdl::cursorPosition(); }
    platform_core::KeyModifiers keyModifiers() override {
        // SDL's keyboard state is read on the video thread only; other threads see no modifier
        // held.
        const SDL_Keymod mod = onVideoThread() ? SDL_GetModState() : KMOD_NONE;
        return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CAPS) != 0, (mod & KMOD_CTRL) != 0};
    }
};

}  // namespace

HWND windowOfSdlId(Uint32 windowId) noexcept {
    // SDL numbers its windows from 1; 0 marks an event that belongs to no window.
    if (windowId == 0) return nullptr;
    return platform_core::windowOfNative(SDL_GetWindowFromID(windowId));
}

void setEventHook(HWND window, SdlEventHook hook, void* context) noexcept {
    if (!platform_core::isWindow(window)) return;
    const std::lock_guard lock(links().mutex);
    // A second hook for the same window replaces the first together with its context.
    if (hook)
        links().hooks[window] = {hook, context};
    else
        links().hooks.erase(window);
}

// The hooks are copied under the lock and called after it is released, because a hook may call
// setEventHook, which takes the same non-recursive mutex and changes the map.
void callEventHooks(const SDL_Event& event, Uint32 windowId) {
    std::vector<std::pair<HWND, Links::Hook>> due;
    {
        const std::lock_guard lock(links().mutex);
        for (const auto& [window, hook] : links().hooks) due.emplace_back(window, hook);
    }
    for (const auto& [window, hook] : due) {
        // Looked up just before each call, so a window that an earlier hook destroyed in this
        // round is passed over.
        SDL_Window* sdl = sdlWindowFromHwnd(window);
        // With hooks on SDL windows 1 and 2, an event for 2 reaches only the second, and one with
        // id 0 reaches both.
        if (sdl && (windowId == 0 || SDL_GetWindowID(sdl) == windowId)) hook.hook(window, event, hook.context);
    }
}

// Asks for the focus and waits until SDL reports it, or until the time is up: a window manager may
// refuse, so callers cannot take the focus for granted on return.
void requestInputFocus(SDL_Window* window) noexcept {
    if (!window || !onVideoThread()) return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    // Pumping here only lets SDL read the X events; they stay queued for PeekMessageA.
    const Uint32 start = SDL_GetTicks();
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 is 16
    // ms.
    while (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) &&
           SDL_GetTicks() - start < kFocusWaitMilliseconds) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) noexcept {
    const HWND window = windowOfSdlId(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        platform_core::nativeFocusGained(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // SDL may already know which window has the keyboard now. Null tells the core that none of
        // the program's own windows took it.
        SDL_Window* keyboard = SDL_GetKeyboardFocus();
        platform_core::nativeFocusLost(window, keyboard ? windowOfSdlId(SDL_GetWindowID(keyboard)) : nullptr);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        platform_core::nativeMinimized(window);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        platform_core::nativeRestored(window, event.event == SDL_WINDOWEVENT_MAXIMIZED);
        break;
    // SDL sends SIZE_CHANGED for every change of size, including those the program makes itself,
    // while RESIZED covers only changes from outside.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
        platform_core::nativeMoved(window);
        break;
    // SDL only reports the request and leaves the window in place; what follows is up to the core.
    case SDL_WINDOWEVENT_CLOSE:
        platform_core::nativeCloseAsked(window);
        break;
    default:
        break;
    }
}

}  // namespace platform_sdl

platform_core::WindowBackend& platform_core::windowBackend() noexcept {
    // Built on the first call, which is also when the DirectInput activation watch is registered,
    // and only once.
    static platform_sdl::SdlWindowBackend backend;
    return backend;
}

using namespace platform_sdl;

SDL_Window* sdlWindowFromHwnd(HWND window) noexcept { return asSdl(platform_core::nativeWindow(window)); }
