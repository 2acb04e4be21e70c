// DirectInput 8 in a page: the platform's one DirectInput, over the core's windows and the
// pointer lock of the canvas.
#include "platform/core/core_input.h"
#include "platform/core/core_window_input.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

namespace platform_web {
namespace {

class WebInputBackend final : public platform_core::CoreWindowsInputBackend {
public:
    void captureMouse(bool captured) noexcept override { setMouseCaptured(captured); }
};

}  // namespace
}  // namespace platform_web

platform_core::InputBackend& platform_core::inputBackend() noexcept {
    static platform_web::WebInputBackend backend;
    return backend;
}
