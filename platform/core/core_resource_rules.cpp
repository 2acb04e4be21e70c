// CreateTexture's argument checks and the transforms SetTransform knows.
#include "platform/core/core_resource_rules.h"

#include "platform/core/core_unsupported.h"

#include <algorithm>

namespace platform_core {
namespace {

// Halves the larger side until nothing is left: 256 by 64 gives 9, since 256 >> 8 is still 1 and
// 256 >> 9 is 0. The smaller side just stays at 1.
UINT wholeChain(UINT width, UINT height) {
    UINT chain = 1;
    while ((std::max(width, height) >> chain) > 0) ++chain;
    return chain;
}

}  // namespace

HRESULT checkCreateTexture(const D3DCAPS8& caps, bool made, UINT width, UINT height, UINT& levels, DWORD usage,
                           D3DPOOL pool) noexcept {
    // Tested before `made`, so a render-target request is reported even when the backend does not
    // make its format.
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) {
        reportUnsupported("IDirect3DDevice8::CreateTexture with a render-target usage");
        return D3DERR_INVALIDCALL;
    }
    if (!made || (usage & ~DWORD(D3DUSAGE_DYNAMIC))) return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    const UINT chain = wholeChain(width, height);
    if (levels > chain) return D3DERR_INVALIDCALL;
    // Written after every check has passed, so a refused call leaves the caller's count as it was.
    if (levels == 0) levels = chain;
    return D3D_OK;
}

TransformUse transformUse(DWORD state) noexcept {
    if (state == D3DTS_VIEW || state == D3DTS_PROJECTION || state == D3DTS_WORLD) return TransformUse::served;
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) return TransformUse::served;
    // D3DTS_WORLD is world matrix 0 and was taken above, so this range covers matrices 1 to 255.
    if (state > D3DTS_WORLD && state < D3DTS_WORLDMATRIX(256)) return TransformUse::unserved;
    return TransformUse::unknown;
}

HRESULT checkTransform(DWORD state, const D3DMATRIX* matrix) noexcept {
    const TransformUse use = transformUse(state);
    if (use == TransformUse::unserved) reportUnsupported("IDirect3DDevice8 vertex blending matrices");
    // A served transform still fails on a null matrix.
    return use == TransformUse::served && matrix ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace platform_core
