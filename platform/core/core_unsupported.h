// The one report of an entry point the platform does not serve.
#pragma once

#include <windows.h>

namespace platform_core {

// Writes "<name> is not implemented" to stderr the first time a name comes by, from any
// thread. The caller then answers with its own failure value (E_NOTIMPL, null, FALSE...).
void reportUnsupported(const char* name) noexcept;

// A Win32 entry point (or a case of one) that the platform leaves out: the report, the thread's
// last error ERROR_CALL_NOT_IMPLEMENTED, and `failure` for the caller to return.
template <typename T>
T unsupported(const char* name, T failure) noexcept {
    reportUnsupported(name);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return failure;
}

}  // namespace platform_core
