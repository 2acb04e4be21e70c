// The one answer of a D3DX entry point we do not implement: E_NOTIMPL, its name logged once.
#pragma once

#include <windows.h>

namespace d3dx {

HRESULT unsupported(const char* name) noexcept;

}  // namespace d3dx
