// The one answer of every Direct3D 8 call or value the OpenGL device does not implement.
#pragma once

#include <windows.h>

namespace platform_gl {

// Reports the name once through the platform's one report ("<name> is not implemented")
// and returns `result` (E_NOTIMPL unless the call has a more fitting failure value).
HRESULT unsupported(const char* name, HRESULT result = E_NOTIMPL) noexcept;

}  // namespace platform_gl
