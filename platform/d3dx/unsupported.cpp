// The one answer of a D3DX entry point we do not implement.
#include "platform/d3dx/unsupported.h"

#include "platform/core/core_unsupported.h"

namespace d3dx {

HRESULT unsupported(const char* name) noexcept {
    platform_core::reportUnsupported(name);
    return E_NOTIMPL;
}

}  // namespace d3dx
