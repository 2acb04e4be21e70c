// The one answer of every Direct3D 8 call or value the OpenGL device does not implement.
#pragma once

#include <windows.h>

namespace platform_gl {

// Logs "<name> is not supported by the OpenGL device" to stderr the first time a name is seen
// and returns `result` (E_NOTIMPL unless the call has a more fitting failure value).
HRESULT unsupported(const char* name, HRESULT result = E_NOTIMPL) noexcept;

}  // namespace platform_gl
