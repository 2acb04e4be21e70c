// Unsupported calls: one stderr line per name, then the failure value.
#include "platform/gl/gl_unsupported.h"

#include <cstdio>
#include <set>
#include <string>

namespace platform_gl {

HRESULT unsupported(const char* name, HRESULT result) noexcept {
    static std::set<std::string> reported;
    try {
        if (reported.insert(name).second)
            std::fprintf(stderr, "%s is not supported by the OpenGL device\n", name);
    } catch (...) {
        // Out of memory while logging: the failure value still tells the caller.
    }
    return result;
}

}  // namespace platform_gl
