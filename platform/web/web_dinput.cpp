// DirectInput 8 in a page: the platform's one DirectInput, over the core's windows and the
// pointer lock of the canvas.
#include "platform/core/core_input.h"
#include "platform/core/core_windows.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

namespace platform_web {
namespace {

class WebInputBackend final : public platform_core::InputBackend {
public:
    HWND topLevelWindow(HWND window) noexcept override { return platform_core::topLevelWindow(window); }
    bool inForeground(HWND window) noexcept override { return window && platform_core::activeWindow() == window; }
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
