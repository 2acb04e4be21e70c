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

}  // namespace platform_sdl
