// DirectInput 8 in a page: the platform's one DirectInput, over the page's one top-level
// window at a time and the pointer lock of the canvas.
#include "platform/core/core_input.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

namespace platform_web {
namespace {

class WebInputBackend final : public platform_core::InputBackend {
public:
    // Every window of the page is top-level: a canvas has no child windows.
    HWND topLevelWindow(HWND window) noexcept override { return isCanvasWindow(window) ? window : nullptr; }
    bool inForeground(HWND window) noexcept override { return window && GetForegroundWindow() == window; }
    void captureMouse(bool captured) noexcept override { setMouseCaptured(captured); }
};

}  // namespace
}  // namespace platform_web

platform_core::InputBackend& platform_core::inputBackend() noexcept {
    static platform_web::WebInputBackend backend;
    return backend;
}

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                  LPUNKNOWN punkOuter) noexcept {
    return platform_core::createDirectInput(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}
