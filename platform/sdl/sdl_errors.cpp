// GetLastError/SetLastError and the unsupported() report.
#include "platform/sdl/sdl_errors.h"

#include "platform/core/core_unsupported.h"

namespace {
// Keeps one last-error code per thread; reading leaves it in place, so it stays until SetLastError
// or reportUnsupported overwrites it.
thread_local DWORD lastError = ERROR_SUCCESS;
}

namespace platform_sdl {

void reportUnsupported(const char* name) noexcept {
    platform_core::reportUnsupported(name);
    lastError = ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace platform_sdl

DWORD WINAPI GetLastError() noexcept { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) noexcept { lastError = dwErrCode; }
