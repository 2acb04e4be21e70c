// The device's window system on the desktop: SDL's displays, windows and contexts.
#include "platform/gl/gl_host.h"

#include "platform/sdl/sdl_window_link.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>

namespace platform_gl {

namespace {

// Puts the device's host interface on top of SDL, with epoxy answering questions about the GL
// context. A HostWindow here is only an SDL_Window pointer under another type, cast back and forth
// and never dereferenced as itself. openHost starts SDL's video subsystem, which the display,
// window and context calls rely on. Two pieces of state are shared: the table of hiding watches,
// filled by watchHiding and read from SDL's event callback, and the window and context that
// createProbeWindow remembers for destroyProbeWindow.
SDL_Window* sdl(HostWindow* window) { return reinterpret_cast<SDL_Window*>(window); }
HostWindow* host(SDL_Window* window) { return reinterpret_cast<HostWindow*>(window); }

// Anything but the two 16-bit layouts, an unknown format included, is reported as 32-bit X8R8G8B8.
D3DFORMAT formatOf(Uint32 sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    default: return D3DFMT_X8R8G8B8;
    }
}

// Keyed by window ID because that is what SDL's events carry. A null `hidden` marks a free slot.
struct HidingWatch {
    Uint32 windowId = 0;
    HostWatch hidden = nullptr;
    void* context = nullptr;
};
std::array<HidingWatch, 8> gHidingWatches{};

// SDL runs an event watch as the event is queued, not when the program polls it, so a callback can
// run inside any call that pumps events. SDL ignores the value returned by a watch.
int hearWindowEvent(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 0;
    if (event->window.event != SDL_WINDOWEVENT_MINIMIZED && event->window.event != SDL_WINDOWEVENT_HIDDEN) return 0;
    for (const HidingWatch& watch : gHidingWatches)
        if (watch.hidden && watch.windowId == event->window.windowID) watch.hidden(watch.context);
    return 0;
}

}  // namespace

bool openHost(std::string& failure) noexcept {
    // SDL counts these initialisations, so each success needs its own closeHost.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    failure = std::string("no display: ") + SDL_GetError();
    return false;
}

void closeHost() noexcept { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

std::vector<GlDisplay> hostDisplays() {
    std::vector<GlDisplay> displays;
    // Negative on failure: the loop then does not run and the list is empty.
    const int count = SDL_GetNumVideoDisplays();
    for (int display = 0; display < count; ++display) {
        SDL_DisplayMode mode;
        SDL_Rect bounds;
        // A display that fails either query is skipped, yet the others keep SDL's index: if
        // display 1 of 0, 1, 2 fails, the list holds 0 and 2. Use the stored index, not the
        // position in the list, for displayBounds and placeFullScreen.
        if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || SDL_GetDisplayBounds(display, &bounds) != 0) continue;
        const char* name = SDL_GetDisplayName(display);
        // A refresh rate of 0 means unspecified; the clamp keeps a negative one from wrapping to a
        // huge UINT.
        displays.push_back({display, name ? name : "", bounds.x, bounds.y, bounds.w, bounds.h,
                            {UINT(mode.w), UINT(mode.h), UINT(std::max(mode.refresh_rate, 0)), formatOf(mode.format)}});
    }
    return displays;
}

// On failure the outputs keep what the caller put in them.
bool displayBounds(int display, int& x, int& y, int& width, int& height) noexcept {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    x = bounds.x, y = bounds.y, width = bounds.w, height = bounds.h;
    return true;
}

HostWindow* hostWindowOf(HWND window) noexcept { return host(sdlWindowFromHwnd(window)); }

unsigned hostWindowId(HostWindow* window) noexcept { return SDL_GetWindowID(sdl(window)); }

// SDL looks the ID up among its live windows and the pointer is only compared, so a pointer to a
// destroyed window can be passed. A later window at the same address has another ID and does not
// match.
bool hostWindowExists(HostWindow* window, unsigned id) noexcept { return SDL_GetWindowFromID(id) == sdl(window); }

// In pixels, which on a high-DPI display can be more than the window's size in screen units.
void drawableSize(HostWindow* window, int& width, int& height) noexcept {
    SDL_GL_GetDrawableSize(sdl(window), &width, &height);
}

void windowPosition(HostWindow* window, int& x, int& y) noexcept { SDL_GetWindowPosition(sdl(window), &x, &y); }

bool windowShowing(HostWindow* window) noexcept {
    const Uint32 flags = SDL_GetWindowFlags(sdl(window));
    return (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void placeFullScreen(HostWindow* window, int display) noexcept {
    // The desktop's own mode: the picture is scaled.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(sdl(window), bounds.x, bounds.y);
        SDL_SetWindowSize(sdl(window), bounds.w, bounds.h);
    }
    // SDL asks the window manager for the switch, then waits 100 ms for an answer that
    // never comes where none runs: there the move and the resize above are the switch.
    if (windowManagerRunning(sdl(window))) SDL_SetWindowFullscreen(sdl(window), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void setSwapInterval(int interval) noexcept { SDL_GL_SetSwapInterval(interval); }

void swapBuffers(HostWindow* window) noexcept { SDL_GL_SwapWindow(sdl(window)); }

// Ten milliseconds hold a polling loop to about 100 passes a second.
void restWhileLost() noexcept { SDL_Delay(10); }

bool watchHiding(HostWindow* window, HostWatch hidden, void* context) noexcept {
    auto free = std::find_if(gHidingWatches.begin(), gHidingWatches.end(), [](const HidingWatch& w) { return !w.hidden; });
    if (free == gHidingWatches.end()) return false;
    // Brings waiting system events into the queue while the new slot is still empty, so an earlier
    // minimise does not reach this watch.
    SDL_PumpEvents();
    // One SDL watch serves the whole table, so it is added only for the first entry; a second
    // would call each callback twice per event.
    if (std::none_of(gHidingWatches.begin(), gHidingWatches.end(), [](const HidingWatch& w) { return w.hidden; }))
        SDL_AddEventWatch(&hearWindowEvent, nullptr);
    *free = {SDL_GetWindowID(sdl(window)), hidden, context};
    return true;
}

void unwatchHiding(HostWatch hidden, void* context) noexcept {
    // Matches callback and context but not the window, so a pair registered for several windows is
    // dropped from all of them.
    for (HidingWatch& watch : gHidingWatches)
        if (watch.hidden == hidden && watch.context == context) watch = {};
    if (std::none_of(gHidingWatches.begin(), gHidingWatches.end(), [](const HidingWatch& w) { return w.hidden; }))
        SDL_DelEventWatch(&hearWindowEvent, nullptr);
}

bool watchDeactivation(HostWatch deactivated, void* context) noexcept {
    return addDeactivationWatch(deactivated, context);
}

void unwatchDeactivation(HostWatch deactivated, void* context) noexcept {
    removeDeactivationWatch(deactivated, context);
}

void* createHostContext(HostWindow* window, GlApi api, std::string& failure) noexcept {
    // Only the context attributes: the pixel format belongs to the window, chosen when the
    // desktop layer created it.
    const bool es = api != GlApi::Core33;
    // SDL keeps these attributes globally and reads them at creation, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    const char* name = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    SDL_GLContext context = SDL_GL_CreateContext(sdl(window));
    if (!context) {
        failure = std::string("no ") + name + " context: " + SDL_GetError();
        return nullptr;
    }
    // epoxy reports on the current context, which SDL has just made this one. The kind must match
    // and the version may be higher: 46 passes for a 3.3 core request, 32 for ES 3.0, but a
    // desktop context is refused when ES was asked for.
    if (epoxy_is_desktop_gl() == es || epoxy_gl_version() < (es ? 30 : 33)) {
        failure = std::string("the context is older than ") + name;
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // What a browser fixes where ES leaves a choice: it restarts strips at the highest index of
    // the index type and offers no way to stop it.
    if (api == GlApi::WebGl2) glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    return context;
}

void deleteHostContext(void* context) noexcept { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }

void makeHostCurrent(HostWindow* window, void* context) noexcept {
    SDL_GL_MakeCurrent(sdl(window), static_cast<SDL_GLContext>(context));
}

void* currentHostContext() noexcept { return SDL_GL_GetCurrentContext(); }

namespace {
// Room for one probe at a time: a second createProbeWindow before the removal would overwrite what
// is to be restored.
SDL_Window* gProbePreviousWindow = nullptr;
SDL_GLContext gProbePreviousContext = nullptr;
}  // namespace

// Remembers the current pair first, since creating a context on the probe window replaces it.
// Returns null with the reason when SDL makes no window.
HostWindow* createProbeWindow(std::string& failure) noexcept {
    gProbePreviousWindow = SDL_GL_GetCurrentWindow();
    gProbePreviousContext = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) failure = std::string("no OpenGL window: ") + SDL_GetError();
    return host(window);
}

// Removes only the window; a context made on it is the caller's to delete. With no context current
// beforehand, nothing is restored.
void destroyProbeWindow(HostWindow* window) noexcept {
    SDL_DestroyWindow(sdl(window));
    if (gProbePreviousContext) SDL_GL_MakeCurrent(gProbePreviousWindow, gProbePreviousContext);
}

// Asks about the current context, so one must be current; the same holds for glVersion.
bool hasGlExtension(const char* name) noexcept { return epoxy_has_gl_extension(name); }

int glVersion() noexcept { return epoxy_gl_version(); }

}  // namespace platform_gl
