// The page's backend of the core's windows and messages: every top-level window draws on the
// one canvas and its title is the page's; the event pump returns to the browser after each
// drawn frame; the page going to the background or coming back moves the activation.
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

#include <mmsystem.h>
#include <windows.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>

#include "platform/core/core_input.h"
#include "platform/core/core_window_backend.h"
#include "platform/core/core_windows.h"

namespace platform_web {
namespace {

// The canvas behind each top-level window: a slot whose address is the core's real window.
std::array<bool, 8> gCanvasSlots{};
DWORD gLastError = 0;
// The window that was active when the page went to the background: it is active again when
// the page comes back.
HWND gLastActive = nullptr;

EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });

// DirectInput hears of every change of the active window, before the deactivation watches; a
// page that goes to the background hears no more key releases, so its keys are up.
void activationChanged(HWND active, void*) {
    if (!active) platform_core::allKeysUp();
    platform_core::inputForegroundChanged(active);
}

class WebWindowBackend final : public platform_core::WindowBackend {
public:
    WebWindowBackend() { platform_core::addActivationWatch(activationChanged, nullptr); }

    void* createNative(const CREATESTRUCTA& create) override {
        for (bool& slot : gCanvasSlots) {
            if (slot) continue;
            slot = true;
            listenToPage();
            setPageTitle(create.lpszName ? create.lpszName : "");
            return &slot;
        }
        gLastError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    void destroyNative(void* native) override { *static_cast<bool*>(native) = false; }
    // The canvas shows whatever was drawn last; there is nothing to show or hide.
    void showNative(void*, platform_core::NativeShow) override {}
    void setNativeTitle(void*, const char* title) override { setPageTitle(title); }
    RECT nativePlacement(void*) override {
        int width = 0, height = 0;
        emscripten_get_canvas_element_size(kCanvas, &width, &height);
        return RECT{0, 0, width, height};
    }
    // A page cannot take the keyboard; in a hidden or unfocused page the window just made
    // active goes to the background at once.
    void requestFocus(void* native) override {
        if (!pageShowing()) platform_core::nativeFocusLost(platform_core::windowOfNative(native), nullptr);
    }
    // The page shows a frame and delivers its events only while the code is back in the browser.
    void pumpEvents() override {
        if (framePending()) yieldToPage();
    }
    bool waitForEvents(int) override {
        yieldToPage();
        return true;
    }
    void setLastError(DWORD error) override { gLastError = error; }
    DWORD messageTime() override { return timeGetTime(); }
    POINT cursorPosition() override {
        POINT at{};
        GetCursorPos(&at);
        return at;
    }
    // No keyboard messages come from the page: the programs read their keys through DirectInput.
    platform_core::KeyModifiers keyModifiers() override { return {}; }
};

HWND firstTopLevelWindow() {
    for (HWND top : platform_core::topLevelWindows())
        if (platform_core::nativeWindow(top)) return top;
    return nullptr;
}

}  // namespace

bool isCanvasWindow(HWND window) noexcept {
    return platform_core::isWindow(window) && platform_core::nativeWindow(window) != nullptr;
}

void pageFrontChanged(bool front) noexcept {
    if (front) {
        const HWND window = platform_core::isWindow(gLastActive) ? gLastActive : firstTopLevelWindow();
        if (window) platform_core::nativeFocusGained(window);
        return;
    }
    gLastActive = platform_core::activeWindow();
    if (gLastActive) platform_core::nativeFocusLost(gLastActive, nullptr);
}

}  // namespace platform_web

platform_core::WindowBackend& platform_core::windowBackend() noexcept {
    static platform_web::WebWindowBackend backend;
    return backend;
}

DWORD WINAPI GetLastError() noexcept { return platform_web::gLastError; }

void WINAPI SetLastError(DWORD dwErrCode) noexcept { platform_web::gLastError = dwErrCode; }
