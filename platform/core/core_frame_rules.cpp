// Clear's arguments, scene pairing and the draw rule, as every device of the platform applies them.
#include "platform/core/core_frame_rules.h"

namespace platform_core {

// Decides whether the calls of a frame are allowed, without drawing or clearing anything itself.
// Scene holds the one piece of state, whether a scene is open, and checkDraw reads it together
// with the vertex count from verticesFor. The vertex-format and Clear checks depend on their
// arguments alone.
HRESULT Scene::begin() noexcept {
    if (open_) return D3DERR_INVALIDCALL;
    open_ = true;
    return D3D_OK;
}

HRESULT Scene::end() noexcept {
    if (!open_) return D3DERR_INVALIDCALL;
    open_ = false;
    return D3D_OK;
}

// Four triangles read 12 vertices as a list and 6 as a strip or fan. With 0 primitives a strip or
// fan still gives a nonzero count.
UINT verticesFor(D3DPRIMITIVETYPE type, UINT primitives) noexcept {
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return 2 * primitives;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return 3 * primitives;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

HRESULT checkDraw(const Scene& scene, D3DPRIMITIVETYPE type, UINT primitives) noexcept {
    if (!scene.open() || verticesFor(type, primitives) == 0) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

bool fixedFunctionFvf(DWORD fvf) noexcept {
    constexpr DWORD kReserved = D3DFVF_RESERVED0 | 0xF000;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if ((fvf & kReserved) || position == 0) return false;
    if (position == D3DFVF_XYZRHW && (fvf & D3DFVF_NORMAL)) return false;
    // The count field is four bits wide and can hold up to 15, so the limit of 8 needs its own
    // test.
    return ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) <= 8;
}

bool formatHasStencil(D3DFORMAT format) noexcept {
    return format == D3DFMT_D24S8 || format == D3DFMT_D15S1 || format == D3DFMT_D24X4S4;
}

HRESULT checkClear(DWORD count, const D3DRECT* rects, DWORD flags,
                   const D3DPRESENT_PARAMETERS& parameters) noexcept {
    constexpr DWORD kKnown = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    if (flags == 0 || (flags & ~kKnown)) return D3DERR_INVALIDCALL;
    const bool depth = parameters.EnableAutoDepthStencil != FALSE;
    if ((flags & D3DCLEAR_ZBUFFER) && !depth) return D3DERR_INVALIDCALL;
    // With a D16 depth buffer a depth clear passes, but adding the stencil flag refuses the whole
    // call.
    if ((flags & D3DCLEAR_STENCIL) && !(depth && formatHasStencil(parameters.AutoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

}  // namespace platform_core
