// The one report of an entry point the platform does not serve.
#pragma once

namespace platform_core {

// Writes "<name> is not implemented" to stderr the first time a name comes by, from any
// thread. The caller then answers with its own failure value (E_NOTIMPL, null, FALSE...).
void reportUnsupported(const char* name) noexcept;

}  // namespace platform_core
