// GetLastError/SetLastError and the unsupported() report.
#include "platform/sdl/sdl_errors.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

namespace platform_sdl {

void reportUnsupported(const char* name) noexcept {
    static std::mutex mutex;
    static std::set<std::string> reported;
    try {
        const std::lock_guard lock(mutex);
        if (reported.insert(name).second) std::fprintf(stderr, "%s is not implemented\n", name);
    } catch (...) {
        // Out of memory while remembering the name: the error code below still tells.
    }
    lastError = ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace platform_sdl

DWORD WINAPI GetLastError() noexcept { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) noexcept { lastError = dwErrCode; }
