// Which OpenGL API the programs' contexts are asked to use, read in one place for the
// Direct3D 8 device and the dialogs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform_core {

// OpenGL 3.3 core; OpenGL ES 3.0; or an ES 3.0 context used only as far as WebGL 2 reaches,
// which is what a browser gives and, natively, the browser's device under test.
enum class GlApi : unsigned char { Core33, Es30, WebGl2 };

// ZANDOR_GL=es or ZANDOR_GL=webgl, and always WebGL 2 in a browser; none for "OpenGL 3.3 core
// where it is offered, ES 3.0 otherwise".
inline std::optional<GlApi> requestedGlApi() noexcept {
#ifdef __EMSCRIPTEN__
    return GlApi::WebGl2;
#else
    const char* value = std::getenv("ZANDOR_GL");
    if (!value) return std::nullopt;
    if (std::strcmp(value, "es") == 0) return GlApi::Es30;
    if (std::strcmp(value, "webgl") == 0) return GlApi::WebGl2;
    return std::nullopt;
#endif
}

}  // namespace platform_core
