// Unsupported calls: reported once by name, then the failure value.
#include "platform/gl/gl_unsupported.h"

#include "platform/core/core_unsupported.h"

namespace platform_gl {

HRESULT unsupported(const char* name, HRESULT result) noexcept {
    platform_core::reportUnsupported(name);
    return result;
}

}  // namespace platform_gl
