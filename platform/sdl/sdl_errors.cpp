// GetLastError and SetLastError: one slot per thread.
#include "platform/sdl/sdl_errors.h"

namespace {
// Keeps one last-error code per thread; reading leaves it in place, so it stays until SetLastError
// or reportUnsupported overwrites it.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError() noexcept { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) noexcept { lastError = dwErrCode; }
