// The thread's last-error slot and the one answer for entry points this layer does not serve.
#pragma once

#include <windows.h>

namespace platform_sdl {

// Prints "<name> is not implemented" to stderr the first time a name comes by, then sets
// ERROR_CALL_NOT_IMPLEMENTED as the thread's last error.
void reportUnsupported(const char* name) noexcept;

// Every entry point the layer leaves out answers through here with its failure value.
template <typename T>
T unsupported(const char* name, T failure) noexcept {
    reportUnsupported(name);
    return failure;
}

// Error codes the layer sets that the API headers do not declare (values as on Windows).
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorClassDoesNotExist = 1411;
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorControlIdNotFound = 1421;
constexpr DWORD kErrorResourceNameNotFound = 1814;
constexpr DWORD kErrorDeviceNotConnected = 1167;

}  // namespace platform_sdl
