// reportUnsupported: one stderr line per name, under a lock.
#include "platform/core/core_unsupported.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace platform_core {

void reportUnsupported(const char* name) noexcept {
    static std::mutex mutex;
    static std::set<std::string> reported;
    try {
        const std::lock_guard lock(mutex);
        if (reported.insert(name).second) std::fprintf(stderr, "%s is not implemented\n", name);
    } catch (...) {
        // Out of memory while remembering the name: the caller's failure value still tells.
    }
}

}  // namespace platform_core
