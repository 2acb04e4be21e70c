// The device's window system in a browser: the page's canvas as the one display and window,
// WebGL 2 through Emscripten's html5.h as its OpenGL ES 3.0 context.
#include "platform/gl/gl_host.h"

#include "platform/web/web_link.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <cstring>

namespace platform_gl {

namespace {

HWND handle(HostWindow* window) { return reinterpret_cast<HWND>(window); }

int gDisplayWidth = 0, gDisplayHeight = 0;

// The frame clock of the page is the display's refresh; browsers run it at 60 Hz.
constexpr UINT kPageRefreshRate = 60;

// The probe runs on the canvas itself: a page has no hidden windows to make.
HostWindow* const kProbeWindow = reinterpret_cast<HostWindow*>(1);

// A canvas has one WebGL context for its life: the probe's is the device's, and it is never
// deleted (deleting it would also drop the page's event handlers on the canvas).
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gContext = 0;

}  // namespace

bool openHost(std::string& failure) noexcept {
    if (emscripten_get_canvas_element_size(platform_web::kCanvas, &gDisplayWidth, &gDisplayHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        gDisplayWidth <= 0 || gDisplayHeight <= 0) {
        failure = "no canvas on the page";
        return false;
    }
    return true;
}

void closeHost() noexcept {}

std::vector<GlDisplay> hostDisplays() {
    return {{0, "the page", 0, 0, gDisplayWidth, gDisplayHeight,
             {UINT(gDisplayWidth), UINT(gDisplayHeight), kPageRefreshRate, D3DFMT_X8R8G8B8}}};
}

bool displayBounds(int display, int& x, int& y, int& width, int& height) noexcept {
    if (display != 0) return false;
    x = 0, y = 0, width = gDisplayWidth, height = gDisplayHeight;
    return true;
}

HostWindow* hostWindowOf(HWND window) noexcept {
    return platform_web::isCanvasWindow(window) ? reinterpret_cast<HostWindow*>(window) : nullptr;
}

unsigned hostWindowId(HostWindow*) noexcept { return 0; }

bool hostWindowExists(HostWindow* window, unsigned) noexcept { return platform_web::isCanvasWindow(handle(window)); }

void drawableSize(HostWindow*, int& width, int& height) noexcept {
    emscripten_get_canvas_element_size(platform_web::kCanvas, &width, &height);
}

void windowPosition(HostWindow*, int& x, int& y) noexcept { x = 0, y = 0; }

bool windowShowing(HostWindow* window) noexcept {
    return platform_web::isCanvasWindow(handle(window)) && platform_web::pageShowing();
}

// The canvas is the whole display already; the page scales it to fit.
void placeFullScreen(HostWindow*, int) noexcept {}

// The page presents at its own frame clock.
void setSwapInterval(int) noexcept {}

// The browser shows the canvas when the code returns to it.
void swapBuffers(HostWindow*) noexcept { platform_web::framePresented(); }

void restWhileLost() noexcept { platform_web::yieldToPage(); }

bool watchHiding(HostWindow*, HostWatch, void*) noexcept {
    // A hidden tab is the page going to the background: watchDeactivation hears it.
    return true;
}

void unwatchHiding(HostWatch, void*) noexcept {}

bool watchDeactivation(HostWatch deactivated, void* context) noexcept {
    return platform_web::addDeactivationWatch(deactivated, context);
}

void unwatchDeactivation(HostWatch deactivated, void* context) noexcept {
    platform_web::removeDeactivationWatch(deactivated, context);
}

void* createHostContext(HostWindow*, GlApi api, std::string& failure) noexcept {
    if (api == GlApi::Core33) {
        failure = "a browser offers WebGL 2, OpenGL ES 3.0, only";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the device draws into its own framebuffers
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // the front buffer stays readable
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    if (gContext <= 0) gContext = emscripten_webgl_create_context(platform_web::kCanvas, &attributes);
    if (gContext <= 0) {
        failure = "no WebGL 2 context on the canvas";
        return nullptr;
    }
    emscripten_webgl_make_context_current(gContext);
    return reinterpret_cast<void*>(gContext);
}

void deleteHostContext(void*) noexcept {}

void makeHostCurrent(HostWindow*, void* context) noexcept {
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(reinterpret_cast<std::intptr_t>(context)));
}

void* currentHostContext() noexcept {
    return reinterpret_cast<void*>(std::intptr_t(emscripten_webgl_get_current_context()));
}

HostWindow* createProbeWindow(std::string&) noexcept { return kProbeWindow; }

void destroyProbeWindow(HostWindow*) noexcept {}

bool hasGlExtension(const char* name) noexcept {
    // WebGL names its extensions without the GL_ prefix, and enables each on request.
    const char* bare = std::strncmp(name, "GL_", 3) == 0 ? name + 3 : name;
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), bare) == EM_TRUE;
}

int glVersion() noexcept { return 30; }

}  // namespace platform_gl
